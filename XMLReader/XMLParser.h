// The grammar: one recursive-descent production per grammar rule, written once
// over a cursor (XMLCursor.h) so that the compiler sees the characters it
// reads. TXMLReader's operations run these; the parse's state (the store, the
// element being read, the depth, what was opened where) stays in the reader.
#pragma once

#include "XMLReader/XMLCursor.h"
#include "XMLReader/XMLReader.h"
#include "XMLReader/XMLScopedValue.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace mkskills {

// The text of an element whose content is being read: gathered here and stored
// once, when the content ends.
struct TXMLReader::TOpenContent {
    TXMLTextCollector Text;

    // White space that comes before anything else is left out: the element's
    // text is trimmed with the same set once its content ends, and this would
    // go first.
    void Add(const TXMLTextCollector& Piece)
    {
        if (Text.empty() && TrimSetView(Piece.View(), WhitespaceChars).empty())
            return;
        Text.Append(Piece);
    }
};

namespace XMLChars {

// The value's ordinary characters: all but its quote, "<" and "&".
inline const TCharSet InDoubleQuotes = ~MakeCharSet("\"<&");
inline const TCharSet InApostrophes = ~MakeCharSet("'<&");
inline const TCharSet CharDataButBracket = ~MakeCharSet(std::string_view("\0&<]", 4));
inline const TCharSet BeforeGreater = ~MakeCharSet(">");
inline const TCharSet BeforeSemicolon = ~MakeCharSet(";");
inline const TCharSet Slash = MakeCharSet("/");

} // namespace XMLChars

template <typename TCursor>
class TXMLParser {
public:
    using TRunStep = TXMLReader::TRunStep;

    TXMLParser(TXMLReader& Reader, TCursor& Cursor) : R(Reader), C(Cursor) {}

    // Document structure and elements.

    TXMLNodePtr ParseDocument()
    {
        Advance(); // the first character becomes current; an empty text fails here
        // The document's nodes go to a store of its own, which the document node
        // takes over once the parse has succeeded.
        auto DocumentStore = std::make_unique<TXMLDocumentStore>(R.SharedText());
        const TScopedValue<TXMLDocumentStore*> Current(R.CurrentStore, DocumentStore.get());
        TXMLNodePtr Document = NewNode(ntDocument);
        ParseProlog(*Document);
        if (!ParseElement(*Document))
            RaiseError(TXMLErrorKind::MissingElement);
        while (ParseMisc(*Document)) {
        }
        DocumentStore->SetRoot(Document.get());
        DocumentStore.release();
        return Document; // whatever follows the last Misc item is not examined
    }

    // Scanning primitives; the source's own hooks use these two as well.

    void Advance()
    {
        if (C.AtEnd())
            RaiseError(TXMLErrorKind::UnexpectedEnd);
        C.NextChar();
    }

    [[noreturn, gnu::noinline]] void RaiseError(TXMLErrorKind Kind, std::string_view Name = {},
                                                std::string_view Other = {}, std::int64_t At = -1)
    {
        EXMLError Error(Kind, Name, Other);
        Error.Offset = At >= 0 ? At : C.Offset();
        Error.Opened = R.OpenConstruct;
        Error.UnclosedComment = R.UnclosedComment;
        throw Error;
    }

private:
    // Consumes Literal when the text continues with it. The match is reported
    // early once the text's last character has become current: the rest of
    // the literal is then not compared.
    bool MatchText(std::string_view Literal)
    {
        // A literal whose first character differs is given back at once, so
        // most tries in the content loop cost one comparison.
        if (Literal.empty() || static_cast<unsigned char>(Literal[0]) != C.Char())
            return false;
        return C.MatchLiteral(Literal);
    }

    bool TakeRun(const TCharSet& Chars, TXMLTextCollector& Out, TRunStep Step)
    {
        const TRunEnd End = C.TakeRun(Chars, Out, Step);
        if (End == TRunEnd::UsedUp)
            RaiseError(TXMLErrorKind::UnexpectedEnd);
        return End == TRunEnd::KeptLast;
    }

