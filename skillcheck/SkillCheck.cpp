#include "skillcheck/SkillCheck.h"

#include "app/SkillFileWriter.h"
#include "app/SkillList.h"
#include "skillcheck/NameTable.h"
#include "skillcheck/Utf8.h"
#include "Host/Host.h"
#include "Host/LoadFile.h"
#include "XMLReader/XMLReader.h"
#include "Strlib/Hex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <tuple>

namespace mkskills {

namespace {

const TDiagnosticKind KindTable[] = {
    {"syntax", TSeverity::Error, "mkskills' reader refuses the text"},
    {"useable-not-integer", TSeverity::Error, "a skill's useable value is not integer text"},
    {"data-too-large", TSeverity::Error, "the names add up to more than skills.mul can hold"},
    {"cannot-read", TSeverity::Error, "the file cannot be opened or read"},
    {"out-of-memory", TSeverity::Error, "the file is too large to check in the memory there is"},
    {"cannot-write", TSeverity::Error, "--fix cannot write the mended file"},
    {"useable-range", TSeverity::Warning, "a useable value outside 0..255: another byte is stored"},
    {"unknown-field", TSeverity::Warning, "a skill's attribute or element other than name and useable"},
    {"duplicate-field", TSeverity::Warning, "a field given twice: only the first is read"},
    {"duplicate-name", TSeverity::Warning, "a name an earlier skill already has"},
    {"unnamed-skill", TSeverity::Warning, "a skill with content but no name"},
    {"wrapped-skills", TSeverity::Warning, "elements inside a skill that look like skills: they are not read"},
    {"unread-text", TSeverity::Warning, "text that mkskills does not read"},
    {"wide-char-reference", TSeverity::Warning, "a character reference above 255: one byte is stored"},
    {"name-whitespace", TSeverity::Warning, "white space at either end of a name attribute, which is kept"},
    {"name-control-char", TSeverity::Warning, "a name holding a control character"},
    {"unclosed-comment", TSeverity::Warning, "a comment that runs to the end of the file"},
    {"instruction-as-field", TSeverity::Warning, "a processing instruction in a skill named name or useable: it is read as that field"},
    {"not-utf8", TSeverity::Warning, "bytes that are not UTF-8 in a file that is UTF-8 by its declaration or by default"},
    {"byte-reference", TSeverity::Warning, "a character reference from 128 to 255 in a UTF-8 file: its one byte is stored, not its UTF-8"},
    {"bad-directive", TSeverity::Warning, "a skillcheck comment directive that names no warning, or is not one"},
};
// One row for each TKind, in its order.
static_assert(std::size(KindTable) == static_cast<std::size_t>(TKind::BadDirective) + 1);
const std::vector<TDiagnosticKind> Kinds(std::begin(KindTable), std::end(KindTable));

// A value as a message quotes it: cut to a readable length, between
// characters (not inside a UTF-8 sequence).
std::string Shown(std::string_view Text)
{
    constexpr std::size_t Most = 40;
    if (Text.size() <= Most)
        return std::string(Text);
    std::size_t Cut = Most;
    for (int Back = 0; Back < 3 && (static_cast<unsigned char>(Text[Cut]) & 0xC0) == 0x80; ++Back)
        --Cut;
    if ((static_cast<unsigned char>(Text[Cut]) & 0xC0) == 0x80)
        Cut = Most; // no character begins near: not UTF-8 there anyway
    return std::string(Text.substr(0, Cut)).append("...");
}

std::string Hex2(unsigned Byte)
{
    return {HexDigit(Byte >> 4), HexDigit(Byte)};
}

// A skill as the messages name it, a phrase that they take as an argument.
std::string SkillTitle(std::int64_t Index, std::string_view Name)
{
    if (Name.empty())
        return FormatMessage({TMessageId::Skill, {std::to_string(Index)}});
    return FormatMessage({TMessageId::NamedSkill, {std::to_string(Index), Shown(Name)}});
}

// The number of single-byte edits (with swaps of neighbours) from A to B.
// Only short names are compared (a field name, an end tag against its start
// tag): longer ones count as far apart, without a table for them.
constexpr std::size_t MostCompared = 40;

std::size_t EditDistance(std::string_view A, std::string_view B)
{
    if (A.size() > MostCompared || B.size() > MostCompared)
        return std::max(A.size(), B.size());
    std::array<std::array<std::size_t, MostCompared + 1>, MostCompared + 1> D;
    for (std::size_t I = 0; I <= A.size(); ++I)
        D[I][0] = I;
    for (std::size_t J = 0; J <= B.size(); ++J)
        D[0][J] = J;
    for (std::size_t I = 1; I <= A.size(); ++I)
        for (std::size_t J = 1; J <= B.size(); ++J) {
            const std::size_t Cost = A[I - 1] == B[J - 1] ? 0 : 1;
            D[I][J] = std::min({D[I - 1][J] + 1, D[I][J - 1] + 1, D[I - 1][J - 1] + Cost});
            if (I > 1 && J > 1 && A[I - 1] == B[J - 2] && A[I - 2] == B[J - 1])
                D[I][J] = std::min(D[I][J], D[I - 2][J - 2] + 1);
        }
    return D[A.size()][B.size()];
}

std::string Lower(std::string_view Text)
{
    std::string Result(Text);
    for (char& C : Result)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return Result;
}

// The field a misspelt name was probably meant to be, or empty.
std::string_view NearField(std::string_view Name)
{
    if (Name.size() > 12)
        return {};
    const std::string Folded = Lower(Name);
    for (const std::string_view Field : {"name", "useable"})
        if (EditDistance(Folded, Field) <= (Field.size() > 4 ? 2u : 1u))
            return Field;
    return {};
}

// Why a value that looks like a number is refused, when white space is the
// reason: only spaces may stand before it, nothing after it.
std::string WhiteSpaceHint(std::string_view Value)
{
    const std::size_t First = Value.find_first_not_of(' ');
    if (First != std::string_view::npos && InSet(WhitespaceChars, static_cast<unsigned char>(Value[First])))
        return FormatMessage({TMessageId::NoTabBefore, {}});
    if (!Value.empty() && InSet(WhitespaceChars, static_cast<unsigned char>(Value.back())))
        return FormatMessage({TMessageId::NoSpaceAfter, {}});
    return {};
}

// "</", or "<" and a name that white space, "/" or ">" ends.
bool LooksLikeTag(std::string_view Text)
{
    if (Text.starts_with("</"))
        return true;
    std::size_t End = 1;
    while (End < Text.size() && InSet(NameChars, static_cast<unsigned char>(Text[End])))
        ++End;
    return End > 1 && (End == Text.size() || Text[End] == '/' || Text[End] == '>' ||
                       InSet(WhitespaceChars, static_cast<unsigned char>(Text[End])));
}

bool IsIntegerText(const TXMLNode& Node)
{
    try {
        (void)Node.AsInteger();
        return true;
    } catch (const EXMLError&) {
        return false;
    }
}

// Integer text but for its size, as mkskills reads it: after spaces, hex
// digits after "$", "x" or "0x", or a sign and decimal digits; up to a NUL.
bool IsWholeNumber(std::string_view Value)
{
    Value = Value.substr(0, Value.find('\0'));
    Value.remove_prefix(std::min(Value.find_first_not_of(' '), Value.size()));
    const auto All = [&](auto Digit) { return !Value.empty() && std::all_of(Value.begin(), Value.end(), Digit); };
    const auto Hex = [](char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); };
    if (Value.starts_with("0x") || Value.starts_with("0X")) {
        Value.remove_prefix(2);
        return All(Hex);
    }
    if (!Value.empty() && (Value.front() == '$' || Value.front() == 'x' || Value.front() == 'X')) {
        Value.remove_prefix(1);
        return All(Hex);
    }
    if (!Value.empty() && (Value.front() == '-' || Value.front() == '+'))
        Value.remove_prefix(1);
    return All([](char C) { return C >= '0' && C <= '9'; });
}

bool IsField(std::string_view Name)
{
    return Name == "name" || Name == "useable";
}

// Past the markup that begins at At ("<!--", "<?", "<![CDATA[", or a tag and
// all it holds); the text was read whole, so each closes, or runs to the end.
std::size_t SkipTo(std::string_view Text, std::size_t At, std::string_view End)
{
    const std::size_t Found = Text.find(End, At);
    return Found == std::string_view::npos ? Text.size() : Found + End.size();
}

std::size_t SkipTag(std::string_view Text, std::size_t At)
{
    char Quote = 0;
    for (; At < Text.size(); ++At) {
        const char C = Text[At];
        if (Quote != 0) {
            if (C == Quote)
                Quote = 0;
        } else if (C == '"' || C == '\'') {
            Quote = C;
        } else if (C == '>') {
            return At + 1;
        }
    }
    return At;
}

// Walks the content of the element whose start tag begins at Start: where
// each run of its own text begins to be more than white space (the runs
// between its child elements, comments and instructions, each a place to
// edit) goes to Runs, when given. Gives the offset of its end tag's "<", or
// -1 for an empty-element tag or one that is not closed. The text was read
// whole, so every construct in it closes.
std::int64_t ScanElement(std::string_view Text, std::int64_t Start, std::vector<std::int64_t>* Runs)
{
    if (Start < 0 || Start >= static_cast<std::int64_t>(Text.size()))
        return -1;
    std::size_t At = SkipTag(Text, static_cast<std::size_t>(Start));
    if (At >= 2 && Text[At - 1] == '>' && Text[At - 2] == '/')
        return -1; // an empty-element tag
    int Depth = 0;      // child elements open at At
    bool InRun = false; // a run of the element's own text has begun to count
    const auto Begin = [&](std::size_t Here) {
        if (Depth == 0 && !InRun && Runs != nullptr)
            Runs->push_back(static_cast<std::int64_t>(Here));
        InRun = true;
    };
    while (At < Text.size()) {
        const std::string_view Rest = Text.substr(At);
        if (Rest.starts_with("<!--")) {
            At = SkipTo(Text, At, "-->");
            InRun = false;
        } else if (Rest.starts_with("<![CDATA[")) {
            const std::size_t End = SkipTo(Text, At, "]]>");
            if (End > At + 12) // a CDATA section is text
                Begin(At);
            At = End;
        } else if (Rest.starts_with("<?")) {
            At = SkipTo(Text, At, "?>");
            InRun = false;
        } else if (Rest.starts_with("</")) {
            if (Depth-- == 0)
                return static_cast<std::int64_t>(At);
            At = SkipTag(Text, At);
            InRun = false;
        } else if (Rest.starts_with("<")) {
            const std::size_t End = SkipTag(Text, At);
            if (End < 2 || Text[End - 1] != '>' || Text[End - 2] != '/')
                ++Depth;
            At = End;
            InRun = false;
        } else {
            if (!InSet(WhitespaceChars, static_cast<unsigned char>(Rest[0])))
                Begin(At);
            ++At;
        }
    }
    return -1;
}

// The comments of a text the reader took: where each begins and ends, found
// outside tags (a value may hold "<!--") and CDATA sections.
std::vector<std::pair<std::size_t, std::size_t>> Comments(std::string_view Text)
{
    std::vector<std::pair<std::size_t, std::size_t>> Found;
    for (std::size_t At = Text.find('<'); At < Text.size(); At = Text.find('<', At)) {
        const std::string_view Rest = Text.substr(At);
        if (Rest.starts_with("<!--")) {
            Found.emplace_back(At, SkipTo(Text, At, "-->"));
            At = Found.back().second;
        } else if (Rest.starts_with("<![CDATA[")) {
            At = SkipTo(Text, At, "]]>");
        } else if (Rest.starts_with("<?")) {
            At = SkipTo(Text, At, "?>");
        } else {
            At = SkipTag(Text, At + 1);
        }
    }
    return Found;
}

// The element whose start tag follows At, past white space, comments and
// instructions: from its "<" to past its end tag. None (-1) when the content
// At stands in ends first.
std::pair<std::int64_t, std::int64_t> ElementAfter(std::string_view Text, std::size_t At)
{
    for (At = Text.find('<', At); At != std::string_view::npos; At = Text.find('<', At)) {
        const std::string_view Rest = Text.substr(At);
        if (Rest.starts_with("<!--")) {
            At = SkipTo(Text, At, "-->");
        } else if (Rest.starts_with("<?")) {
            At = SkipTo(Text, At, "?>");
        } else if (Rest.size() > 1 && InSet(NameStartChars, static_cast<unsigned char>(Rest[1]))) {
            const auto Start = static_cast<std::int64_t>(At);
            const std::int64_t EndTag = ScanElement(Text, Start, nullptr);
            return {Start, static_cast<std::int64_t>(SkipTag(Text, static_cast<std::size_t>(EndTag >= 0 ? EndTag : Start)))};
        } else {
            break;
        }
    }
    return {-1, -1};
}

std::string_view Trimmed(std::string_view Text)
{
    while (!Text.empty() && InSet(WhitespaceChars, static_cast<unsigned char>(Text.front())))
        Text.remove_prefix(1);
    while (!Text.empty() && InSet(WhitespaceChars, static_cast<unsigned char>(Text.back())))
        Text.remove_suffix(1);
    return Text;
}

const TDiagnosticKind* KindNamed(std::string_view Name)
{
    for (const TDiagnosticKind& Kind : Kinds)
        if (Kind.Name == Name)
            return &Kind;
    return nullptr;
}

// Everything below works on one parsed text.
class TChecker {
public:
    TChecker(TFileCheck& Check, TDiagnosticSink& Sink, std::int64_t MaxDataSize)
        : Check(Check), Sink(Sink), Records(TCountOnly{}, MaxDataSize)
    {
    }
    void Run();

private:
    // The diagnostics come out in text order, and at one place in the order
    // they are found in: the root's text, the skills, what follows the root,
    // the reader's notices. Each is held until nothing found later can come
    // before it: the checks of a skill find nothing before its start tag.
    enum TFinding { RootText, SkillFinding, AfterRoot, NoticeFinding };
    struct THeld {
        TFinding Finding;
        std::uint64_t Found; // the how-manieth diagnostic found
        TDiagnostic Diagnostic;
    };

