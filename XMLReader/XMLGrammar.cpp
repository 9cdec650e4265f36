// The document, the prolog and Misc loops, elements, attributes, content,
// character data and end tags.
#include "XMLReader/XMLError.h"
#include "XMLReader/XMLReader.h"
#include "XMLReader/XMLScopedValue.h"

namespace mkskills {


// The text of an element whose content is being read: gathered here and stored
// once, when the content ends.
struct TXMLReader::TOpenContent {
    const TXMLNode* Element;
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

void TXMLReader::AppendText(TXMLNode& Node, const TXMLTextCollector& Piece)
{
    if (OpenContent != nullptr && OpenContent->Element == &Node) {
        OpenContent->Add(Piece);
        return;
    }
    TXMLTextCollector Joined;
    Joined.AppendShared(Node.Value.data(), Node.Value.size());
    Joined.Append(Piece);
    Node.Value = Joined.Keep(Store());
}

TXMLNodePtr TXMLReader::ParseDocument()
{
    Advance(); // the first character becomes current; an empty text fails here
    // The document's nodes go to a store of its own, which the document node
    // takes over once the parse has succeeded.
    auto DocumentStore = std::make_unique<TXMLDocumentStore>(SharedText());
    const TScopedValue<TXMLDocumentStore*> Current(CurrentStore, DocumentStore.get());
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

bool TXMLReader::ParseProlog(TXMLNode& Document)
{
    ParseXMLDecl(Document); // only ever at the first character of the text
    while (ParseMisc(Document)) {
    }
    ParseDocTypeDecl();
    while (ParseMisc(Document)) {
    }
    return true;
}

bool TXMLReader::ParseMisc(TXMLNode& Node)
{
    return SkipWhitespace() || ParseComment() || ParsePI(Node);
}

bool TXMLReader::ParseElement(TXMLNode& Parent)
{
    if (CurrentChar != '<')
        return false;
    TXMLText Name;
    {
        TSavedState Saved(*this);
        Advance();
        if (!ReadName(Name)) {
            Saved.Restore(); // "</", "<!", "<?" and the like belong to other productions
            return false;
        }
    }
    if (ElementDepth >= MaxElementDepth)
        RaiseError(TXMLErrorKind::NestedTooDeeply);

    // The element joins its parent at once; on any error below it is taken out
    // and destroyed with everything appended to it.
    TXMLNodePtr Owned = NewNode(ntElement);
    TXMLNode* Element = Owned.get();
    Parent.AddChild(std::move(Owned));
    Element->Name = Name;
    try {
        const TScopedValue<int> Depth(ElementDepth, ElementDepth + 1);
        ParseElementRest(*Element);
    } catch (EXMLError& Error) {
        // The innermost element's start tag is where a tool shows it began;
        // its name is a view of the text just after the "<".
        if (!Error.Element.Known() && OffsetOf(Name.data()) > 0)
            Error.Element = {TXMLConstruct::StartTag, OffsetOf(Name.data()) - 1};
        Parent.RemoveChild(Element);
        TXMLNodeDeleter()(Element);
        throw;
    } catch (...) {
        Parent.RemoveChild(Element);
        TXMLNodeDeleter()(Element);
        throw;
    }
    return true;
}

// The attributes and what follows them: "/>", or ">", the content and the end tag.
void TXMLReader::ParseElementRest(TXMLNode& Element)
{
    do {
        SkipWhitespace();
    } while (ParseAttribute(Element));

    if (CurrentChar == '/') {
        Advance();
        if (CurrentChar != '>')
            RaiseError(TXMLErrorKind::TagNotTerminated);
        NextChar(); // an empty-element tag may end the text
    } else if (CurrentChar == '>') {
        Advance();
        ParseContent(Element);
        Element.Value = Store().View(TrimSetView(Element.Value, WhitespaceChars));
        if (!ParseETag(Element))
            RaiseError(TXMLErrorKind::NoEndingTag, Element.Name);
    } else {
        RaiseError(TXMLErrorKind::TagNotTerminated);
    }
}

bool TXMLReader::ParseAttribute(TXMLNode& Element)
{
    TXMLText Name;
    if (!ReadName(Name))
        return false;
    if (!ParseEq())
        RaiseError(TXMLErrorKind::EqualsMissing);
    TXMLTextCollector Value;
    try {
        if (!ParseAttValue(Value))
            RaiseError(TXMLErrorKind::AttributeWithoutValue, Name);
    } catch (EXMLError& Error) {
        if (!Error.Opened.Known())
            Error.Opened = {TXMLConstruct::Attribute, OffsetOf(Name.data())};
        throw;
    }
    TXMLNodePtr Attribute = NewNode(ntAttribute);
    Attribute->Name = Name;
    Attribute->Value = Value.Keep(Store());
    Element.AddChild(std::move(Attribute));
    return true;
}

bool TXMLReader::ParseEq()
{
    SkipWhitespace();
    const bool IsEquals = CurrentChar == '=';
    Advance(); // whatever stands there
    SkipWhitespace();
    return IsEquals;
}

bool TXMLReader::ParseAttValue(TXMLTextCollector& Value)
{
    const unsigned char Quote = CurrentChar;
    if (Quote != '"' && Quote != '\'')
        return false;
    // The value's ordinary characters: all but its quote, "<" and "&".
    static const TCharSet InDoubleQuotes = ~MakeCharSet("\"<&");
    static const TCharSet InApostrophes = ~MakeCharSet("'<&");
    Advance();
    for (;;) {
        TakeRun(Quote == '"' ? InDoubleQuotes : InApostrophes, Value, TRunStep::Advance);
        if (CurrentChar == Quote)
            break;
        if (CurrentChar == '<')
            RaiseError(TXMLErrorKind::LessThanInValue);
        Value.Append(ParseReference()); // "&"
    }
    Advance();
    return true;
}

// The element's text is gathered over the whole content and stored once, so
// that in the common case (one run of text, or white space around the child
// elements) it is a view of the input and nothing is copied.
void TXMLReader::ParseContent(TXMLNode& Element)
{
    TOpenContent Content{&Element, {}};
    Content.Text.AppendShared(Element.Value.data(), Element.Value.size());
    {
        const TScopedValue<TOpenContent*> Open(OpenContent, &Content);
        for (;;) {
            if (ParseCDATA(Element) || ParsePI(Element) || ParseComment() || ParseElement(Element) ||
                ParseCharData(Element))
                continue;
            if (CurrentChar != '&')
                break; // an end tag, a "<" that begins nothing known, or the end of the text
            TXMLTextCollector Reference;
            Reference.Append(ParseReference());
            Content.Add(Reference);
        }
    }
    Element.Value = Content.Text.Keep(Store());
}

bool TXMLReader::ParseCharData(TXMLNode& Element)
{
    static const TCharSet CharDataChars = ~MakeCharSet(std::string_view("\0&<", 3));
    TXMLTextCollector Run;
    TakeRun(CharDataChars, Run, TRunStep::NextChar);
    if (Run.View().find("]]>") != std::string_view::npos)
        RaiseError(TXMLErrorKind::CDATAEndInText);
    if (Run.empty())
        return false;
    AppendText(Element, Run);
    return true;
}

bool TXMLReader::ParseETag(TXMLNode& Element)
{
    if (!MatchText("</"))
        return false;
    TXMLText Name;
    if (!ReadName(Name))
        return false;
    if (!(Name == Element.Name)) // shown at the "</"
        RaiseError(TXMLErrorKind::EndTagMismatch, Name, Element.Name, OffsetOf(Name.data()) - 2);
    SkipWhitespace();
    if (CurrentChar != '>')
        RaiseError(TXMLErrorKind::EndTagNotClosed);
    NextChar(); // an end tag may end the text
    return true;
}

} // namespace mkskills
