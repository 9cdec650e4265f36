/*
 * Keeps collected characters either as a view of a piece of the source, while Capacity is 0, or as
 * a copy held in Inline or on the heap. Reserve is the one place a view becomes a copy: a copy of
 * at most 48 bytes goes into Inline, a larger one onto the heap. Append then writes through Heap
 * or Inline. A move carries Inline bytes over by value.
 */
#include "XMLReader/XMLTextCollector.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace mkskills {

TXMLTextCollector::TXMLTextCollector(TXMLTextCollector&& Other) noexcept
    : Bytes(Other.Bytes), Count(Other.Count), Capacity(Other.Capacity), Heap(Other.Heap)
{
    // When Other's copy sits in its own Inline, Other's Bytes points into Other, so the bytes are
    // copied and Bytes is re-aimed at this object's Inline.
    if (Other.Capacity > 0 && Other.Heap == nullptr) { // the copy stands in Other itself
        std::memcpy(Inline, Other.Inline, Other.Count);
        Bytes = Inline;
    }
    Other.Heap = nullptr;
    Other.Bytes = nullptr;
    Other.Count = 0;
    Other.Capacity = 0;
}

void TXMLTextCollector::Reserve(std::size_t Needed)
{
    if (Needed <= Capacity)
        return;
    // A shared piece that still fits, say 10 bytes needing 12, moves into Inline. memmove is used
    // because the piece's bytes and Inline are not known to be apart.
    if (Capacity == 0 && Needed <= InlineSize) { // the first copy, and a short one
        if (Count > 0)
            std::memmove(Inline, Bytes, Count);
        Bytes = Inline;
        Capacity = InlineSize;
        return;
    }
    // Each growth at least doubles: with Capacity 48 and Needed 60, Room is max(60, 96, 96) = 96.
    const std::size_t Room = std::max({Needed, 2 * Capacity, 2 * InlineSize});
    std::unique_ptr<char[]> Grown(new char[Room]);
    if (Count > 0)
        std::memcpy(Grown.get(), Bytes, Count);
    // The old heap block is freed only after its bytes were copied, because Bytes may point into
    // it.
    delete[] Heap;
    Heap = Grown.release();
    Bytes = Heap;
    Capacity = Room;
}

void TXMLTextCollector::Append(std::string_view Piece)
{
    // Refuses a total that would wrap size_t before Reserve sees it.
    if (Piece.size() > SIZE_MAX - Count)
        throw std::bad_alloc();
    Reserve(Count + Piece.size());
    if (!Piece.empty())
        std::memcpy((Heap != nullptr ? Heap : Inline) + Count, Piece.data(), Piece.size());
    Count += Piece.size();
}

void TXMLTextCollector::Append(const TXMLTextCollector& Other)
{
    if (Other.IsShared())
        AppendShared(Other.Bytes, Other.Count);
    else
        Append(Other.View());
}

} // namespace mkskills