    bool SkipWhitespace()
    {
        bool Skipped = false;
        while (InSet(WhitespaceChars, C.Char())) {
            Skipped = true;
            C.NextChar();
            if (C.AtEnd())
                break;
        }
        return Skipped;
    }

    // Leaves Name untouched when no name starts here. A name's characters are
    // consumed with Advance, so a name may not run to the end of the text.
    bool ReadName(TXMLText& Name)
    {
        if (!InSet(NameStartChars, C.Char()))
            return false;
        if (std::string_view Run; C.TakeRunView(NameChars, Run))
            Name = Store().View(Run);
        else
            Name = CollectName();
        return true;
    }

    // A name that runs to the text's end, or one from a source without views.
    [[gnu::noinline]] TXMLText CollectName()
    {
        TXMLTextCollector Collected;
        TakeRun(NameChars, Collected, TRunStep::Advance);
        return Collected.Keep(Store());
    }

    // Collects characters from the current one up to and including Terminator,
    // or to the end of the text. The characters before the terminator's last
    // one are taken as runs: only that character can complete it.
    TXMLTextCollector ScanToTerminator(std::string_view Terminator)
    {
        const std::string_view Last = Terminator.substr(Terminator.size() - 1);
        const TCharSet Run = Last == ">" ? XMLChars::BeforeGreater : ~MakeCharSet(Last);
        TXMLTextCollector Collected;
        for (;;) {
            if (TakeRun(Run, Collected, TRunStep::KeepLast))
                break; // the text's last character stays current
            C.TakeCurrentChar(Collected); // the terminator's last character
            const bool Found = Collected.View().ends_with(Terminator);
            if (C.AtEnd())
                break;
            C.NextChar();
            if (Found)
                break;
        }
        return Collected;
    }

    bool ParseProlog(TXMLNode& Document)
    {
        ParseXMLDecl(Document); // only ever at the first character of the text
        while (ParseMisc(Document)) {
        }
        ParseDocTypeDecl();
        while (ParseMisc(Document)) {
        }
        return true;
    }

    bool ParseMisc(TXMLNode& Node) { return SkipWhitespace() || ParseComment() || ParsePI(Node); }

    bool ParseElement(TXMLNode& Parent)
    {
        if (C.Char() != '<')
            return false;
        TXMLText Name;
        {
            auto Saved = C.Save();
            try {
                Advance();
                if (!ReadName(Name)) {
                    C.Restore(Saved); // "</", "<!", "<?" and the like belong to other productions
                    C.Free(Saved);
                    return false;
                }
            } catch (...) {
                C.Free(Saved);
                throw;
            }
            C.Free(Saved);
        }
        if (R.ElementDepth >= MaxElementDepth)
            RaiseError(TXMLErrorKind::NestedTooDeeply);

        try {
            ParseAttributes();
            TXMLNode* Element = NewNodeWithAttributes(ntElement);
            Element->Name = Name;
            Parent.AddChild(TXMLNodePtr(Element));
            const TScopedValue<int> Depth(R.ElementDepth, R.ElementDepth + 1);
            ParseElementRest(*Element);
        } catch (EXMLError& Error) {
            // The innermost element's start tag is where a tool shows it began;
            // its name is a view of the text just after the "<". A half-read
            // element stays in the document's blocks, which go with the error.
            if (!Error.Element.Known() && C.OffsetOf(Name.data()) > 0)
                Error.Element = {TXMLConstruct::StartTag, C.OffsetOf(Name.data()) - 1};
            throw;
        }
        return true;
    }

    // What follows the attributes: "/>", or ">", the content and the end tag.
    void ParseElementRest(TXMLNode& Element)
    {
        if (C.Char() == '/') {
            Advance();
            if (C.Char() != '>')
                RaiseError(TXMLErrorKind::TagNotTerminated);
            C.NextChar(); // an empty-element tag may end the text
        } else if (C.Char() == '>') {
            Advance();
            ParseContent(Element);
            Element.Value = Store().View(TrimSetView(Element.Value, WhitespaceChars));
            if (!ParseETag(Element))
                RaiseError(TXMLErrorKind::NoEndingTag, Element.Name);
        } else {
            RaiseError(TXMLErrorKind::TagNotTerminated);
        }
    }

