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
        HostFreeAligned(Blocks);
        Blocks = Next;
    }
}

TXMLDocumentStore& TXMLDocumentStore::At(const void* Address)
{
    const auto Place = reinterpret_cast<std::uintptr_t>(Address);
    return *reinterpret_cast<const TSegment*>(Place & ~(std::uintptr_t(SegmentSize) - 1))->Store;
}

static_assert((TXMLDocumentStore::MaxInlineAttributes + 1) * sizeof(TXMLNode) <=
              TXMLDocumentStore::SegmentSize / 2);

TXMLNode* TXMLDocumentStore::NewNode()
{
    return NewNodeWithAttributes(ntDocument, nullptr, 0);
}

TXMLNode* TXMLDocumentStore::NewNodeWithAttributes(TXMLNodeType Type, const TXMLAttributeText* Attributes,
                                                   std::size_t Count)
{
    // One run of nodes, so that the element finds its attributes after itself.
    char* Place = static_cast<char*>(Allocate((Count + 1) * sizeof(TXMLNode), alignof(TXMLNode)));
    for (std::size_t I = 0; I <= Count; ++I) {
        auto* Node = ::new (Place + I * sizeof(TXMLNode)) TXMLNode;
        Node->Value.MarkInDocument();
        Node->Name.MarkInDocument();
        Node->Children.Word.Set(TXMLChildren::InDocumentFlag);
        if (I > 0) {
            Node->NodeType = ntAttribute;
            Node->Name = Attributes[I - 1].Name;
            Node->Value = Attributes[I - 1].Value;
        }
    }
    auto* Node = reinterpret_cast<TXMLNode*>(Place);
    Node->NodeType = Type;
    Node->Children.Set(nullptr, static_cast<std::uint32_t>(Count));
    return Node;
}

const TXMLLongText* TXMLDocumentStore::NewLongText(const char* Data, std::size_t Size)
{
    void* Place = Allocate(sizeof(TXMLLongText), alignof(TXMLLongText));
    return new (Place) TXMLLongText{Data, Size};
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

TXMLChildBlock* TXMLDocumentStore::GrowChildBlock(TXMLChildBlock* Old, std::uint32_t Capacity)
{
    const auto BlockSize = [](std::uint32_t Room) { return sizeof(TXMLChildBlock) + Room * sizeof(TXMLNode*); };
    const std::size_t Size = BlockSize(Capacity);
    TXMLChildBlock* Block = nullptr;
    if (Old != nullptr && IsLarge(BlockSize(Old->Capacity))) {
        Block = static_cast<TXMLChildBlock*>(ResizeLarge(Old, Size));
    } else {
        void* Place = IsLarge(Size) ? AllocateLarge(Size) : Allocate(Size, alignof(TXMLNode*));
        Block = ::new (Place) TXMLChildBlock{0, Capacity};
        if (Old != nullptr) {
            std::memcpy(Block->Items(), Old->Items(), Old->Count * sizeof(TXMLNode*));
            Block->Count = Old->Count;
        }
    }
    Block->Capacity = Capacity;
    return Block;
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
    void* Memory = HostAllocateAligned(Size, Size);
    if (Memory == nullptr)
        throw std::bad_alloc();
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
