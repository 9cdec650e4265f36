// The XML reader: an abstract character source with one character of lookahead
// and saved states, and its one entry point, ParseDocument, which runs the
// grammar (XMLParser.h) over it. Every error stops the parse with an Exception.
#pragma once

#include "Strlib/Strlib.h"
#include "XMLReader/XMLDocumentStore.h"
#include "XMLReader/XMLError.h"
#include "XMLReader/XMLNode.h"
#include "XMLReader/XMLTextCollector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mkskills {

extern const TCharSet WhitespaceChars; // tab, line feed, carriage return, space
extern const TCharSet NameStartChars;  // ":", "A"-"Z", "_", "a"-"z"
extern const TCharSet NameChars;       // NameStartChars, "-", ".", "0"-"9" and byte 183

// A saved position of a character source; each source derives its own.
class TXMLReaderState {
public:
    virtual ~TXMLReaderState() = default;
};

// Elements may nest this deep (the root is level 1); deeper ones are refused so
// that no document can exhaust the stack.
constexpr int MaxElementDepth = 1000;

// What the reader accepts but a user may not have meant; collected only when
// asked for (TXMLReader::Notices), for the tools that check a document.
struct TXMLNotice {
    enum TKind : std::uint8_t {
        WideCharReference, // a character reference above 255: only its low 8 bits are kept
        UnclosedComment,   // a comment that runs to the end of the text
    };
    TKind Kind;
    std::int64_t Offset; // its first character ("&", "<!--"), 0-based; -1 where unknown
    std::int32_t Value;  // WideCharReference: the number written
};

class TXMLReader {
public:
    // The character under examination; 0 before the first and after the last one.
    unsigned char CurrentChar = 0;

    TXMLReader() = default;
    TXMLReader(TXMLReader&&) = default;
    virtual ~TXMLReader() = default;

    // The character source. AtEnd: no character follows the current one.
    // NextChar: make the next character current (0 past the end); never fails.
    virtual bool AtEnd() = 0;
    virtual void FreeState(TXMLReaderState* State) = 0;
    virtual void NextChar() = 0;
    virtual void RestoreState(TXMLReaderState* State) = 0;
    virtual TXMLReaderState* SaveState() = 0;

    // How TakeRun consumes each character of its run.
    enum class TRunStep {
        Advance,  // Advance: the text may not end inside the run
        NextChar, // NextChar: the run may use the text up (Chars must not hold 0)
        KeepLast, // NextChar, but the text's last character stays current
    };

    // Fast-path hooks. The defaults are built on the five operations above, one
    // character at a time; a source that can do better overrides them with the
    // same outcome (TXMLStringReader scans its text directly).

    // While CurrentChar is in Chars: appends it to Out and consumes it as Step
    // says. Gives true only for KeepLast, when the run stopped on the text's last
    // character (which is then in Out and still current).
    virtual bool TakeRun(const TCharSet& Chars, TXMLTextCollector& Out, TRunStep Step);
    // Appends CurrentChar to Out, consuming nothing.
    virtual void TakeCurrentChar(TXMLTextCollector& Out);
    // MatchText's comparison, for a non-empty Literal: saves the state, compares
    // and consumes character by character (a match is reported early once the
    // text's last character has become current), and restores after a mismatch.
    virtual bool MatchLiteral(std::string_view Literal);

    // Where the current character stands in the text, 0-based (the text's size
    // once it is used up); -1 from a source that cannot tell. Only errors and
    // notices ask, so it costs the parse nothing.
    virtual std::int64_t SourceOffset() { return -1; }
    // Where Pointer stands in the text when it points into it, else -1: names
    // and values are views into the text wherever the source can give them.
    virtual std::int64_t OffsetOf(const char* Pointer) const
    {
        (void)Pointer;
        return -1;
    }

    // When set, accepted oddities are appended here as they are read.
    std::vector<TXMLNotice>* Notices = nullptr;

    // The one entry point: reads the whole document from the source's current
    // place and gives the document node, which the caller owns with its tree.
    // The grammar's productions are the parser's own (XMLParser.h).
    TXMLNodePtr ParseDocument();

protected:
    // What the texts taken from this source point into: the document keeps it.
    virtual std::shared_ptr<const void> SharedText() { return nullptr; }

    // The hooks' own ways to stop: Advance refuses to consume the text's last
    // character; RaiseError stops with Kind where the reader stands.
    void Advance();
    [[noreturn]] void RaiseError(TXMLErrorKind Kind);

private:
    template <typename TCursor>
    friend class TXMLParser;
    struct TOpenContent;

    TXMLDocumentStore* CurrentStore = nullptr; // the store of the document being parsed
    TOpenContent* OpenContent = nullptr; // the innermost element whose content is being read
    int ElementDepth = 0; // elements open around the current position
    TXMLPlace OpenConstruct; // a reference, comment, CDATA section or PI being read
    std::int64_t UnclosedComment = -1; // the last comment that ran to the end of the text
};

// A state saved on construction and freed however the scope is left.
class TSavedState {
public:
    explicit TSavedState(TXMLReader& Reader) : Reader(Reader), State(Reader.SaveState()) {}
    ~TSavedState() { Reader.FreeState(State); }
    TSavedState(const TSavedState&) = delete;
    TSavedState& operator=(const TSavedState&) = delete;
    void Restore() { Reader.RestoreState(State); }

private:
    TXMLReader& Reader;
    TXMLReaderState* State;
};

class TXMLStringReaderState : public TXMLReaderState {
public:
    std::int64_t Next = 0;
    unsigned char CurrentChar = 0;
};

// A character source over a text held in memory. The documents it reads keep
// the text, so their names and verbatim values point into it.
class TXMLStringReader : public TXMLReader {
public:
    explicit TXMLStringReader(std::string Text)
        : Shared(std::make_shared<const std::string>(std::move(Text))), Text(*Shared)
    {
    }
    // A text the caller keeps too, without a copy of it.
    explicit TXMLStringReader(std::shared_ptr<const std::string> Text) : Shared(std::move(Text)), Text(*Shared) {}

private:
    std::shared_ptr<const std::string> Shared;

public:
    const std::string_view Text;
    // How many characters NextChar has read: the 0-based index of the next one.
    std::int64_t NextIndex() const { return Next; }

    bool AtEnd() override;
    void FreeState(TXMLReaderState* State) override;
    void NextChar() override;
    void RestoreState(TXMLReaderState* State) override;
    TXMLReaderState* SaveState() override;

    bool TakeRun(const TCharSet& Chars, TXMLTextCollector& Out, TRunStep Step) override;
    bool MatchLiteral(std::string_view Literal) override;

    std::int64_t SourceOffset() override;
    std::int64_t OffsetOf(const char* Pointer) const override;

protected:
    std::shared_ptr<const void> SharedText() override { return Shared; }

private:
    friend class TStringReaderCursor;
    std::int64_t Next = 0; // the 0-based index of the character NextChar reads next
};

} // namespace mkskills