    // The attributes of a start tag or of the declaration, into StartTag.
    void ParseAttributes()
    {
        StartTag.clear();
        do {
            SkipWhitespace();
        } while (ParseAttribute());
    }

    bool ParseAttribute()
    {
        TXMLText Name;
        if (!ReadName(Name))
            return false;
        if (!ParseEq())
            RaiseError(TXMLErrorKind::EqualsMissing);
        TXMLText Value;
        if (std::string_view Run; C.TakeQuotedRun(XMLChars::InDoubleQuotes, XMLChars::InApostrophes, Run))
            Value = Run.empty() ? TXMLText() : Store().View(Run); // without a reference: a view of the text
        else
            Value = CollectAttValue(Name);
        StartTag.push_back({Name, Value});
        return true;
    }

    // A value with references, one that does not close, or one from a source
    // without views; Name is the attribute's, for the error.
    [[gnu::noinline]] TXMLText CollectAttValue(const TXMLText& Name)
    {
        TXMLTextCollector Value;
        try {
            if (!ParseAttValue(Value))
                RaiseError(TXMLErrorKind::AttributeWithoutValue, Name);
        } catch (EXMLError& Error) {
            if (!Error.Opened.Known())
                Error.Opened = {TXMLConstruct::Attribute, C.OffsetOf(Name.data())};
            throw;
        }
        return Value.Keep(Store());
    }

    bool ParseEq()
    {
        SkipWhitespace();
        const bool IsEquals = C.Char() == '=';
        Advance(); // whatever stands there
        SkipWhitespace();
        return IsEquals;
    }

    bool ParseAttValue(TXMLTextCollector& Value)
    {
        const unsigned char Quote = C.Char();
        if (Quote != '"' && Quote != '\'')
            return false;
        const TCharSet& Chars = Quote == '"' ? XMLChars::InDoubleQuotes : XMLChars::InApostrophes;
        Advance();
        for (;;) {
            TakeRun(Chars, Value, TRunStep::Advance);
            if (C.Char() == Quote)
                break;
            if (C.Char() == '<')
                RaiseError(TXMLErrorKind::LessThanInValue);
            Value.Append(ParseReference()); // "&"
        }
        Advance();
        return true;
    }

    // The element's text is gathered over the whole content and stored once, so
    // that in the common case (one run of text, or white space around the child
    // elements) it is a view of the input and nothing is copied.
    void ParseContent(TXMLNode& Element)
    {
        TXMLReader::TOpenContent Content;
        {
            const TScopedValue<TXMLReader::TOpenContent*> Open(R.OpenContent, &Content);
            for (;;) {
                if (C.Char() == '<') {
                    // "<" and a name can only begin an element, "</" only the end tag.
                    if (C.NextIn(XMLChars::Slash))
                        break;
                    if ((C.NextIn(NameStartChars) && ParseElement(Element)) || ParseCDATA(Element) ||
                        ParsePI(Element) || ParseComment() || ParseElement(Element))
                        continue;
                    break; // an end tag, or a "<" that begins nothing known
                }
                if (C.Char() == '&') {
                    TXMLTextCollector Reference;
                    Reference.Append(ParseReference());
                    Content.Add(Reference);
                    continue;
                }
                if (!ParseCharData(Element))
                    break; // the end of the text
            }
        }
        Element.Value = Content.Text.Keep(Store());
    }

    // The run is taken in one pass: only a "]" can begin the "]]>" that text may
    // not hold, so the run stops at each one and looks at what follows it.
    bool ParseCharData(TXMLNode& /*Element: its content is being read*/)
    {
        TXMLTextCollector Run;
        bool HoldsSectionEnd = false;
        for (;;) {
            TakeRun(XMLChars::CharDataButBracket, Run, TRunStep::NextChar);
            if (C.Char() != ']')
                break;
            C.TakeCurrentChar(Run);
            C.NextChar();
            if (C.Char() == '>' && Run.View().ends_with("]]"))
                HoldsSectionEnd = true; // said once the whole run is read
        }
        if (HoldsSectionEnd)
            RaiseError(TXMLErrorKind::CDATAEndInText);
        if (Run.empty())
            return false;
        AppendText(Run);
        return true;
    }

