// The document tree: every element, attribute, processing instruction and XML
// declaration of a parsed document is a TXMLNode; an element's text is its Value.
#pragma once

#include "Strlib/IntegerText.h"
#include "XMLReader/XMLNodeText.h"
#include "XMLReader/XMLText.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace mkskills {

enum TXMLNodeType : std::uint8_t {
    ntDocument = 0,
    ntElement = 1,
    ntAttribute = 2,
    ntProcessingInstruction = 3,
    ntXMLDeclaration = 4,
};

extern const char* const XMLNodeTypeNames[5];

class TXMLNode;
class TXMLDocumentStore;

// The low 16 bits of Full as two's complement: 65535 gives -1, 32768 gives
// -32768. The small integers of ReadSmallInt.
inline std::int16_t SmallIntOf(std::int32_t Full)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(Full & 0xFFFF));
}

// Destroys a node as its kind requires. A standalone node goes with its subtree.
// A node of a parsed document stays in the document's blocks until the document
// node goes, which takes the whole document with it.
struct TXMLNodeDeleter {
    TXMLNodeDeleter() = default;
    TXMLNodeDeleter(std::default_delete<TXMLNode>) {}
    void operator()(TXMLNode* Node) const;
};

// Owns a node: the document ParseDocument gives, or a node on its way into a tree.
using TXMLNodePtr = std::unique_ptr<TXMLNode, TXMLNodeDeleter>;

// A child array: its count and room, then the room for that many pointers.
struct TXMLChildBlock {
    std::uint32_t Count;
    std::uint32_t Capacity;
    TXMLNode** Items() { return reinterpret_cast<TXMLNode**>(this + 1); }
};

// A node's children in order, in eight bytes. A parsed element keeps its
// attributes (up to MaxInlineAttributes of them) as nodes right after its own,
// in the same block: they need no entry of the child array, which holds the
// children after them.
class TXMLChildren {
public:
    // The children as pointers, attributes first, as they were added.
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        using value_type = TXMLNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TXMLNode*;

        iterator() = default;
        TXMLNode* operator*() const { return Of->At(Index); }
        iterator& operator++()
        {
            ++Index;
            return *this;
        }
        iterator operator++(int)
        {
            iterator Before = *this;
            ++Index;
            return Before;
        }
        bool operator==(const iterator& Other) const { return Index == Other.Index; }

    private:
        friend class TXMLChildren;
        iterator(const TXMLChildren* Of, std::uint32_t Index) : Of(Of), Index(Index) {}
        const TXMLChildren* Of = nullptr;
        std::uint32_t Index = 0;
    };

    std::size_t size() const { return Count(); }
    bool empty() const { return Count() == 0; }
    TXMLNode* operator[](std::size_t Index) const { return At(static_cast<std::uint32_t>(Index)); }
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, Count()}; }

private:
    friend class TXMLNode;
    friend class TXMLDocumentStore;
    friend struct TXMLNodeDeleter;

    static constexpr int InlineShift = 48;
    static constexpr std::uint64_t InDocumentFlag = std::uint64_t(1) << 56;

    inline TXMLNode* At(std::uint32_t Index) const;
    TXMLChildBlock* Block() const { return reinterpret_cast<TXMLChildBlock*>(Word.Get() & AddressBits); }
    std::uint32_t Inline() const { return static_cast<std::uint32_t>((Word.Get() >> InlineShift) & 0xFF); }
    std::uint32_t ArraySize() const { return Block() != nullptr ? Block()->Count : 0; }
    std::uint32_t Count() const { return Inline() + ArraySize(); }
    bool InDocument() const { return (Word.Get() & InDocumentFlag) != 0; }
    void Set(TXMLChildBlock* Block, std::uint32_t Inline);

    TPacked<std::uint64_t> Word; // the block's address, the inline count and the document flag
};

// A node is either standalone (made with new or on the stack: its child array
// is on the heap, and it destroys its standalone children with itself) or part
// of a parsed document (made in the document's blocks, which the document node
// releases all at once; only a TXMLNodeDeleter may destroy one). Nodes carry no
// virtual table and no padding: 25 bytes each.
class TXMLNode {
public:
    TXMLNodeText Value;
    TXMLNodeText Name;
    TXMLChildren Children; // owned; never holds a null entry
    TXMLNodeType NodeType = ntDocument;

    TXMLNode() = default;
    TXMLNode(const TXMLNode&) = delete;
    TXMLNode& operator=(const TXMLNode&) = delete;
    ~TXMLNode();

    // Appends Node, which this node then owns; returns its index.
    std::int32_t AddChild(TXMLNodePtr Node);
    // Takes Node out of Children without destroying it: the caller owns it again.
    // Returns the index it had, or -1 when it is not a child.
    std::int32_t RemoveChild(const TXMLNode* Node);

    std::int32_t ChildCount() const { return static_cast<std::int32_t>(Children.size()); }
    // The child at Index; "List index out of bounds (Index)" outside 0..ChildCount-1.
    TXMLNode& GetChild(std::int32_t Index) const;
    // The Index-th child (from 0) whose Name is exactly Name, or nullptr.
    TXMLNode* FindChild(std::string_view Name, std::int32_t Index = 0) const;

    // Value as integer text; "Node "<Name>" does not contain a valid integer" otherwise.
    std::int32_t AsInteger() const;

    // The typed reads of a named child: empty text or 0 when there is no such child.
    // A failed conversion raises AsInteger's error and leaves the output alone.
    void ReadString(std::string_view Name, TXMLText& Text) const;
    void ReadInteger(std::string_view Name, std::int32_t& Number) const;
    void ReadSmallInt(std::string_view Name, std::int16_t& Number) const;

private:
    friend class TXMLDocumentStore;

    // Makes room for one more child in the array.
    void GrowChildren();
    // Moves the inline attributes into the array, so that one can be taken out.
    void SpillInlineAttributes();
};

// An element made with its attributes stands first in a run of nodes; the
// node's own place leads to them. The layout is standard, so the children are
// found from where they stand in their node.
inline TXMLNode* TXMLChildren::At(std::uint32_t Index) const
{
    const std::uint32_t InlineCount = Inline();
    if (Index >= InlineCount)
        return Block()->Items()[Index - InlineCount];
    const char* Owner = reinterpret_cast<const char*>(this) - offsetof(TXMLNode, Children);
    return std::launder(reinterpret_cast<TXMLNode*>(const_cast<char*>(Owner) + (Index + 1) * sizeof(TXMLNode)));
}

} // namespace mkskills
