// The memory of one parsed document: its nodes, the texts it put together, its
// child arrays, and the loaded input its verbatim texts point into. All of it
// goes at once with the store, which the document node owns.
#pragma once

#include "XMLReader/XMLNode.h"
#include "XMLReader/XMLText.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace mkskills {

// An attribute's name and value, read before its node is made.
struct TXMLAttributeText {
    TXMLText Name;
    TXMLText Value;
};

class TXMLDocumentStore {
public:
    // Blocks are made of segments aligned to their size, each beginning with a
    // header that names the store, so a node finds its store from its own
    // address. A document's first block is one segment, so that a small one
    // costs little; each next one is four times as big, up to 2 MiB, the size
    // of a huge page.
    static constexpr std::size_t SegmentSize = std::size_t(16) << 10;
    static constexpr std::size_t BigBlockSize = std::size_t(2) << 20;

    // Input: whatever the verbatim texts point into, kept alive with the store.
    explicit TXMLDocumentStore(std::shared_ptr<const void> Input = nullptr);
    ~TXMLDocumentStore();
    TXMLDocumentStore(const TXMLDocumentStore&) = delete;
    TXMLDocumentStore& operator=(const TXMLDocumentStore&) = delete;

    // The store a node of a parsed document, or anything in one, lives in.
    static TXMLDocumentStore& Of(const TXMLNode& Node) { return At(&Node); }
    static TXMLDocumentStore& At(const void* Address);

    // Attributes an element keeps right after its own node: as many as fit in
    // one segment with it.
    static constexpr std::size_t MaxInlineAttributes = 200;

    // A new empty node in the store's blocks.
    TXMLNode* NewNode();
    // A new node of Type followed by nodes for the Count attributes (at most
    // MaxInlineAttributes), its first children.
    TXMLNode* NewNodeWithAttributes(TXMLNodeType Type, const TXMLAttributeText* Attributes, std::size_t Count);
    // The document node: once set, destroying it destroys the store.
    void SetRoot(TXMLNode* Node) { Root = Node; }
    bool IsRoot(const TXMLNode* Node) const { return Node == Root; }

    // A text whose bytes stay where they are as long as the store (the input,
    // or another text of the store).
    TXMLText View(std::string_view Bytes)
    {
        return Bytes.size() <= TXMLText::MaxShortSize ? TXMLText(Bytes) : LongView(Bytes);
    }
    // A copy of Bytes in the store's blocks.
    TXMLText Copy(std::string_view Bytes);

    // A record for a node text that its eight bytes cannot hold.
    const TXMLLongText* NewLongText(const char* Data, std::size_t Size);

    // A child block with room for Capacity entries, holding the entries of Old
    // (a block the store gave before, or none).
    TXMLChildBlock* GrowChildBlock(TXMLChildBlock* Old, std::uint32_t Capacity);

    // Bytes handed out for nodes, texts and child arrays (grown arrays included).
    std::size_t BytesUsed() const { return Used; }

    // Takes a standalone node into the document: it is destroyed with the store.
    void Adopt(TXMLNode* Node) { Adopted.push_back(Node); }

private:
    struct TSegment;
    struct TLarge;

    TXMLText LongView(std::string_view Bytes);
    void* Allocate(std::size_t Size, std::size_t Alignment);
    void AddBlock();
    void* AllocateLarge(std::size_t Size);
    void* ResizeLarge(void* Data, std::size_t Size);
    static bool IsLarge(std::size_t Size) { return Size > SegmentSize / 8; }

    std::shared_ptr<const void> Input;
    TXMLNode* Root = nullptr;
    TSegment* Blocks = nullptr; // each block's first segment, newest first
    char* Free = nullptr;       // the unused rest of the current segment
    char* SegmentEnd = nullptr;
    char* BlockEnd = nullptr;
    TLarge* Large = nullptr;  // big texts and child arrays, each on its own
    std::vector<TXMLNode*> Adopted;
    std::size_t Used = 0;
};

} // namespace mkskills