    bool ParseETag(TXMLNode& Element)
    {
        if (!MatchText("</"))
            return false;
        TXMLText Name;
        if (!ReadName(Name))
            return false;
        if (!(Name == Element.Name)) // shown at the "</"
            RaiseError(TXMLErrorKind::EndTagMismatch, Name, Element.Name, C.OffsetOf(Name.data()) - 2);
        SkipWhitespace();
        if (C.Char() != '>')
            RaiseError(TXMLErrorKind::EndTagNotClosed);
        C.NextChar(); // an end tag may end the text
        return true;
    }

    // Declaration, document type, comments and processing instructions.

    // Pseudo-attributes are read as element attributes and not validated.
    void ParseXMLDecl(TXMLNode& Document)
    {
        if (!MatchText("<?xml"))
            return;
        const TScopedValue<TXMLPlace> Open(R.OpenConstruct, {TXMLConstruct::Declaration, 0});
        ParseAttributes();
        SkipWhitespace();
        if (!MatchText("?>"))
            RaiseError(TXMLErrorKind::DeclarationNotClosed);
        Document.AddChild(TXMLNodePtr(NewNodeWithAttributes(ntXMLDeclaration)));
    }

    void ParseDocTypeDecl()
    {
        if (MatchText("<!DOCTYPE"))
            RaiseError(TXMLErrorKind::DocTypeRefused);
    }

    // A comment leaves nothing in the tree. One that runs to the end of the text
    // ends there without error; the caller's grammar decides what follows.
    bool ParseComment()
    {
        const TXMLPlace Start{TXMLConstruct::Comment, StartOffset()};
        if (!MatchText("<!--"))
            return false;
        const TScopedValue<TXMLPlace> Open(R.OpenConstruct, Start);
        const TXMLTextCollector Text = ScanToTerminator("-->");
        if (Text.View().ends_with("--->"))
            RaiseError(TXMLErrorKind::CommentEnd, {}, {}, OffsetBefore(4)); // at the "--->"
        if (!Text.View().ends_with("-->")) {
            R.UnclosedComment = Start.Offset;
            Notice(TXMLNotice::UnclosedComment, Start.Offset);
        }
        return true;
    }

    bool ParsePI(TXMLNode& Node)
    {
        const std::int64_t Start = StartOffset();
        if (!MatchText("<?"))
            return false;
        const TScopedValue<TXMLPlace> Open(R.OpenConstruct, {TXMLConstruct::PI, Start});
        TXMLText Target;
        if (!ReadName(Target))
            RaiseError(TXMLErrorKind::PITargetInvalid);
        if (Target == "xml")
            RaiseError(TXMLErrorKind::PITargetReserved);
        TXMLNodePtr Instruction = NewNode(ntProcessingInstruction);
        Instruction->Name = Target;
        SkipWhitespace();
        TXMLTextCollector Data = ScanToTerminator("?>");
        if (!Data.View().ends_with("?>"))
            RaiseError(TXMLErrorKind::PINotClosed);
        Data.DropLast(2);
        Instruction->Value = Data.Keep(Store());
        Node.AddChild(std::move(Instruction));
        return true;
    }

    // CDATA sections and references.

    // The section's text joins the element's Value verbatim. Its characters are
    // consumed with Advance, so at least one character must follow the "]]>".
    bool ParseCDATA(TXMLNode& /*Node: its content is being read*/)
    {
        const std::int64_t Start = StartOffset();
        if (!MatchText("<![CDATA["))
            return false;
        const TScopedValue<TXMLPlace> Open(R.OpenConstruct, {TXMLConstruct::CDATA, Start});
        // Only a ">" can complete the "]]>", so the characters up to it are one run.
        TXMLTextCollector Collected;
        do {
            TakeRun(XMLChars::BeforeGreater, Collected, TRunStep::Advance);
            C.TakeCurrentChar(Collected); // ">"
            Advance();
        } while (!Collected.View().ends_with("]]>"));
        Collected.DropLast(3);
        AppendText(Collected);
        return true;
    }

