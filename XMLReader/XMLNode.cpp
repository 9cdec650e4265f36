/*
 * Implements the tree's ownership rules and child access. Each node's child word carries an
 * in-document flag that chooses the path: a standalone node owns a heap child array and deletes
 * its children, while a node of a parsed document leaves its memory to the document store, which
 * the deleter frees only when the document node goes. Children are reached by index across the
 * inline attribute run and the array, and the named reads go through FindChild and AsInteger.
 */
#include "XMLReader/XMLNode.h"

#include "Host/Host.h"

#include "XMLReader/XMLError.h"

#include "XMLReader/XMLDocumentStore.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace mkskills {

// Indexed by TXMLNodeType's value, so the names follow the enum's order.
const char* const XMLNodeTypeNames[5] = {
    "Document", "Element", "Attribute", "ProcessingInstruction", "XMLDeclaration",
};

// A parsed document has millions of nodes: two texts, a child list and a kind,
// packed without a virtual table or padding beyond a few bytes.
static_assert(sizeof(TXMLNode) <= 25);
// Children find their node from their own place (TXMLChildren::At).
static_assert(std::is_standard_layout_v<TXMLNode>);

namespace {

// Whether Text is exactly Name: the size and the first byte rule out most
// children without a call to compare the rest.
bool SameBytes(const TXMLText& Text, std::string_view Name)
{
    if (Text.size() != Name.size())
        return false;
    const char* Bytes = Text.data();
    // An empty Name matches only an empty Text, without reading any bytes.
    return Name.empty() || (Bytes[0] == Name[0] && std::memcmp(Bytes, Name.data(), Name.size()) == 0);
}

} // namespace

void TXMLNodeDeleter::operator()(TXMLNode* Node) const
{
    // Deleting a standalone node runs its destructor, which frees its subtree and child array.
    if (!Node->Children.InDocument()) {
        delete Node;
        return;
    }
    // Deleting the document node frees the whole store; deleting any other node of the document
    // does nothing, as its memory goes with the store.
    TXMLDocumentStore& Store = TXMLDocumentStore::Of(*Node);
    if (Store.IsRoot(Node))
        delete &Store;
}

void TXMLChildren::Set(TXMLChildBlock* NewBlock, std::uint32_t InlineCount)
{
    Word.Set(AddressBitsOf(NewBlock) | (std::uint64_t(InlineCount) << InlineShift) | (Word.Get() & InDocumentFlag));
}

TXMLNode::~TXMLNode()
{
    if (Children.InDocument())
        return; // its children and their array are in the document's blocks
    for (TXMLNode* Child : Children)
        TXMLNodeDeleter()(Child);
    HostFree(Children.Block());
}

void TXMLNode::GrowChildren()
{
    if (Children.size() >= INT32_MAX)
        throw std::length_error("too many children"); // the count is a 32-bit signed integer
    TXMLChildBlock* Old = Children.Block();
    const std::uint32_t Count = Old != nullptr ? Old->Count : 0;
    // GrowChildren is only reached from AddChild when the array is absent or full, so Count equals
    // the old capacity: a full block of 4 grows to 8.
    const std::uint32_t Capacity = Count == 0 ? 2 : 2 * Count;
    TXMLChildBlock* Grown = nullptr;
    if (Children.InDocument()) {
        Grown = TXMLDocumentStore::Of(*this).GrowChildBlock(Old, Capacity);
    } else {
        // Reallocation keeps the existing entries; only Capacity in the header changes.
        void* Memory = HostReallocate(Old, sizeof(TXMLChildBlock) + std::size_t(Capacity) * sizeof(TXMLNode*));
        if (Memory == nullptr)
            throw std::bad_alloc();
        Grown = static_cast<TXMLChildBlock*>(Memory);
        Grown->Count = Count;
        Grown->Capacity = Capacity;
    }
    // The inline attribute count is kept; only the block address changes.
    Children.Set(Grown, Children.Inline());
}

