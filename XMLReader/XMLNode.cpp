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

namespace mkskills {

const char* const XMLNodeTypeNames[5] = {
    "Document", "Element", "Attribute", "ProcessingInstruction", "XMLDeclaration",
};

// A parsed document has millions of nodes: two texts, a child list and a kind,
// packed without a virtual table or padding beyond a few bytes.
static_assert(sizeof(TXMLNode) <= 40);

namespace {

// A child array's room: two entries at first, doubled whenever it is full.
std::size_t ChildCapacity(std::size_t Count)
{
    return Count == 0 ? 0 : std::max<std::size_t>(2, std::bit_ceil(Count));
}

} // namespace

void TXMLNodeDeleter::operator()(TXMLNode* Node) const
{
    if (!Node->InDocument) {
        delete Node;
        return;
    }
    TXMLDocumentStore& Store = TXMLDocumentStore::Of(*Node);
    if (Store.IsRoot(Node))
        delete &Store;
}

TXMLNode::~TXMLNode()
{
    if (InDocument)
        return; // its children and their array are in the document's blocks
    for (TXMLNode* Child : Children)
        TXMLNodeDeleter()(Child);
    HostFree(Children.Items.Get());
}

void TXMLNode::GrowChildren()
{
    const std::size_t Count = Children.Count;
    if (Count >= INT32_MAX)
        throw std::length_error("too many children"); // the count is a 32-bit signed integer
    const std::size_t Capacity = Count == 0 ? 2 : 2 * Count;
    if (InDocument) {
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
    const std::size_t Count = Children.Count;
    if (Count == ChildCapacity(Count))
        GrowChildren();
    if (InDocument && !Node->InDocument)
        TXMLDocumentStore::Of(*this).Adopt(Node.get()); // the document's end must destroy it
    Children.Items.Get()[Count] = Node.release();
    ++Children.Count;
    return static_cast<std::int32_t>(Count);
}

std::int32_t TXMLNode::RemoveChild(const TXMLNode* Node)
{
    TXMLNode** Items = Children.Items.Get();
    for (std::uint32_t I = 0; I < Children.Count; ++I) {
        if (Items[I] == Node) {
            std::memmove(Items + I, Items + I + 1, (Children.Count - I - 1) * sizeof(TXMLNode*));
            --Children.Count;
            return static_cast<std::int32_t>(I);
        }
    }
    return -1;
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
        if (std::string_view(Child->Name) == Name) {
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
    // The low 16 bits as two's complement: 65535 gives -1, 32768 gives -32768.
    Number = static_cast<std::int16_t>(static_cast<std::uint16_t>(Full & 0xFFFF));
}

} // namespace mkskills
