// A text of the reader: a compact view of 8-bit characters, twelve bytes that
// own nothing. The texts a reader hands around and a node's name and value
// (XMLNodeText.h, eight bytes inside the node) read as one.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mkskills {

// A value kept in plain bytes, so that a structure holding one needs no
// alignment for it and packs without padding.
template <typename T>
class TPacked {
public:
    TPacked(T Value = T()) { Set(Value); }
    T Get() const
    {
        T Value;
        std::memcpy(&Value, Bytes, sizeof Value);
        return Value;
    }
    void Set(T Value) { std::memcpy(Bytes, &Value, sizeof Value); }

private:
    unsigned char Bytes[sizeof(T)];
};

template <typename T>
using TPackedPointer = TPacked<T*>;

// The 48 bits of an address that user space has on every platform the program
// runs on: a node keeps a pointer in them, and other fields in the bits above.
inline constexpr std::uint64_t AddressBits = (std::uint64_t(1) << 48) - 1;

inline bool FitsAddressBits(const void* Pointer)
{
    return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Pointer)) & ~AddressBits) == 0;
}

// Pointer in those 48 bits; std::bad_alloc for an address beyond them, which
// none of those platforms gives.
inline std::uint64_t AddressBitsOf(const void* Pointer)
{
    if (!FitsAddressBits(Pointer))
        throw std::bad_alloc();
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Pointer));
}

// Where a text too long for a 32-bit size stands; kept by the text's owner
// (a parsed document keeps it in its blocks).
struct TXMLLongText {
    const char* Data;
    std::size_t Size;
};

// Any bytes, NUL included, with their own length. The bytes belong to someone
// else: in a parsed document, to the loaded input (every verbatim name and value)
// or to the document's blocks (texts that were put together).
class TXMLText {
public:
    // Texts of up to 4 GiB - 2 bytes; a longer one needs a TXMLLongText.
    static constexpr std::size_t MaxShortSize = UINT32_MAX - 1;

    TXMLText() = default;
    TXMLText(const char* Bytes, std::size_t Length);
    TXMLText(std::string_view Text) : TXMLText(Text.data(), Text.size()) {}
    TXMLText(const char* Text) : TXMLText(std::string_view(Text)) {}
    TXMLText(const std::string& Text) : TXMLText(Text.data(), Text.size()) {}
    TXMLText(std::string&&) = delete; // the bytes of a temporary would be gone
    explicit TXMLText(const TXMLLongText* Long) : Data(Long), Size(LongSize) {}

    const char* data() const { return IsLong() ? Long()->Data : static_cast<const char*>(Data.Get()); }
    std::size_t size() const { return IsLong() ? Long()->Size : Size; }
    bool empty() const { return Size == 0; }
    char operator[](std::size_t Index) const { return data()[Index]; }
    operator std::string_view() const { return {data(), size()}; }
    std::string str() const { return std::string(data(), size()); }

    friend bool operator==(const TXMLText& A, const TXMLText& B)
    {
        return std::string_view(A) == std::string_view(B);
    }
    friend std::ostream& operator<<(std::ostream& Out, const TXMLText& Text)
    {
        return Out << std::string_view(Text);
    }

private:
    static constexpr std::uint32_t LongSize = UINT32_MAX; // Data is a TXMLLongText
    bool IsLong() const { return Size == LongSize; }
    const TXMLLongText* Long() const { return static_cast<const TXMLLongText*>(Data.Get()); }

    TPackedPointer<const void> Data;
    std::uint32_t Size = 0;
};

inline TXMLText::TXMLText(const char* Bytes, std::size_t Length)
    : Data(Bytes), Size(static_cast<std::uint32_t>(Length))
{
    if (Length > MaxShortSize)
        throw std::length_error("text too long for a short view");
}

} // namespace mkskills