    void Add(TKind Kind, std::int64_t Offset, TMessage Message, std::vector<TDiagnosticNote> Notes = {},
             std::vector<TFixIt> Fixes = {})
    {
        Held.push_back({Finding, Found++, {Kind, Offset, std::move(Message), std::move(Notes), std::move(Fixes), 0}});
    }
    // The same, for a warning.
    void Warn(TKind Kind, std::int64_t Offset, TMessage Message, std::vector<TDiagnosticNote> Notes = {})
    {
        Add(Kind, Offset, std::move(Message), std::move(Notes));
    }
    // Gives out every diagnostic before Offset, in order.
    void GiveOut(std::int64_t Before);

    struct TRefusal {
        std::int64_t Main;
        std::vector<TDiagnosticNote> Notes;
        std::vector<TFixIt> Fixes;
    };
    void ReportRefusal(const EXMLError& Error);
    std::vector<TDiagnosticNote> RefusalNotes(const EXMLError& Error) const;
    void PlaceRefusal(const EXMLError& Error, TRefusal& Refusal) const;
    std::vector<TFixIt> RefusalFixes(const EXMLError& Error) const;
    std::string_view UnquotedValue(const EXMLError& Error) const;
    void EncodingNotes(std::vector<TDiagnosticNote>& Notes) const;
    void CheckSkills(const TXMLNode& SkillList);
    void CheckSkill(const TXMLNode& Skill, TNameTable::TSkillPlace Place, const TSkillValues& Values);
    void CheckFields(const TXMLNode& Skill, std::int64_t Index, std::string_view Name);
    void CheckName(const TXMLNode& Skill, std::string_view Name);
    void CheckNameUnique(const TXMLNode& Skill, TNameTable::TSkillPlace Place, std::string_view Name);
    void CheckAfterRoot();
    std::vector<std::int64_t> TextRuns(const TXMLNode& Element) const;
    void ReadDirectives(std::int64_t Root);
    void CheckEncoding();
    bool Silenced(const TDiagnostic& D) const;
    void CheckNotice(const TXMLNotice& Notice);

