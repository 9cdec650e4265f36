#include "XMLReader/XMLDocumentStore.h"

#include "Host/Host.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace mkskills {

// Each segment begins with this header: a node's address rounded down to the
// segment size leads here. Next and Size are set in a block's first segment.
struct TXMLDocumentStore::TSegment {
    TXMLDocumentStore* Store;
    TSegment* Next;
    std::size_t Size;
};

// Each large allocation begins with this header, linked both ways so that a
// resized one can be put back in its place.
struct TXMLDocumentStore::TLarge {
    TLarge* Prev;
    TLarge* Next;
    std::size_t Size; // of what follows the header
};

TXMLDocumentStore::TXMLDocumentStore(std::shared_ptr<const void> Input) : Input(std::move(Input)) {}

TXMLDocumentStore::~TXMLDocumentStore()
{
    for (TXMLNode* Node : Adopted)
        TXMLNodeDeleter()(Node);
    while (Large != nullptr) {
        TLarge* Next = Large->Next;
        HostFree(Large);
        Large = Next;
    }
    while (Blocks != nullptr) {
        TSegment* Next = Blocks->Next;
        ::operator delete(Blocks, std::align_val_t(Blocks->Size));
        Blocks = Next;
    }
}

TXMLDocumentStore& TXMLDocumentStore::Of(const TXMLNode& Node)
{
    const auto Address = reinterpret_cast<std::uintptr_t>(&Node);
    return *reinterpret_cast<const TSegment*>(Address & ~(std::uintptr_t(SegmentSize) - 1))->Store;
}

static_assert((TXMLDocumentStore::MaxInlineAttributes + 1) * sizeof(TXMLNode) <=
              TXMLDocumentStore::SegmentSize / 2);

TXMLNode* TXMLDocumentStore::NewNode()
{
    return NewNodeWithAttributes(0);
}

TXMLNode* TXMLDocumentStore::NewNodeWithAttributes(std::size_t Attributes)
{
    // One run of nodes, so that the element finds its attributes after itself.
    char* Place = static_cast<char*>(Allocate((Attributes + 1) * sizeof(TXMLNode), alignof(TXMLNode)));
    auto* Node = ::new (Place) TXMLNode;
    Node->Children.InDocument = true;
    for (std::size_t I = 1; I <= Attributes; ++I) {
        auto* Attribute = ::new (Place + I * sizeof(TXMLNode)) TXMLNode;
        Attribute->Children.InDocument = true;
        Attribute->NodeType = ntAttribute;
    }
    Node->Children.Inline.Set(static_cast<std::uint16_t>(Attributes));
    Node->Children.Count.Set(static_cast<std::uint32_t>(Attributes));
    return Node;
}

TXMLText TXMLDocumentStore::LongView(std::string_view Bytes)
{
    void* Place = Allocate(sizeof(TXMLLongText), alignof(TXMLLongText));
    return TXMLText(new (Place) TXMLLongText{Bytes.data(), Bytes.size()});
}

TXMLText TXMLDocumentStore::Copy(std::string_view Bytes)
{
    if (Bytes.empty())
        return {};
    void* Place = IsLarge(Bytes.size()) ? AllocateLarge(Bytes.size()) : Allocate(Bytes.size(), 1);
    std::memcpy(Place, Bytes.data(), Bytes.size());
    return View({static_cast<const char*>(Place), Bytes.size()});
}

TXMLNode** TXMLDocumentStore::GrowChildArray(TXMLNode** Old, std::size_t Count, std::size_t Capacity)
{
    const std::size_t Size = Capacity * sizeof(TXMLNode*);
    // An array grows only when it is full, so one of Count entries has room for
    // exactly Count, and was made large if that much is large.
    if (Old != nullptr && IsLarge(Count * sizeof(TXMLNode*)))
        return static_cast<TXMLNode**>(ResizeLarge(Old, Size));
    void* Place = IsLarge(Size) ? AllocateLarge(Size) : Allocate(Size, alignof(TXMLNode*));
    if (Count > 0)
        std::memcpy(Place, Old, Count * sizeof(TXMLNode*));
    return static_cast<TXMLNode**>(Place);
}

void* TXMLDocumentStore::Allocate(std::size_t Size, std::size_t Alignment)
{
    for (;;) {
        const auto At = (reinterpret_cast<std::uintptr_t>(Free) + Alignment - 1) & ~(Alignment - 1);
        if (Free != nullptr && At + Size <= reinterpret_cast<std::uintptr_t>(SegmentEnd)) {
            Used += At + Size - reinterpret_cast<std::uintptr_t>(Free);
            Free = reinterpret_cast<char*>(At + Size);
            return reinterpret_cast<void*>(At);
        }
        if (SegmentEnd != BlockEnd) { // on to the block's next segment
            Free = reinterpret_cast<char*>(::new (SegmentEnd) TSegment{this, nullptr, 0} + 1);
            SegmentEnd += SegmentSize;
        } else {
            AddBlock();
        }
    }
}

void TXMLDocumentStore::AddBlock()
{
    // Each block four times the one before, up to 2 MiB: a document of a
    // thousand skills stays within a few hundred KiB.
    const std::size_t Size = Blocks == nullptr ? SegmentSize : std::min(BigBlockSize, 4 * Blocks->Size);
    // No huge pages are asked for: on one kind of the project's machines they
    // saved page faults, on another they cost more system time than they saved.
    void* Memory = ::operator new(Size, std::align_val_t(Size));
    Blocks = ::new (Memory) TSegment{this, Blocks, Size};
    Free = reinterpret_cast<char*>(Blocks + 1);
    SegmentEnd = static_cast<char*>(Memory) + SegmentSize;
    BlockEnd = static_cast<char*>(Memory) + Size;
}

void* TXMLDocumentStore::AllocateLarge(std::size_t Size)
{
    if (Size > SIZE_MAX - sizeof(TLarge))
        throw std::bad_alloc();
    void* Memory = HostAllocate(sizeof(TLarge) + Size);
    if (Memory == nullptr)
        throw std::bad_alloc();
    auto* Header = new (Memory) TLarge{nullptr, Large, Size};
    Used += Size;
    if (Large != nullptr)
        Large->Prev = Header;
    Large = Header;
    return Header + 1;
}

void* TXMLDocumentStore::ResizeLarge(void* Data, std::size_t Size)
{
    if (Size > SIZE_MAX - sizeof(TLarge))
        throw std::bad_alloc();
    TLarge* Header = static_cast<TLarge*>(Data) - 1;
    auto* Moved = static_cast<TLarge*>(HostReallocate(Header, sizeof(TLarge) + Size));
    if (Moved == nullptr)
        throw std::bad_alloc(); // the old allocation stays, still linked
    if (Moved->Prev != nullptr)
        Moved->Prev->Next = Moved;
    else
        Large = Moved;
    if (Moved->Next != nullptr)
        Moved->Next->Prev = Moved;
    Used += Size - Moved->Size;
    Moved->Size = Size;
    return Moved + 1;
}

} // namespace mkskills
