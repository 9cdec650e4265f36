// The document tree: every element, attribute, processing instruction and XML
// declaration of a parsed document is a TXMLNode; an element's text is its Value.
#pragma once

#include "Strlib/IntegerText.h"
#include "XMLReader/XMLText.h"

#include <cstdint>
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

// A node's children in order: an array of node pointers and their count. The
// array's room follows from the count (see TXMLNode::AddChild), so it needs no
// field of its own.
class TXMLChildren {
public:
    std::size_t size() const { return Count; }
    bool empty() const { return Count == 0; }
    TXMLNode* operator[](std::size_t Index) const { return Items.Get()[Index]; }
    TXMLNode* const* begin() const { return Items.Get(); }
    TXMLNode* const* end() const { return Items.Get() + Count; }

private:
    friend class TXMLNode;
    TPackedPointer<TXMLNode*> Items;
    std::uint32_t Count = 0;
};

// A node is either standalone (made with new or on the stack: its child array
// is on the heap, and it destroys its standalone children with itself) or part
// of a parsed document (made in the document's blocks, which the document node
// releases all at once; only a TXMLNodeDeleter may destroy one). Nodes carry no
// virtual table: 40 bytes each.
class TXMLNode {
public:
    TXMLText Value;
    TXMLText Name;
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

    std::int32_t ChildCount() const { return static_cast<std::int32_t>(Children.Count); }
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
    friend struct TXMLNodeDeleter;
    bool InDocument = false; // made in a document's blocks

    // Makes room for one more child.
    void GrowChildren();
};

} // namespace mkskills
