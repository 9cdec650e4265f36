// The document, the prolog and Misc loops, elements, attributes, content,
// character data and end tags.
#include "Strlib/Exception.h"
#include "XMLReader/XMLMessages.h"
#include "XMLReader/XMLReader.h"

namespace mkskills {

namespace {

// Sets a variable for the length of a scope, however the scope is left.
template <typename T>
class TScopedValue {
public:
    TScopedValue(T& Variable, T Value) : Variable(Variable), Outer(Variable) { Variable = Value; }
    ~TScopedValue() { Variable = Outer; }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& Variable;
    T Outer;
};

} // namespace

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
        RaiseError(XMLMessage::MissingElement);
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
        RaiseError(XMLMessage::NestedTooDeeply);

    // The element joins its parent at once; on any error below it is taken out
    // and destroyed with everything appended to it.
    TXMLNodePtr Owned = NewNode(ntElement);
    TXMLNode* Element = Owned.get();
    Parent.AddChild(std::move(Owned));
    Element->Name = Name;
    try {
        const TScopedValue<int> Depth(ElementDepth, ElementDepth + 1);
        ParseElementRest(*Element);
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
            RaiseError(XMLMessage::TagNotTerminated);
        NextChar(); // an empty-element tag may end the text
    } else if (CurrentChar == '>') {
        Advance();
        ParseContent(Element);
        Element.Value = Store().View(TrimSetView(Element.Value, WhitespaceChars));
        if (!ParseETag(Element))
            RaiseError(XMLMessage::NoEndingTag.With(Element.Name));
    } else {
        RaiseError(XMLMessage::TagNotTerminated);
    }
}

bool TXMLReader::ParseAttribute(TXMLNode& Element)
{
    TXMLText Name;
    if (!ReadName(Name))
        return false;
    if (!ParseEq())
        RaiseError(XMLMessage::EqualsMissing);
    TXMLTextCollector Value;
    if (!ParseAttValue(Value))
        RaiseError(XMLMessage::AttributeWithoutValue.With(Name));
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
            RaiseError(XMLMessage::LessThanInValue);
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
        RaiseError(XMLMessage::CDATAEndInText);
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
    if (!(Name == Element.Name))
        RaiseError(XMLMessage::EndTagMismatch(Name, Element.Name));
    SkipWhitespace();
    if (CurrentChar != '>')
        RaiseError(XMLMessage::EndTagNotClosed);
    NextChar(); // an end tag may end the text
    return true;
}

} // namespace mkskills
