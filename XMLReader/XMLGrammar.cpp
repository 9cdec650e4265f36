// The reader's operations: each runs the grammar's production of the same name
// over the cursor that fits the source, the string reader's own text read
// directly, any other source through its operations.
#include "XMLReader/XMLParser.h"

#include <typeinfo>

namespace mkskills {

namespace {

template <typename TWork>
decltype(auto) WithParser(TXMLReader& Reader, TWork&& Work)
{
    // Only the string reader itself: a source derived from it may read otherwise.
    if (typeid(Reader) == typeid(TXMLStringReader)) {
        TStringReaderCursor Place(static_cast<TXMLStringReader&>(Reader));
        TXMLParser<TStringCursor> Parser(Reader, Place.Cursor);
        return Work(Parser);
    }
    TSourceCursor Cursor(Reader);
    TXMLParser<TSourceCursor> Parser(Reader, Cursor);
    return Work(Parser);
}

} // namespace

#define MKSKILLS_PRODUCTION(Call) WithParser(*this, [&](auto& Parser) { return Parser.Call; })

void TXMLReader::Advance() { MKSKILLS_PRODUCTION(Advance()); }
bool TXMLReader::MatchText(std::string_view Literal) { return MKSKILLS_PRODUCTION(MatchText(Literal)); }
bool TXMLReader::SkipWhitespace() { return MKSKILLS_PRODUCTION(SkipWhitespace()); }
bool TXMLReader::ReadName(TXMLText& Name) { return MKSKILLS_PRODUCTION(ReadName(Name)); }

void TXMLReader::RaiseError(TXMLErrorKind Kind, std::string_view Name, std::string_view Other, std::int64_t At)
{
    MKSKILLS_PRODUCTION(RaiseError(Kind, Name, Other, At));
    throw; // not reached: the production raises
}

TXMLNodePtr TXMLReader::ParseDocument() { return MKSKILLS_PRODUCTION(ParseDocument()); }
bool TXMLReader::ParseProlog(TXMLNode& Document) { return MKSKILLS_PRODUCTION(ParseProlog(Document)); }
bool TXMLReader::ParseMisc(TXMLNode& Node) { return MKSKILLS_PRODUCTION(ParseMisc(Node)); }
bool TXMLReader::ParseElement(TXMLNode& Parent) { return MKSKILLS_PRODUCTION(ParseElement(Parent)); }
bool TXMLReader::ParseAttribute(TXMLNode& Element) { return MKSKILLS_PRODUCTION(ParseAttribute(Element)); }
bool TXMLReader::ParseEq() { return MKSKILLS_PRODUCTION(ParseEq()); }
bool TXMLReader::ParseAttValue(TXMLTextCollector& Value) { return MKSKILLS_PRODUCTION(ParseAttValue(Value)); }
void TXMLReader::ParseContent(TXMLNode& Element) { MKSKILLS_PRODUCTION(ParseContent(Element)); }
bool TXMLReader::ParseCharData(TXMLNode& Element) { return MKSKILLS_PRODUCTION(ParseCharData(Element)); }
bool TXMLReader::ParseETag(TXMLNode& Element) { return MKSKILLS_PRODUCTION(ParseETag(Element)); }
void TXMLReader::ParseXMLDecl(TXMLNode& Document) { MKSKILLS_PRODUCTION(ParseXMLDecl(Document)); }
void TXMLReader::ParseDocTypeDecl() { MKSKILLS_PRODUCTION(ParseDocTypeDecl()); }
bool TXMLReader::ParseComment() { return MKSKILLS_PRODUCTION(ParseComment()); }
bool TXMLReader::ParsePI(TXMLNode& Node) { return MKSKILLS_PRODUCTION(ParsePI(Node)); }
bool TXMLReader::ParseCDATA(TXMLNode& Node) { return MKSKILLS_PRODUCTION(ParseCDATA(Node)); }
char TXMLReader::ParseReference() { return MKSKILLS_PRODUCTION(ParseReference()); }

#undef MKSKILLS_PRODUCTION

} // namespace mkskills
