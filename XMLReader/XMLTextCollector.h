// The characters a production collects on its way through the text.
#pragma once

#include "XMLReader/XMLDocumentStore.h"
#include "XMLReader/XMLText.h"

#include <cstddef>
#include <string_view>

namespace mkskills {

// Characters a production collects. While they are one piece of the source's
// own text (which the document keeps), only where that piece stands is noted;
// anything else turns them into a copy, which a short text keeps in the
// collector itself: a value with a reference costs no allocation of its own.
class TXMLTextCollector {
public:
    TXMLTextCollector() = default;
    TXMLTextCollector(TXMLTextCollector&& Other) noexcept;
    TXMLTextCollector(const TXMLTextCollector&) = delete;
    TXMLTextCollector& operator=(const TXMLTextCollector&) = delete;
    ~TXMLTextCollector() { delete[] Heap; }

    // Bytes that stay where they are as long as the document. Inline: every
    // name and value of a document comes this way.
    void AppendShared(const char* Data, std::size_t Size)
    {
        if (Size == 0)
            return;
        if (Capacity == 0 && Count == 0) {
            Bytes = Data;
            Count = Size;
        } else if (Capacity == 0 && Bytes + Count == Data) {
            Count += Size; // the piece goes on where the text stands
        } else {
            Append(std::string_view(Data, Size));
        }
    }
    void Append(std::string_view Piece);
    void Append(char C) { Append(std::string_view(&C, 1)); }
    // Appends Other, still shared when both are pieces that meet.
    void Append(const TXMLTextCollector& Other);
    // Takes back the last Count characters.
    void DropLast(std::size_t Dropped) { Count -= Dropped; }

    std::string_view View() const { return {Bytes, Count}; }
    bool IsShared() const { return Capacity == 0; }
    bool empty() const { return Count == 0; }
    // The text kept in Store: where it stands when it is shared, a copy otherwise.
    TXMLText Keep(TXMLDocumentStore& Store) const { return IsShared() ? Store.View(View()) : Store.Copy(View()); }

private:
    static constexpr std::size_t InlineSize = 48;

    // Makes the bytes a copy with room for at least Needed of them.
    void Reserve(std::size_t Needed);

    const char* Bytes = nullptr; // the text's piece, or Buffer once copied
    std::size_t Count = 0;
    std::size_t Capacity = 0; // 0 while the bytes are a piece of the text
    char* Heap = nullptr;     // the copy, once it outgrows Inline
    char Inline[InlineSize];
};

} // namespace mkskills
