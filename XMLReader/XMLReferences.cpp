// CDATA sections and entity and character references.
#include "XMLReader/XMLError.h"
#include "XMLReader/XMLReader.h"
#include "XMLReader/XMLScopedValue.h"

namespace mkskills {

namespace {

// The character of one of the five predefined entities, compared exactly.
bool TryEntityChar(std::string_view Name, char& Char)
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
bool TryCharCode(std::string_view Reference, std::int32_t& Number)
{
    if (Reference.starts_with("#x")) {
        std::string Hexadecimal = "$";
        Hexadecimal.append(Reference.substr(2));
        return TryTextToInteger(Hexadecimal, Number);
    }
    return TryTextToInteger(std::string_view(Reference).substr(1), Number);
}

} // namespace

// The section's text joins the element's Value verbatim. Its characters are
// consumed with Advance, so at least one character must follow the "]]>".
bool TXMLReader::ParseCDATA(TXMLNode& Node)
{
    if (!MatchText("<![CDATA["))
        return false;
    const TScopedValue<TXMLPlace> Open(OpenConstruct, {TXMLConstruct::CDATA, OffsetBefore(9)});
    // Only a ">" can complete the "]]>", so the characters up to it are one run.
    static const TCharSet BeforeGreater = ~MakeCharSet(">");
    TXMLTextCollector Collected;
    do {
        TakeRun(BeforeGreater, Collected, TRunStep::Advance);
        TakeCurrentChar(Collected); // ">"
        Advance();
    } while (!Collected.View().ends_with("]]>"));
    Collected.DropLast(3);
    AppendText(Node, Collected);
    return true;
}

// Called with "&" current. The reference text runs to the next ";", whatever
// stands between; the result is one 8-bit character.
char TXMLReader::ParseReference()
{
    const TXMLPlace Start{TXMLConstruct::Reference, SourceOffset()};
    const TScopedValue<TXMLPlace> Open(OpenConstruct, Start);
    Advance();
    static const TCharSet BeforeSemicolon = ~MakeCharSet(";");
    TXMLTextCollector Collected;
    TakeRun(BeforeSemicolon, Collected, TRunStep::Advance);
    const std::string_view Reference = Collected.View();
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

} // namespace mkskills