    // Called with "&" current. The reference text runs to the next ";", whatever
    // stands between; the result is one 8-bit character.
    char ParseReference()
    {
        const TXMLPlace Start{TXMLConstruct::Reference, C.Offset()};
        const TScopedValue<TXMLPlace> Open(R.OpenConstruct, Start);
        Advance();
        std::string_view Reference;
        TXMLTextCollector Collected;
        if (!C.TakeRunView(XMLChars::BeforeSemicolon, Reference)) {
            TakeRun(XMLChars::BeforeSemicolon, Collected, TRunStep::Advance);
            Reference = Collected.View();
        }
        char Result = 0;
        if (Reference.starts_with("#")) {
            std::int32_t Number = 0;
            if (!TryCharCode(Reference, Number))
                RaiseError(TXMLErrorKind::InvalidReference, Reference);
            if (Number < 0 || Number > 255)
                Notice(TXMLNotice::WideCharReference, Start.Offset, Number);
            Result = static_cast<char>(static_cast<std::uint8_t>(Number & 0xFF)); // the low 8 bits
        } else if (!TryEntityChar(Reference, Result)) {
            RaiseError(TXMLErrorKind::UnknownReference);
        }
        Advance(); // past the ";"
        return Result;
    }

    // Helpers.

    TXMLDocumentStore& Store() { return *R.CurrentStore; }

    TXMLNodePtr NewNode(TXMLNodeType Type)
    {
        TXMLNodePtr Node(Store().NewNode());
        Node->NodeType = Type;
        return Node;
    }

    // A node of Type whose first children are the attributes in StartTag: in
    // one run with it, as many as the store keeps so, the rest added after.
    TXMLNode* NewNodeWithAttributes(TXMLNodeType Type)
    {
        const std::size_t Inline = std::min(StartTag.size(), TXMLDocumentStore::MaxInlineAttributes);
        TXMLNode* Node = Store().NewNodeWithAttributes(Type, StartTag.data(), Inline);
        for (std::size_t I = Inline; I < StartTag.size(); ++I) {
            TXMLNodePtr Added = NewNode(ntAttribute);
            Added->Name = StartTag[I].Name;
            Added->Value = StartTag[I].Value;
            Node->AddChild(std::move(Added));
        }
        return Node;
    }

    // Appends Piece to the text of the element whose content is being read:
    // character data and CDATA sections occur only there.
    void AppendText(const TXMLTextCollector& Piece) { R.OpenContent->Add(Piece); }

    // Where a construct that begins with "<" would begin: asked before its
    // literal is matched, since a literal at the text's end matches early.
    // Only a "<" asks the source.
    std::int64_t StartOffset() const { return C.Char() == '<' ? C.Offset() : -1; }

    // The offset Count characters before the current one, or -1.
    std::int64_t OffsetBefore(std::int64_t Count) const
    {
        const std::int64_t Offset = C.Offset();
        return Offset >= Count ? Offset - Count : -1;
    }

    void Notice(TXMLNotice::TKind Kind, std::int64_t Offset, std::int32_t Value = 0)
    {
        if (R.Notices != nullptr)
            R.Notices->push_back({Kind, Offset, Value});
    }

    // The character of one of the five predefined entities, compared exactly.
    static bool TryEntityChar(std::string_view Name, char& Char)
    {
        static constexpr std::pair<std::string_view, char> Entities[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
        };
        for (const auto& [EntityName, EntityChar] : Entities) {
            if (Name == EntityName) {
                Char = EntityChar;
                return true;
            }
        }
        return false;
    }

    // "#x" digits are read in the "$" form, so nothing may stand between the
    // prefix and the digits; after a plain "#" the whole integer text applies.
    static bool TryCharCode(std::string_view Reference, std::int32_t& Number)
    {
        if (Reference.starts_with("#x")) {
            std::string Hexadecimal = "$";
            Hexadecimal.append(Reference.substr(2));
            return TryTextToInteger(Hexadecimal, Number);
        }
        return TryTextToInteger(Reference.substr(1), Number);
    }

    TXMLReader& R;
    TCursor& C;
    std::vector<TXMLAttributeText> StartTag; // reused by every start tag
};

} // namespace mkskills