    // Where a node stands: an element at its "<", an attribute at its name.
    std::int64_t OffsetOfNode(const TXMLNode& Node) const
    {
        const std::int64_t Name = Reader->OffsetOf(Node.Name.data());
        if (Name < 0)
            return -1;
        switch (Node.NodeType) {
        case ntElement:
            return Name - 1; // its "<"
        case ntProcessingInstruction:
            return Name - 2; // its "<?"
        default:
            return Name;
        }
    }
    // Where a node's value stands when it is a view of the text, else the node.
    std::int64_t OffsetOfValue(const TXMLNode& Node) const
    {
        const std::int64_t Value = Node.Value.empty() ? -1 : Reader->OffsetOf(Node.Value.data());
        return Value >= 0 ? Value : OffsetOfNode(Node);
    }
    std::string_view TextAt(std::int64_t Offset) const
    {
        return Offset < 0 || Offset > static_cast<std::int64_t>(Check.Text.size())
                   ? std::string_view()
                   : std::string_view(Check.Text).substr(static_cast<std::size_t>(Offset));
    }

    TFileCheck& Check;
    TDiagnosticSink& Sink;
    TSkillFileWriter Records;
    TXMLStringReader* Reader = nullptr;
    std::vector<TXMLNotice> Notices; // by offset
    std::size_t NoticesGiven = 0;
    struct TByteReference {
        std::int64_t Offset; // its "&"
        std::int64_t Length;
        unsigned Value;
    };
    std::vector<TByteReference> ByteReferences; // by offset
    std::size_t ByteReferencesGiven = 0;
    std::vector<std::int64_t> RootRuns; // the runs of text in the root element, by offset
    std::size_t RootRunsGiven = 0;
    std::vector<THeld> Held;
    TFinding Finding = RootText;
    std::uint64_t Found = 0;
    std::int64_t StoppedAt = -1; // where the reader stopped after the root element
    bool Failed = false;         // mkskills would stop at an earlier skill
    std::optional<TNameTable> Names; // the skills that repeat an earlier name
    // The warnings a comment directive silences from From to before To.
    struct TDirective {
        std::int64_t From, To;
        std::vector<std::string> Names;
    };
    std::vector<TDirective> Directives;
};

void TChecker::Run()
{
    TXMLStringReader StringReader(Check.Source); // the diagnostics keep the text, so the reader shares it
    Reader = &StringReader;
    Reader->Notices = &Notices;
    TXMLNodePtr Document;
    try {
        Document = Reader->ParseDocument();
    } catch (const EXMLError& Error) {
        ReportRefusal(Error); // the file's one diagnostic: no notices
        Notices.clear();
        GiveOut(std::numeric_limits<std::int64_t>::max());
        return;
    }
    StoppedAt = Reader->SourceOffset();
    ReadDirectives(OffsetOfNode(FindSkillList(*Document)));
    CheckEncoding();
    std::stable_sort(Notices.begin(), Notices.end(),
                     [](const TXMLNotice& A, const TXMLNotice& B) { return A.Offset < B.Offset; });
    Check.Outcome.CreatesFiles = true;
    Check.Outcome.Completes = true;
    CheckSkills(FindSkillList(*Document));
    Finding = AfterRoot;
    CheckAfterRoot();
    // mkskills' own error is the first error in text order, as it stops at the
    // first failing skill.
    GiveOut(std::numeric_limits<std::int64_t>::max());
}

void TChecker::GiveOut(std::int64_t Before)
{
    const TFinding Was = Finding;
    Finding = RootText;
    for (; RootRunsGiven < RootRuns.size() && RootRuns[RootRunsGiven] < Before; ++RootRunsGiven)
        Warn(TKind::UnreadText, RootRuns[RootRunsGiven], {TMessageId::RootTextUnread, {}});
    Finding = NoticeFinding;
    for (; NoticesGiven < Notices.size() && Notices[NoticesGiven].Offset < Before; ++NoticesGiven)
        CheckNotice(Notices[NoticesGiven]);
    for (; ByteReferencesGiven < ByteReferences.size() && ByteReferences[ByteReferencesGiven].Offset < Before;
         ++ByteReferencesGiven) {
        const TByteReference& Reference = ByteReferences[ByteReferencesGiven];
        std::string Character;
        AppendUtf8(Character, Reference.Value);
        const std::string_view Written =
            Check.Text.substr(static_cast<std::size_t>(Reference.Offset), static_cast<std::size_t>(Reference.Length));
        Warn(TKind::ByteReference, Reference.Offset,
             {TMessageId::ByteReference, {Shown(Written), Hex2(Reference.Value), std::move(Character)}});
    }
    Finding = Was;
    const auto Order = [](const THeld& A, const THeld& B) {
        const TDiagnostic& X = A.Diagnostic;
        const TDiagnostic& Y = B.Diagnostic;
        if (X.Offset != Y.Offset)
            return X.Offset < Y.Offset;
        return A.Finding != B.Finding ? A.Finding < B.Finding : A.Found < B.Found;
    };
    std::sort(Held.begin(), Held.end(), Order);
    std::size_t Given = 0;
    for (; Given < Held.size() && Held[Given].Diagnostic.Offset < Before; ++Given) {
        const TDiagnostic& D = Held[Given].Diagnostic;
        if (Silenced(D))
            continue;
        ++(D.Severity() == TSeverity::Error ? Check.Errors : Check.Warnings);
        Sink.Add(Check, D);
    }
    Held.erase(Held.begin(), Held.begin() + static_cast<std::ptrdiff_t>(Given));
}

void TChecker::ReportRefusal(const EXMLError& Error)
{
    std::int64_t Offset = Error.Offset;
    // A reference is shown at its "&", and "]]>" where it stands.
    if ((Error.Kind == TXMLErrorKind::UnknownReference || Error.Kind == TXMLErrorKind::InvalidReference) &&
        Error.Opened.Construct == TXMLConstruct::Reference && Error.Opened.Known())
        Offset = Error.Opened.Offset;
    if (Error.Kind == TXMLErrorKind::CDATAEndInText) {
        const std::size_t At = std::string_view(Check.Text).substr(0, static_cast<std::size_t>(std::max<std::int64_t>(Offset, 0))).rfind("]]>");
        if (At != std::string_view::npos)
            Offset = static_cast<std::int64_t>(At);
    }
    std::string Message = Error.Message();
    if (!Message.empty() && Message.back() == '.')
        Message.pop_back(); // the template ends it with its full stop, as mkskills reports it
    // The error stands where the user has to edit; where mkskills stops
    // elsewhere, that is a note.
    TRefusal Refusal{Offset, RefusalNotes(Error), RefusalFixes(Error)};
    PlaceRefusal(Error, Refusal);
    if (Refusal.Main != Offset)
        Refusal.Notes.insert(Refusal.Notes.begin(), {Offset, {TMessageId::StopsHere, {}}});
    Add(TKind::Syntax, Refusal.Main, {TMessageId::ReaderRefusal, {std::move(Message)}}, std::move(Refusal.Notes),
        std::move(Refusal.Fixes));
}

// Where the cause of a refusal that the reader met only later stands: the
// construct left open, the element never closed, the comment that ran to the
// end. The notes that pointed there say what is wrong without a place.
void TChecker::PlaceRefusal(const EXMLError& Error, TRefusal& Refusal) const
{
    using K = TXMLErrorKind;
    const auto MoveTo = [&](std::int64_t Cause) {
        if (Cause < 0)
            return;
        for (TDiagnosticNote& Note : Refusal.Notes)
            if (Note.Offset == Cause)
                Note.Offset = NoPlace;
        Refusal.Main = Cause;
    };
    const bool AtEnd = Error.Offset >= static_cast<std::int64_t>(Check.Text.size());
    if (Error.UnclosedComment >= 0 &&
        (Error.Kind == K::NoEndingTag || Error.Kind == K::MissingElement || Error.Kind == K::EndTagMismatch)) {
        MoveTo(Error.UnclosedComment);
        return;
    }
    if (Error.Kind == K::UnexpectedEnd && Error.Opened.Construct != TXMLConstruct::None &&
        Error.Opened.Construct != TXMLConstruct::StartTag)
        MoveTo(Error.Opened.Offset);
    else if (Error.Kind == K::PINotClosed || Error.Kind == K::DeclarationNotClosed) // both run to the end
        MoveTo(Error.Opened.Offset);
    else if ((Error.Kind == K::UnexpectedEnd || (Error.Kind == K::NoEndingTag && AtEnd)) && Error.Element.Known())
        MoveTo(Error.Element.Offset);
}

// The value written without quotes where a quoted one was due: up to the end
// of the tag, white space or another quote. Empty when there is none.
std::string_view TChecker::UnquotedValue(const EXMLError& Error) const
{
    const std::string_view Here = TextAt(Error.Offset);
    std::size_t End = 0;
    while (End < Here.size() && Here[End] != '>' && Here[End] != '/' && Here[End] != '<' && Here[End] != '"' &&
           Here[End] != '\'' && Here[End] != '=' && !InSet(WhitespaceChars, static_cast<unsigned char>(Here[End])))
        ++End;
    return Here.substr(0, End);
}

// The one mechanical repair of a refusal, where there is one: what the notes
// tell the user to write.
std::vector<TFixIt> TChecker::RefusalFixes(const EXMLError& Error) const
{
    using K = TXMLErrorKind;
    const std::string_view Text = Check.Text;
    const auto Size = static_cast<std::int64_t>(Text.size());
    if (Text.starts_with("\xEF\xBB\xBF"))
        return {{0, 3, ""}}; // the byte-order mark goes
    const bool Little = Text.starts_with("\xFF\xFE") || (Text.size() >= 2 && Text[0] == '<' && Text[1] == '\0');
    const bool Big = Text.starts_with("\xFE\xFF") || (Text.size() >= 2 && Text[0] == '\0' && Text[1] == '<');
    if (Little || Big) {
        // The one repair that rewrites every byte: the text as UTF-8, and a
        // declaration that says so.
        const std::size_t Mark = Text.starts_with("\xFF\xFE") || Text.starts_with("\xFE\xFF") ? 2 : 0;
        std::string Utf8 = Utf16ToUtf8(Text.substr(Mark), Big);
        if (Utf8.starts_with("<?xml")) {
            const std::size_t End = Utf8.find("?>");
            for (const std::string_view Declared : {"\"UTF-16\"", "\"utf-16\"", "'UTF-16'", "'utf-16'"})
                if (const std::size_t At = Utf8.find(Declared); At < End) {
                    Utf8.replace(At + 1, 6, "UTF-8");
                    break;
                }
        }
        return {{0, Size, std::move(Utf8)}};
    }
    const std::string_view Here = TextAt(Error.Offset);
    switch (Error.Kind) {
    case K::UnexpectedEnd:
    case K::UnknownReference:
    case K::InvalidReference:
        // An "&" that no name or number follows is text: "&amp;". One that
        // begins a name may be a reference misspelt, which no rule can mend.
        if (Error.Opened.Construct == TXMLConstruct::Reference && Error.Opened.Known()) {
            const std::string_view Amp = TextAt(Error.Opened.Offset);
            if (Amp.size() < 2 || (Amp[1] != '#' && !InSet(NameStartChars, static_cast<unsigned char>(Amp[1]))))
                return {{Error.Opened.Offset, 1, "&amp;"}};
        }
        break;
    case K::NoEndingTag:
        if (Error.Offset < Size && Here.starts_with("<") && !Here.starts_with("</"))
            return {{Error.Offset, 1, "&lt;"}};
        break;
    case K::LessThanInValue:
        // A "<" that begins what looks like a tag more likely follows a value
        // whose closing quote is missing, which no rule can place.
        if (Here.starts_with("<") && !LooksLikeTag(Here))
            return {{Error.Offset, 1, "&lt;"}};
        break;
    case K::AttributeWithoutValue:
        if (const std::string_view Value = UnquotedValue(Error); !Value.empty())
            return {{Error.Offset, static_cast<std::int64_t>(Value.size()), "\"" + std::string(Value) + "\""}};
        break;
    case K::EndTagMismatch: {
        // A misspelt end tag: close to the open element's name, and the name
        // of no element opened before it.
        const std::string Tag = "</" + Error.Name;
        bool Opened = false;
        for (std::size_t At = Text.find("<" + Error.Name); At < static_cast<std::size_t>(Error.Offset);
             At = Text.find("<" + Error.Name, At + 1)) {
            const std::size_t After = At + 1 + Error.Name.size();
            if (After < Text.size() && !InSet(NameChars, static_cast<unsigned char>(Text[After])))
                Opened = true;
        }
        const std::size_t Longer = std::max(Error.Name.size(), Error.Other.size());
        if (Here.starts_with(Tag) && !Opened && Longer <= MostCompared &&
            Longer - std::min(Error.Name.size(), Error.Other.size()) <= 2 && EditDistance(Error.Name, Error.Other) <= 2)
            return {{Error.Offset + 2, static_cast<std::int64_t>(Error.Name.size()), Error.Other}};
        break;
    }
    default:
        break;
    }
    return {};
}

void TChecker::EncodingNotes(std::vector<TDiagnosticNote>& Notes) const
{
    const std::string_view Text = Check.Text;
    if (Text.starts_with("\xEF\xBB\xBF"))
        Notes.push_back({0, {TMessageId::ByteOrderMark, {}}});
    else if (Text.starts_with("\xFF\xFE") || Text.starts_with("\xFE\xFF"))
        Notes.push_back({0, {TMessageId::Utf16Marked, {}}});
    else if (Text.size() >= 2 && ((Text[0] == '<' && Text[1] == '\0') || (Text[0] == '\0' && Text[1] == '<')))
        Notes.push_back({0, {TMessageId::Utf16Unmarked, {}}});
}

std::vector<TDiagnosticNote> TChecker::RefusalNotes(const EXMLError& Error) const
{
    using K = TXMLErrorKind;
    std::vector<TDiagnosticNote> Notes;
    EncodingNotes(Notes);
    const std::string ElementName = Error.Element.Known() ? [&] {
        std::string_view Name = TextAt(Error.Element.Offset + 1);
        std::size_t End = 0;
        while (End < Name.size() && InSet(NameChars, static_cast<unsigned char>(Name[End])))
            ++End;
        return std::string(Name.substr(0, End));
    }() : std::string();
    const std::string_view Here = TextAt(Error.Offset);
    const bool AtEnd = Error.Offset == static_cast<std::int64_t>(Check.Text.size());

    switch (Error.Kind) {
    case K::EndTagMismatch:
        if (Error.Element.Known())
            Notes.push_back({Error.Element.Offset, {TMessageId::ElementOpened, {Error.Other}}});
        break;
    case K::NoEndingTag:
        if (!AtEnd && Here.starts_with("<") && !Here.starts_with("</"))
            Notes.push_back({Error.Offset, {TMessageId::LessThanEndsContent, {Error.Name}}});
        if (Error.Element.Known())
            Notes.push_back({Error.Element.Offset, {TMessageId::EndTagMissing, {Error.Name}}});
        break;
    case K::TagNotTerminated:
    case K::EqualsMissing:
    case K::AttributeWithoutValue:
        if (Error.Kind == K::AttributeWithoutValue && !UnquotedValue(Error).empty())
            Notes.push_back({NoPlace, {TMessageId::ValueUnquoted, {Error.Name, std::string(UnquotedValue(Error))}}});
        // A quote just before the stop closed a value that began earlier: the
        // usual cause is a closing quote left out there.
        if (Error.Kind == K::TagNotTerminated && Error.Offset > 0 && Error.Element.Known()) {
            const char Quote = Check.Text[static_cast<std::size_t>(Error.Offset - 1)];
            if (Quote == '"' || Quote == '\'') {
                const std::size_t Open = std::string_view(Check.Text).rfind(Quote, static_cast<std::size_t>(Error.Offset - 2));
                if (Open != std::string_view::npos && static_cast<std::int64_t>(Open) > Error.Element.Offset) {
                    const std::string_view Value = std::string_view(Check.Text).substr(Open + 1, static_cast<std::size_t>(Error.Offset) - 2 - Open);
                    Notes.push_back({static_cast<std::int64_t>(Open), {TMessageId::ClosingQuoteMissing, {Shown(Value)}}});
                }
            }
        }
        if (Error.Element.Known())
            Notes.push_back({Error.Element.Offset, {TMessageId::InStartTag, {ElementName}}});
        break;
    case K::LessThanInValue:
        if (Error.Opened.Known())
            Notes.push_back({Error.Opened.Offset, {TMessageId::LessThanInValue, {}}});
        break;
    case K::UnexpectedEnd:
        switch (Error.Opened.Construct) {
        case TXMLConstruct::Attribute:
            Notes.push_back({Error.Opened.Offset, {TMessageId::ValueNotClosed, {}}});
            break;
        case TXMLConstruct::Reference:
            Notes.push_back({Error.Opened.Offset, {TMessageId::ReferenceNotEnded, {}}});
            break;
        case TXMLConstruct::CDATA:
            Notes.push_back({Error.Opened.Offset, {TMessageId::CDATANotClosed, {}}});
            break;
        case TXMLConstruct::PI:
        case TXMLConstruct::Declaration:
            Notes.push_back({Error.Opened.Offset, {TMessageId::InstructionNotClosed, {}}});
            break;
        default:
            if (Error.Element.Known())
                Notes.push_back({Error.Element.Offset, {TMessageId::ElementNotClosed, {ElementName}}});
            break;
        }
        break;
    case K::UnknownReference:
    case K::InvalidReference:
        Notes.push_back({NoPlace, {TMessageId::ReferenceForms, {}}});
        break;
    case K::CDATAEndInText:
        Notes.push_back({NoPlace, {TMessageId::CDATAEndInText, {}}});
        break;
    case K::DocTypeRefused:
        Notes.push_back({NoPlace, {TMessageId::DocTypeRefused, {}}});
        break;
    case K::CommentEnd:
    case K::PITargetInvalid:
    case K::PITargetReserved:
    case K::PINotClosed:
    case K::DeclarationNotClosed:
        if (Error.Opened.Known())
            Notes.push_back({Error.Opened.Offset,
                             {Error.Kind == K::CommentEnd ? TMessageId::CommentBegan : TMessageId::InstructionBegan, {}}});
        break;
    case K::MissingElement:
        if (Notes.empty())
            Notes.push_back({NoPlace, {AtEnd ? TMessageId::NoElement : TMessageId::BeforeRoot, {}}});
        break;
    case K::NestedTooDeeply:
        Notes.push_back({NoPlace, {TMessageId::NestingDepth, {std::to_string(MaxElementDepth)}}});
        break;
    default:
        break;
    }
    if (Check.Text.empty())
        Notes.push_back({NoPlace, {TMessageId::EmptyFile, {}}});
    if (Error.UnclosedComment >= 0 &&
        (Error.Kind == K::NoEndingTag || Error.Kind == K::MissingElement || Error.Kind == K::EndTagMismatch))
        Notes.push_back({Error.UnclosedComment, {TMessageId::CommentRunsToEnd, {}}});
    return Notes;
}

void TChecker::CheckSkills(const TXMLNode& SkillList)
{
    if (!SkillList.Value.empty())
        RootRuns = TextRuns(SkillList); // said as the skills around them are given out
    Names.emplace(SkillList);
    std::int64_t Index = 0;
    Finding = SkillFinding;
    for (std::uint32_t Child = 0; Child < SkillList.Children.size(); ++Child) {
        const TXMLNode* Node = SkillList.Children[Child];
        if (!IsSkill(*Node))
            continue;
        const TNameTable::TSkillPlace Place{Child, static_cast<std::uint32_t>(Index)};
        GiveOut(OffsetOfNode(*Node));
        TSkillValues Values;
        try {
            ReadSkill(*Node, Values);
        } catch (const EXMLError& Error) {
            const TXMLNode* Useable = Node->FindChild("useable");
            const std::string_view Name = SkillName(*Node);
            const std::string_view Value = Useable ? std::string_view(Useable->Value) : "";
            TMessage Why = IsWholeNumber(Value)
                               ? TMessage{TMessageId::UseableWholeNumber, {SkillTitle(Index, Name), Shown(Value)}}
                               : TMessage{TMessageId::UseableNotIntegerText,
                                          {SkillTitle(Index, Name), Shown(Value), WhiteSpaceHint(Value)}};
            Add(TKind::UseableNotInteger, Useable ? OffsetOfValue(*Useable) : OffsetOfNode(*Node),
                {TMessageId::UseableUnread, {Error.Message()}}, {{OffsetOfNode(*Node), std::move(Why)}});
            if (Useable != nullptr && OffsetOfValue(*Useable) == Reader->OffsetOf(Useable->Value.data()))
                Held.back().Diagnostic.Length = static_cast<std::int64_t>(Value.size()); // the value as written
            if (!Failed)
                Check.Outcome.Completes = false;
            Failed = true;
            // The rest of the skill is checked as any other's.
            CheckFields(*Node, Index, Name);
            CheckName(*Node, Name);
            CheckNameUnique(*Node, Place, Name);
            ++Index;
            continue;
        }
        CheckSkill(*Node, Place, Values);
        ++Index;
    }
    Check.Skills = Index;
}

void TChecker::CheckSkill(const TXMLNode& Skill, TNameTable::TSkillPlace Place, const TSkillValues& Values)
{
    const std::int64_t Index = Place.Skill;
    const std::string_view Name = Values.Name;
    if (!Failed) {
        // mkskills' own writer, counting instead of writing, says what it writes.
        try {
            Records.Add(Values.Useable, Name);
            Records.Commit();
            ++Check.Outcome.Records;
            Check.Outcome.IndexBytes = Records.IndexSize();
            Check.Outcome.DataBytes = Records.DataSize();
        } catch (const Exception& Error) {
            Add(TKind::DataTooLarge, OffsetOfNode(Skill), {TMessageId::DataTooLarge, {Error.Message()}},
                {{NoPlace,
                  {TMessageId::DataBefore, {SkillTitle(Index, Name), std::to_string(Check.Outcome.DataBytes)}}}});
            Check.Outcome.Completes = false;
            Failed = true;
        }
    }
    if (const TXMLNode* Useable = Skill.FindChild("useable")) {
        const std::int32_t Full = Useable->AsInteger();
        if (Full < 0 || Full > 255) {
            TMessage Message{TMessageId::UseableStored, {std::to_string(Full), std::to_string(Full & 0xFF)}};
            if (Full != Values.Useable) {
                Message.Id = TMessageId::UseableStoredShown;
                Message.Arguments.push_back(std::to_string(Values.Useable));
            }
            Warn(TKind::UseableRange, OffsetOfValue(*Useable), std::move(Message));
        }
    }
    CheckFields(Skill, Index, Name);
    CheckName(Skill, Name);
    CheckNameUnique(Skill, Place, Name);
}

void TChecker::CheckNameUnique(const TXMLNode& Skill, TNameTable::TSkillPlace Place, std::string_view Name)
{
    if (Name.empty())
        return;
    if (const auto Earlier = Names->Earlier(Place))
        Warn(TKind::DuplicateName, OffsetOfNode(Skill),
             {TMessageId::DuplicateName, {SkillTitle(Place.Skill, Name), SkillTitle(Earlier->Skill, Name)}},
             {{OffsetOfNode(Names->SkillAt(Earlier->Child)), {TMessageId::FirstName, {}}}});
}

void TChecker::CheckFields(const TXMLNode& Skill, std::int64_t Index, std::string_view Name)
{
    const TXMLNode* First[2] = {nullptr, nullptr};
    bool Content = !Skill.Value.empty();
    int Wrapped = 0;
    for (const TXMLNode* Child : Skill.Children) {
        const std::string_view ChildName = Child->Name;
        if (Child->NodeType == ntProcessingInstruction) {
            if (!IsField(ChildName))
                continue;
            // mkskills finds a field by its name among all of a skill's children.
            Warn(TKind::InstructionAsField, OffsetOfNode(*Child),
                 {TMessageId::InstructionAsField, {std::string(ChildName), Shown(Child->Value)}});
        }
        Content = true;
        const bool Attribute = Child->NodeType == ntAttribute;
        if (IsField(ChildName)) {
            const TXMLNode*& Seen = First[ChildName == "name" ? 0 : 1];
            if (Seen != nullptr)
                Warn(TKind::DuplicateField, OffsetOfNode(*Child), {TMessageId::DuplicateField, {std::string(ChildName)}},
                     {{OffsetOfNode(*Seen), {TMessageId::FirstField, {}}}});
            else
                Seen = Child;
            if (Child->NodeType == ntElement)
                for (const TXMLNode* Inner : Child->Children)
                    if (Inner->NodeType != ntProcessingInstruction)
                        Warn(TKind::UnknownField, OffsetOfNode(*Inner),
                             {Inner->NodeType == ntAttribute ? TMessageId::FieldAttributeUnread
                                                             : TMessageId::FieldElementUnread,
                              {std::string(Inner->Name), std::string(ChildName)}});
            continue;
        }
        if (Child->NodeType == ntElement && !Child->Children.empty()) {
            // An element with attributes or elements of its own inside a skill:
            // a skill put inside a wrapper, most likely.
            ++Wrapped;
            if (Wrapped == 1)
                Warn(TKind::WrappedSkills, OffsetOfNode(*Child),
                     {TMessageId::WrappedSkills, {std::string(ChildName), SkillTitle(Index, Name), std::string(Skill.Name)}});
            continue;
        }
        if (ChildName.find(':') != std::string_view::npos)
            continue; // a namespaced attribute is no misspelt field
        TMessage Message{Attribute ? TMessageId::UnknownAttribute : TMessageId::UnknownElement, {std::string(ChildName)}};
        std::vector<TFixIt> Fixes;
        if (const std::string_view Near = NearField(ChildName); !Near.empty()) {
            Message.Id = Attribute ? TMessageId::UnknownAttributeNear : TMessageId::UnknownElementNear;
            Message.Arguments.emplace_back(Near);
            // Renamed where the skill has no such field yet and no other
            // child is close to it, and where the value would be read as
            // the field is (a useable value that is integer text): an
            // element in its start tag and its end tag both.
            const auto Close = std::count_if(Skill.Children.begin(), Skill.Children.end(), [&](const TXMLNode* Other) {
                return Other->NodeType != ntProcessingInstruction && NearField(Other->Name) == Near;
            });
            if (Skill.FindChild(Near) == nullptr && Close == 1 && (Near != "useable" || IsIntegerText(*Child))) {
                const std::int64_t At = OffsetOfNode(*Child);
                const auto Length = static_cast<std::int64_t>(ChildName.size());
                if (Child->NodeType == ntAttribute) {
                    Fixes.push_back({At, Length, std::string(Near)});
                } else if (Child->NodeType == ntElement) {
                    Fixes.push_back({At + 1, Length, std::string(Near)});
                    if (const std::int64_t End = ScanElement(Check.Text, At, nullptr); End >= 0)
                        Fixes.push_back({End + 2, Length, std::string(Near)});
                }
            }
        }
        Add(TKind::UnknownField, OffsetOfNode(*Child), std::move(Message), {}, std::move(Fixes));
    }
    if (!Skill.Value.empty())
        for (const std::int64_t Run : TextRuns(Skill))
            Warn(TKind::UnreadText, Run, {TMessageId::SkillTextUnread, {SkillTitle(Index, Name)}});
    if (First[0] == nullptr && Content)
        Warn(TKind::UnnamedSkill, OffsetOfNode(Skill), {TMessageId::UnnamedSkill, {SkillTitle(Index, Name)}});
}

void TChecker::CheckName(const TXMLNode& Skill, std::string_view Name)
{
    const TXMLNode* NameNode = Skill.FindChild("name");
    if (NameNode == nullptr || Name.empty())
        return;
    const std::int64_t At = OffsetOfValue(*NameNode);
    if (NameNode->NodeType == ntAttribute &&
        (InSet(WhitespaceChars, static_cast<unsigned char>(Name.front())) ||
         InSet(WhitespaceChars, static_cast<unsigned char>(Name.back()))))
        Warn(TKind::NameWhitespace, At,
             {InSet(WhitespaceChars, static_cast<unsigned char>(Name.front())) ? TMessageId::NameWhitespaceStart
                                                                               : TMessageId::NameWhitespaceEnd,
              {Shown(Name)}});
    for (const char C : Name) {
        const auto Byte = static_cast<unsigned char>(C);
        if (Byte < 32 || Byte == 127) {
            Warn(TKind::NameControlChar, At, {TMessageId::NameControlChar, {Hex2(Byte)}});
            break;
        }
    }
}

// The element's own text, should no run be found, stands at its value.
std::vector<std::int64_t> TChecker::TextRuns(const TXMLNode& Element) const
{
    std::vector<std::int64_t> Runs;
    ScanElement(Check.Text, OffsetOfNode(Element), &Runs);
    if (Runs.empty())
        Runs.push_back(OffsetOfValue(Element));
    return Runs;
}

// Whether Text holds Lead, which ends with a ":": that character is rare in a
// skills.xml, so the search looks for it and not for the first letter.
bool HoldsLead(std::string_view Text, std::string_view Lead)
{
    const std::size_t Before = Lead.size() - 1;
    for (std::size_t At = Text.find(Lead.back(), Before); At != std::string_view::npos;
         At = Text.find(Lead.back(), At + 1))
        if (Text.substr(At - Before, Lead.size()) == Lead)
            return true;
    return false;
}

// A comment "<!-- skillcheck: disable=NAME[,NAME...] -->" silences those
// warnings in the element that follows it, or in the whole file when it
// stands before the root element (which begins at Root).
void TChecker::ReadDirectives(std::int64_t Root)
{
    constexpr std::string_view Lead = "skillcheck:";
    const std::string_view Text = Check.Text;
    if (!HoldsLead(Text, Lead))
        return;
    for (const auto& [Start, End] : Comments(Text)) {
        if (End < Start + 7 || Text.substr(End - 3, 3) != "-->")
            continue; // one that runs to the end without its "-->"
        const std::string_view Body = Trimmed(Text.substr(Start + 4, End - Start - 7));
        if (!Body.starts_with(Lead))
            continue;
        const auto At = static_cast<std::int64_t>(Start);
        const std::string_view Rule = Trimmed(Body.substr(Lead.size()));
        if (!Rule.starts_with("disable=")) {
            Warn(TKind::BadDirective, At, {TMessageId::DirectiveForm, {Shown(Rule)}});
            continue;
        }
        TDirective Directive{0, std::numeric_limits<std::int64_t>::max(), {}};
        if (At > Root) {
            std::tie(Directive.From, Directive.To) = ElementAfter(Text, End);
            if (Directive.From < 0)
                Warn(TKind::BadDirective, At, {TMessageId::DirectiveNoElement, {}});
        }
        for (std::string_view Names = Rule.substr(8); !Names.empty();) {
            const std::size_t Comma = Names.find(',');
            const std::string_view Name = Trimmed(Names.substr(0, Comma));
            Names = Comma == std::string_view::npos ? std::string_view() : Names.substr(Comma + 1);
            const TDiagnosticKind* Kind = KindNamed(Name);
            if (Kind == nullptr)
                Warn(TKind::BadDirective, At, {TMessageId::DirectiveNoWarning, {Shown(Name)}});
            else if (Kind->Severity == TSeverity::Error)
                Warn(TKind::BadDirective, At, {TMessageId::DirectiveNamesError, {Shown(Name)}});
            else
                Directive.Names.emplace_back(Name);
        }
        if (!Directive.Names.empty())
            Directives.push_back(std::move(Directive));
    }
}

// The encoding the declaration names, lower-cased; empty when there is none.
std::string DeclaredEncoding(std::string_view Text)
{
    if (!Text.starts_with("<?xml"))
        return {};
    const std::string_view Declaration = Text.substr(0, Text.find("?>"));
    const std::size_t Name = Declaration.find("encoding");
    if (Name == std::string_view::npos)
        return {};
    const std::size_t Quote = Declaration.find_first_of("\"'", Name);
    if (Quote == std::string_view::npos)
        return {};
    const std::size_t End = Declaration.find(Declaration[Quote], Quote + 1);
    return Lower(Declaration.substr(Quote + 1, End == std::string_view::npos ? 0 : End - Quote - 1));
}

// The first byte at or after At that is not ASCII (or the text's size): eight
// bytes a step, since the text is mostly ASCII.
std::size_t AfterAscii(std::string_view Text, std::size_t At)
{
    for (std::uint64_t Eight = 0; At + 8 <= Text.size(); At += 8) {
        std::memcpy(&Eight, Text.data() + At, 8);
        if ((Eight & 0x8080808080808080u) != 0)
            break;
    }
    while (At < Text.size() && static_cast<unsigned char>(Text[At]) < 0x80)
        ++At;
    return At;
}

// A file that declares UTF-8, or nothing (which in XML means UTF-8), holds
// UTF-8; mkskills copies bytes, so bytes of another encoding, or a reference
// that stores one byte of such an encoding, show as "?" on the console and
// in anything that reads the names as UTF-8. A file that declares an 8-bit
// encoding is taken at its word.
void TChecker::CheckEncoding()
{
    const std::string Declared = DeclaredEncoding(Check.Text);
    if (!Declared.empty() && Declared != "utf-8" && Declared != "utf8")
        return;
    const std::string_view Text = Check.Text;
    std::int64_t First = -1, More = 0;
    for (std::size_t At = 0; At < Text.size();) {
        if (static_cast<unsigned char>(Text[At]) < 0x80) {
            At = AfterAscii(Text, At + 1);
            continue;
        }
        const TUtf8Char C = NextUtf8Char(Text, At);
        if (!C.Valid && First < 0)
            First = static_cast<std::int64_t>(At);
        else if (!C.Valid)
            ++More;
        At += C.Bytes;
    }
    if (First >= 0)
        Warn(TKind::NotUtf8, First,
             {Declared.empty() ? TMessageId::NotUtf8ByDefault : TMessageId::NotUtf8Declared,
              {More == 0 ? std::string()
                         : FormatMessage({More == 1 ? TMessageId::MorePlace : TMessageId::MorePlaces, {std::to_string(More)}})}},
             {{NoPlace, {TMessageId::SaveAsUtf8, {}}}});
    // References from 128 to 255 outside comments, CDATA sections and
    // instructions, where the reader reads them.
    std::size_t Skip = 0;
    for (std::size_t At = Text.find('&'); At != std::string_view::npos; At = Text.find('&', At + 1)) {
        if (At < Skip)
            continue;
        // Past any comment, CDATA section or instruction that holds At.
        for (std::size_t Open = Text.find('<', Skip); Open != std::string_view::npos && Open < At;
             Open = Text.find('<', Skip)) {
            const std::string_view Rest = Text.substr(Open);
            Skip = Rest.starts_with("<!--")        ? SkipTo(Text, Open, "-->")
                   : Rest.starts_with("<![CDATA[") ? SkipTo(Text, Open, "]]>")
                   : Rest.starts_with("<?")        ? SkipTo(Text, Open, "?>")
                                                   : Open + 1;
        }
        if (At < Skip)
            continue;
        const std::string_view Reference = Text.substr(At, Text.find(';', At) - At + 1);
        unsigned Value = 0;
        bool Valid = Reference.size() > 3 && Reference[1] == '#' && Reference.back() == ';';
        const bool Hex = Valid && (Reference[2] == 'x');
        for (std::size_t I = Hex ? 3 : 2; Valid && I + 1 < Reference.size() && Value < 256; ++I) {
            const char C = Reference[I];
            const int Digit = C >= '0' && C <= '9' ? C - '0'
                              : Hex && C >= 'a' && C <= 'f' ? C - 'a' + 10
                              : Hex && C >= 'A' && C <= 'F' ? C - 'A' + 10
                                                            : -1;
            Valid = Digit >= 0;
            Value = Value * (Hex ? 16 : 10) + static_cast<unsigned>(std::max(Digit, 0));
        }
        if (Valid && Value >= 128 && Value <= 255)
            ByteReferences.push_back({static_cast<std::int64_t>(At), static_cast<std::int64_t>(Reference.size()), Value});
    }
}

bool TChecker::Silenced(const TDiagnostic& D) const
{
    if (D.Severity() != TSeverity::Warning)
        return false;
    if (std::find(Check.Disabled.begin(), Check.Disabled.end(), D.Name()) != Check.Disabled.end())
        return true;
    for (const TDirective& Directive : Directives)
        if (D.Offset >= Directive.From && D.Offset < Directive.To &&
            std::find(Directive.Names.begin(), Directive.Names.end(), D.Name()) != Directive.Names.end())
            return true;
    return false;
}

void TChecker::CheckAfterRoot()
{
    const std::string_view Rest = TextAt(StoppedAt);
    if (Rest.empty())
        return;
    // A comment after the root that is never closed runs to the end of the
    // file, where the reader stopped: nothing after it is unread text.
    for (const TXMLNotice& Notice : Notices)
        if (Notice.Kind == TXMLNotice::UnclosedComment && Notice.Offset <= StoppedAt)
            return;
    const bool Element = Rest.size() > 1 && Rest[0] == '<' && InSet(NameStartChars, static_cast<unsigned char>(Rest[1]));
    Warn(TKind::UnreadText, StoppedAt, {Element ? TMessageId::SecondRoot : TMessageId::AfterRoot, {}});
}

void TChecker::CheckNotice(const TXMLNotice& Notice)
{
    switch (Notice.Kind) {
    case TXMLNotice::WideCharReference: {
        std::string_view Reference = TextAt(Notice.Offset);
        Reference = Reference.substr(0, Reference.find(';') + 1);
        Warn(TKind::WideCharReference, Notice.Offset,
             {TMessageId::WideCharReference, {Shown(Reference), Hex2(static_cast<unsigned>(Notice.Value) & 0xFF)}});
        break;
    }
    case TXMLNotice::UnclosedComment:
        Warn(TKind::UnclosedComment, Notice.Offset, {TMessageId::UnclosedComment, {}});
        break;
    }
}

} // namespace

