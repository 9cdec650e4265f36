// The character sets and the scanning primitives every production is built on.
#include "XMLReader/XMLError.h"
#include "XMLReader/XMLReader.h"

namespace mkskills {

namespace {

TCharSet BuildNameChars()
{
    TCharSet Set;
    for (unsigned char C = 'A'; C <= 'Z'; ++C)
        Set.set(C);
    for (unsigned char C = 'a'; C <= 'z'; ++C)
        Set.set(C);
    for (unsigned char C = '0'; C <= '9'; ++C)
        Set.set(C);
    Set.set(183);
    return Set | MakeCharSet("-.:_");
}

} // namespace

const TCharSet WhitespaceChars = MakeCharSet("\t\n\r ");
const TCharSet NameStartChars =
    MakeCharSet(":ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
const TCharSet NameChars = BuildNameChars();

void TXMLReader::Advance()
{
    if (AtEnd())
        RaiseError(TXMLErrorKind::UnexpectedEnd);
    NextChar();
}

void TXMLReader::RaiseError(TXMLErrorKind Kind, std::string_view Name, std::string_view Other, std::int64_t At)
{
    EXMLError Error(Kind, Name, Other);
    Error.Location = MKSKILLS_RETURN_ADDRESS(); // the production that refused the text
    Error.Offset = At >= 0 ? At : SourceOffset();
    Error.Opened = OpenConstruct;
    Error.UnclosedComment = UnclosedComment;
    throw Error;
}

std::int64_t TXMLReader::OffsetBefore(std::int64_t Count)
{
    const std::int64_t Offset = SourceOffset();
    return Offset >= Count ? Offset - Count : -1;
}

void TXMLReader::Notice(TXMLNotice::TKind Kind, std::int64_t Offset, std::int32_t Value)
{
    if (Notices != nullptr)
        Notices->push_back({Kind, Offset, Value});
}

// Consumes Literal when the text continues with it. The match is reported early
// once the text's last character has become current: the rest of the literal
// is then not compared.
bool TXMLReader::MatchText(std::string_view Literal)
{
    if (Literal.empty())
        return false;
    // A literal whose first character differs is given back at once whatever the
    // source, so most tries in the content loop cost one comparison.
    if (static_cast<unsigned char>(Literal[0]) != CurrentChar)
        return false;
    return MatchLiteral(Literal);
}

bool TXMLReader::MatchLiteral(std::string_view Literal)
{
    TSavedState Saved(*this);
    bool Matched = false;
    for (std::size_t K = 0;; ++K) {
        Matched = static_cast<unsigned char>(Literal[K]) == CurrentChar;
        NextChar();
        if (!Matched || AtEnd() || K + 1 == Literal.size())
            break;
    }
    if (!Matched)
        Saved.Restore();
    return Matched;
}

bool TXMLReader::TakeRun(const TCharSet& Chars, TXMLTextCollector& Out, TRunStep Step)
{
    while (InSet(Chars, CurrentChar)) {
        Out.Append(static_cast<char>(CurrentChar));
        if (Step == TRunStep::Advance) {
            Advance();
        } else {
            if (Step == TRunStep::KeepLast && AtEnd())
                return true;
            NextChar();
        }
    }
    return false;
}

void TXMLReader::TakeCurrentChar(TXMLTextCollector& Out)
{
    Out.Append(static_cast<char>(CurrentChar));
}

bool TXMLReader::SkipWhitespace()
{
    bool Skipped = false;
    while (InSet(WhitespaceChars, CurrentChar)) {
        Skipped = true;
        NextChar();
        if (AtEnd())
            break;
    }
    return Skipped;
}

// Leaves Name untouched when no name starts here. A name's characters are
// consumed with Advance, so a name may not run to the end of the text.
bool TXMLReader::ReadName(TXMLText& Name)
{
    if (!InSet(NameStartChars, CurrentChar))
        return false;
    TXMLTextCollector Collected;
    TakeRun(NameChars, Collected, TRunStep::Advance);
    Name = Collected.Keep(Store());
    return true;
}

// The characters before the terminator's last one are taken as runs: only that
// character can complete the terminator.
TXMLTextCollector TXMLReader::ScanToTerminator(std::string_view Terminator)
{
    // Both terminators the grammar uses end in ">": that set is made once.
    static const TCharSet BeforeGreater = ~MakeCharSet(">");
    const std::string_view Last = Terminator.substr(Terminator.size() - 1);
    const TCharSet Run = Last == ">" ? BeforeGreater : ~MakeCharSet(Last);
    TXMLTextCollector Collected;
    for (;;) {
        if (TakeRun(Run, Collected, TRunStep::KeepLast))
            break; // the text's last character stays current
        TakeCurrentChar(Collected); // the terminator's last character
        const bool Found = Collected.View().ends_with(Terminator);
        if (AtEnd())
            break;
        NextChar();
        if (Found)
            break;
    }
    return Collected;
}

TXMLDocumentStore& TXMLReader::Store()
{
    if (CurrentStore == nullptr) {
        OwnStore = std::make_unique<TXMLDocumentStore>(SharedText());
        CurrentStore = OwnStore.get();
    }
    return *CurrentStore;
}

TXMLNodePtr TXMLReader::NewNode(TXMLNodeType Type)
{
    TXMLNodePtr Node(Store().NewNode());
    Node->NodeType = Type;
    return Node;
}

} // namespace mkskills
