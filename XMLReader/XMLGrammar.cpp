// The reader's entry point: runs the grammar over the cursor that fits the
// source, the string reader's own text read directly, any other source
// through its operations.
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

TXMLNodePtr TXMLReader::ParseDocument()
{
    return WithParser(*this, [](auto& Parser) { return Parser.ParseDocument(); });
}

void TXMLReader::Advance()
{
    WithParser(*this, [](auto& Parser) { Parser.Advance(); });
}

void TXMLReader::RaiseError(TXMLErrorKind Kind)
{
    WithParser(*this, [Kind](auto& Parser) { Parser.RaiseError(Kind); });
    throw; // not reached: the parser raises
}

} // namespace mkskills