std::int32_t TXMLNode::AddChild(TXMLNodePtr Node)
{
    TXMLChildBlock* Block = Children.Block();
    if (Block == nullptr || Block->Count == Block->Capacity) {
        GrowChildren();
        Block = Children.Block();
    }
    // A document node's destructor skips its children, so a standalone node joining a document is
    // listed with the store to be destroyed with it.
    if (Children.InDocument() && !Node->Children.InDocument())
        TXMLDocumentStore::Of(*this).Adopt(Node.get()); // the document's end must destroy it
    // The index counts the inline attributes too: with 2 inline attributes and 1 array child, the
    // next child gets 3.
    const std::uint32_t Index = Children.Count();
    Block->Items()[Block->Count++] = Node.release();
    return static_cast<std::int32_t>(Index);
}

void TXMLNode::SpillInlineAttributes()
{
    const std::uint32_t Count = Children.Count();
    // bit_ceil rounds the room up to a power of two: 5 children get room for 8.
    TXMLChildBlock* Block = TXMLDocumentStore::Of(*this).GrowChildBlock(nullptr, std::bit_ceil(Count));
    for (std::uint32_t I = 0; I < Count; ++I)
        Block->Items()[I] = Children.At(I); // the old block stays in the document's blocks
    Block->Count = Count;
    // With inline count 0 every child sits in the array, so RemoveChild can shift entries over the
    // removed one.
    Children.Set(Block, 0);
}

std::int32_t TXMLNode::RemoveChild(const TXMLNode* Node)
{
    const std::uint32_t Count = Children.Count();
    std::uint32_t Index = 0;
    while (Index < Count && Children.At(Index) != Node)
        ++Index;
    if (Index == Count)
        return -1;
    if (Index < Children.Inline())
        SpillInlineAttributes();
    TXMLChildBlock* Block = Children.Block();
    TXMLNode** Items = Block->Items() + (Index - Children.Inline());
    // Shifts the later entries down one slot; the removed node itself is not destroyed.
    std::memmove(Items, Items + 1, (Count - Index - 1) * sizeof(TXMLNode*));
    --Block->Count;
    return static_cast<std::int32_t>(Index);
}

TXMLNode& TXMLNode::GetChild(std::int32_t Index) const
{
    // A negative index such as -1 gives List index out of bounds (-1).
    if (Index < 0 || Index >= ChildCount())
        throw EXMLError(TXMLErrorKind::IndexOutOfBounds, std::to_string(Index));
    return *Children[static_cast<std::size_t>(Index)];
}

TXMLNode* TXMLNode::FindChild(std::string_view Name, std::int32_t Index) const
{
    std::int32_t Matches = 0;
    for (TXMLNode* Child : Children) {
        if (SameBytes(Child->Name, Name)) {
            // Index counts matches only: Index 1 returns the second child named Name.
            if (Matches == Index)
                return Child;
            ++Matches;
        }
    }
    return nullptr;
}

std::int32_t TXMLNode::AsInteger() const
{
    std::int32_t Result = 0;
    if (!TryTextToInteger(Value, Result))
        throw EXMLError(TXMLErrorKind::NotAnInteger, Name);
    return Result;
}

void TXMLNode::ReadString(std::string_view Name, TXMLText& Text) const
{
    const TXMLNode* Child = FindChild(Name);
    // A missing child yields an empty text rather than an error.
    Text = Child ? Child->Value : TXMLText();
}
void TXMLNode::ReadInteger(std::string_view Name, std::int32_t& Number) const
{
    const TXMLNode* Child = FindChild(Name);
    Number = Child ? Child->AsInteger() : 0;
}

void TXMLNode::ReadSmallInt(std::string_view Name, std::int16_t& Number) const
{
    std::int32_t Full = 0;
    ReadInteger(Name, Full);
    // Keeps only the low 16 bits: 70000 gives 4464.
    Number = SmallIntOf(Full);
}

} // namespace mkskills