const std::vector<TDiagnosticKind>& DiagnosticKinds()
{
    return Kinds;
}

const TDiagnosticKind& KindOf(TKind Kind)
{
    return Kinds[static_cast<std::size_t>(Kind)];
}

TSeverity TDiagnostic::Severity() const
{
    return KindOf(Kind).Severity;
}

std::string_view TDiagnostic::Name() const
{
    return KindOf(Kind).Name;
}

void CheckSkillsText(TFileCheck& Check, std::string Text, TDiagnosticSink& Sink, std::int64_t MaxDataSize)
{
    Check.Source = std::make_shared<const std::string>(std::move(Text));
    Check.Text = *Check.Source;
    TChecker(Check, Sink, MaxDataSize).Run();
}

TFileCheck CheckSkillsText(std::string FileName, std::string Text, std::int64_t MaxDataSize)
{
    struct TCollector : TDiagnosticSink {
        void Add(const TFileCheck&, const TDiagnostic& D) override { Diagnostics.push_back(D); }
        std::vector<TDiagnostic> Diagnostics;
    } Collector;
    TFileCheck Check;
    Check.FileName = std::move(FileName);
    CheckSkillsText(Check, std::move(Text), Collector, MaxDataSize);
    Check.Diagnostics = std::move(Collector.Diagnostics);
    return Check;
}

bool LoadSkillsFile(TFileCheck& Check, TDiagnosticSink& Sink, const std::string& Path, std::string& Text)
{
    const auto Fail = [&](const std::string& What, int ErrorNumber) {
        const TDiagnostic D{TKind::CannotRead, -1, {TMessageId::CannotRead, {What}},
                            {{NoPlace, {TMessageId::SystemSays, {HostErrorText(ErrorNumber)}}}},
                            {},
                            0};
        ++Check.Errors;
        Sink.Add(Check, D);
    };
    try {
        Text = Path == StandardInputName ? ReadToEnd(HostStandardInput(), Check.FileName) : LoadFile(Path);
    } catch (const TLoadError& Error) {
        // Named as the report names the file, which for standard input is
        // the name it stands for.
        Fail(TLoadError(Error.Step, Check.FileName, Error.ErrorNumber).what(), Error.ErrorNumber);
        return false;
    }
    return true;
}

} // namespace mkskills
