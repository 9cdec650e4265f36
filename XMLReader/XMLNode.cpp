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

const char* const XMLNodeTypeNames[5] = {
    "Document", "Element", "Attribute", "ProcessingInstruction", "XMLDeclaration",
};

// A parsed document has millions of nodes: two texts, a child list and a kind,
// packed without a virtual table or padding beyond a few bytes.
static_assert(sizeof(TXMLNode) <= 40);
// Children find their node from their own place (TXMLChildren::At).
static_assert(std::is_standard_layout_v<TXMLNode>);

namespace {

// A child array's room: two entries at first, doubled whenever it is full.
std::size_t ChildCapacity(std::size_t Count)
{
    return Count == 0 ? 0 : std::max<std::size_t>(2, std::bit_ceil(Count));
}

// Whether Text is exactly Name: the size and the first byte rule out most
// children without a call to compare the rest.
bool SameBytes(const TXMLText& Text, std::string_view Name)
{
    if (Text.size() != Name.size())
        return false;
    const char* Bytes = Text.data();
    return Name.empty() || (Bytes[0] == Name[0] && std::memcmp(Bytes, Name.data(), Name.size()) == 0);
}

} // namespace

void TXMLNodeDeleter::operator()(TXMLNode* Node) const
{
    if (!Node->Children.InDocument) {
        delete Node;
        return;
    }
    TXMLDocumentStore& Store = TXMLDocumentStore::Of(*Node);
    if (Store.IsRoot(Node))
        delete &Store;
}

TXMLNode::~TXMLNode()
{
    if (Children.InDocument)
        return; // its children and their array are in the document's blocks
    for (TXMLNode* Child : Children)
        TXMLNodeDeleter()(Child);
    HostFree(Children.Items.Get());
}

void TXMLNode::GrowChildren()
{
    const std::size_t Count = Children.ArraySize();
    if (Children.size() >= INT32_MAX)
        throw std::length_error("too many children"); // the count is a 32-bit signed integer
    const std::size_t Capacity = Count == 0 ? 2 : 2 * Count;
    if (Children.InDocument) {
        Children.Items.Set(TXMLDocumentStore::Of(*this).GrowChildArray(Children.Items.Get(), Count, Capacity));
        return;
    }
    void* Items = HostReallocate(Children.Items.Get(), Capacity * sizeof(TXMLNode*));
    if (Items == nullptr)
        throw std::bad_alloc();
    Children.Items.Set(static_cast<TXMLNode**>(Items));
}

std::int32_t TXMLNode::AddChild(TXMLNodePtr Node)
{
    const std::size_t Count = Children.ArraySize();
    if (Count == ChildCapacity(Count))
        GrowChildren();
    if (Children.InDocument && !Node->Children.InDocument)
        TXMLDocumentStore::Of(*this).Adopt(Node.get()); // the document's end must destroy it
    Children.Items.Get()[Count] = Node.release();
    const std::uint32_t Index = Children.Count.Get();
    Children.Count.Set(Index + 1);
    return static_cast<std::int32_t>(Index);
}

void TXMLNode::SpillInlineAttributes()
{
    const std::size_t Count = Children.size();
    TXMLNode** Items = TXMLDocumentStore::Of(*this).GrowChildArray(nullptr, 0, ChildCapacity(Count));
    for (std::size_t I = 0; I < Count; ++I)
        Items[I] = Children[I]; // the old array stays in the document's blocks
    Children.Items.Set(Items);
    Children.Inline.Set(0);
}

std::int32_t TXMLNode::RemoveChild(const TXMLNode* Node)
{
    const std::uint32_t Count = Children.Count.Get();
    std::uint32_t Index = 0;
    while (Index < Count && Children.At(Index) != Node)
        ++Index;
    if (Index == Count)
        return -1;
    if (Index < Children.Inline.Get())
        SpillInlineAttributes();
    TXMLNode** Items = Children.Items.Get() + (Index - Children.Inline.Get());
    std::memmove(Items, Items + 1, (Count - Index - 1) * sizeof(TXMLNode*));
    Children.Count.Set(Count - 1);
    return static_cast<std::int32_t>(Index);
}

TXMLNode& TXMLNode::GetChild(std::int32_t Index) const
{
    if (Index < 0 || Index >= ChildCount())
        throw EXMLError(TXMLErrorKind::IndexOutOfBounds, std::to_string(Index));
    return *Children[static_cast<std::size_t>(Index)];
}

TXMLNode* TXMLNode::FindChild(std::string_view Name, std::int32_t Index) const
{
    std::int32_t Matches = 0;
    for (TXMLNode* Child : Children) {
        if (SameBytes(Child->Name, Name)) {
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
    Number = SmallIntOf(Full);
}

} // namespace mkskills
