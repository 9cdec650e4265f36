// The Name and Value of a node: a text packed into eight bytes, so that a node
// of a parsed document, with its two texts, its children and its kind, takes
// 25 bytes.
#pragma once

#include "XMLReader/XMLText.h"

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace mkskills {

// The eight bytes hold the address of the bytes (the 48 bits that user space
// has on every platform the program runs on), their length up to
// MaxInlineSize, and two flags. A longer text, or one whose address would not
// fit, is held through a TXMLLongText: in the document's blocks for a node of
// a parsed document, owned by the text itself for a standalone node.
class TXMLNodeText {
public:
    static constexpr std::size_t MaxInlineSize = 0x3FFE;

    TXMLNodeText() = default;
    TXMLNodeText(const TXMLNodeText&) = delete; // its place decides where a long text is kept
    TXMLNodeText& operator=(const TXMLNodeText& Other) { return *this = TXMLText(Other); }
    TXMLNodeText& operator=(const TXMLText& Text)
    {
        // Inline: the reader sets every name and value this way.
        const std::uint64_t Old = Word.Get();
        if ((Old & OwnedFlag) == 0 && Text.size() <= MaxInlineSize && FitsAddressBits(Text.data())) {
            Word.Set(AddressBitsOf(Text.data()) | (std::uint64_t(Text.size()) << LengthShift) |
                     (Old & InDocumentFlag));
            return *this;
        }
        return Assign(Text);
    }
    ~TXMLNodeText() { Release(); }

    const char* data() const { return IsLong() ? Long()->Data : reinterpret_cast<const char*>(Address()); }
    std::size_t size() const { return IsLong() ? Long()->Size : Length(); }
    bool empty() const { return Length() == 0; }
    char operator[](std::size_t Index) const { return data()[Index]; }
    operator std::string_view() const { return {data(), size()}; }
    operator TXMLText() const;
    std::string str() const { return std::string(data(), size()); }

    // Compared as bytes with anything that reads as a string_view.
    template <typename T>
        requires std::convertible_to<const T&, std::string_view>
    friend bool operator==(const TXMLNodeText& A, const T& B)
    {
        return std::string_view(A) == std::string_view(B);
    }
    friend std::ostream& operator<<(std::ostream& Out, const TXMLNodeText& Text)
    {
        return Out << std::string_view(Text);
    }

private:
    friend class TXMLDocumentStore;

    static constexpr int LengthShift = 48;
    static constexpr std::uint64_t LengthMask = 0x3FFF;
    static constexpr std::uint64_t LongLength = 0x3FFF; // the address is a TXMLLongText's
    static constexpr std::uint64_t OwnedFlag = std::uint64_t(1) << 62; // a TXMLLongText of its own
    static constexpr std::uint64_t InDocumentFlag = std::uint64_t(1) << 63;

    std::uint64_t Address() const { return Word.Get() & AddressBits; }
    std::uint64_t Length() const { return (Word.Get() >> LengthShift) & LengthMask; }
    bool IsLong() const { return Length() == LongLength; }
    const TXMLLongText* Long() const { return reinterpret_cast<const TXMLLongText*>(Address()); }
    bool InDocument() const { return (Word.Get() & InDocumentFlag) != 0; }

    // The text of a node the store has just made.
    void MarkInDocument() { Word.Set(InDocumentFlag); }
    // Any other assignment: a long text, an address that does not fit, or a
    // text of its own to let go.
    TXMLNodeText& Assign(const TXMLText& Text);
    // Frees a TXMLLongText of its own.
    void Release();

    TPacked<std::uint64_t> Word;
};

} // namespace mkskills
