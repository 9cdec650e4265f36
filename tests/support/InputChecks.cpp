/*
 * Fuzz-style checks that take arbitrary input bytes and return an empty string when everything
 * agrees, or a description of the first fault found. CheckReaderInput parses the bytes and checks
 * either the thrown error (CheckReaderError, CheckPlaces) or the resulting tree (CheckNode).
 * CheckDriverInput writes the bytes to skills.xml, runs mkskills with its console sent to
 * ConsoleFd, then reads back the console and both output files and checks them with
 * CheckRunOutcome and CheckAgreement. CheckSkillcheckInput checks skillcheck's diagnostics,
 * report, SARIF log and fixes. The driver check works through files in the current directory, so
 * runs must not overlap.
 */
#include "tests/support/InputChecks.h"

#include "tests/support/Banner.h"
#include "tests/support/SarifMessages.h"
#include "tests/support/Skills.h"

#include "app/Driver.h"
#include "Strlib/Exception.h"
#include "Host/LoadFile.h"
#include "Host/Host.h"
#include "XMLReader/XMLError.h"
#include "app/SkillList.h"
#include "skillcheck/Fix.h"
#include "skillcheck/Report.h"
#include "skillcheck/SarifReport.h"
#include "skillcheck/SkillCheck.h"
#include "XMLReader/XMLReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <optional>
#include <utility>

namespace mkskills {

namespace {

// True when Name is non-empty, starts with a NameStartChars character and holds only NameChars
// characters.
bool IsName(std::string_view Name)
{
    if (Name.empty() || !InSet(NameStartChars, static_cast<unsigned char>(Name[0])))
        return false;
    for (char C : Name)
        if (!InSet(NameChars, static_cast<unsigned char>(C)))
            return false;
    return true;
}

// Where an error places itself and what it began at: each place must stand on
// the first character of what it names (or on as much of it as the text holds).
std::string CheckPlaces(const EXMLError& Error, std::string_view Text)
{
    const auto Size = static_cast<std::int64_t>(Text.size());
    // An error may stand at Size (the end of the text), but the places below must stand on a
    // character.
    if (Error.Offset < 0 || Error.Offset > Size)
        return "offset " + std::to_string(Error.Offset) + " outside the text";
    // Indexed by the numeric value of TXMLConstruct, so this order must follow the enum's.
    static constexpr std::string_view Starts[] = {"", "<", "", "&", "<!--", "<![CDATA[", "<?", "<?xml"};
    for (const TXMLPlace& Place : {Error.Opened, Error.Element}) {
        if (Place.Construct == TXMLConstruct::None)
            continue;
        if (Place.Offset < 0 || Place.Offset >= Size)
            return "a place outside the text: " + std::to_string(Place.Offset);
        const std::string_view From = Text.substr(static_cast<std::size_t>(Place.Offset));
        // Worked case: a comment place on a text ending in "<!-" leaves From as "<!-", whose size
        // 3 is at most 4, so a first character of '<' is enough.
        const std::string_view Expected = Starts[static_cast<std::size_t>(Place.Construct)];
        // A literal at the very end of the text matches early (the reader's
        // rule): there only its first character is certain.
        const bool Right = Place.Construct == TXMLConstruct::Attribute
                               ? InSet(NameStartChars, static_cast<unsigned char>(From[0]))
                               : From[0] == Expected[0] && (From.size() <= Expected.size() || From.starts_with(Expected));
        if (!Right)
            return "a place of kind " + std::to_string(static_cast<int>(Place.Construct)) + " at " +
                   std::to_string(Place.Offset);
    }
    // The element a reader error names is always one whose start tag it read.
    if (Error.Element.Construct != TXMLConstruct::None && Error.Element.Construct != TXMLConstruct::StartTag)
        return "an element placed as something else";
    // Name is the end tag's own name, so the offset must stand on "</" followed by it.
    if (Error.Kind == TXMLErrorKind::EndTagMismatch &&
        !Text.substr(static_cast<std::size_t>(Error.Offset)).starts_with("</" + Error.Name))
        return "a mismatched end tag placed away from its \"</\"";
    return {};
}

// The error's parts agree with its message and with each other.
std::string CheckReaderError(const EXMLError& Error, std::string_view Text)
{
    switch (Error.Kind) {
    // These kinds come from the tree's accessors or from state handling, and the code counts them
    // as faults when a parse throws them.
    case TXMLErrorKind::NotAnInteger:
    case TXMLErrorKind::IndexOutOfBounds:
    case TXMLErrorKind::InvalidReaderState:
        return "the tree's error " + Error.Message() + " from the reader";
    case TXMLErrorKind::NoEndingTag:
    case TXMLErrorKind::AttributeWithoutValue:
        if (!IsName(Error.Name))
            return "not a name: " + Error.Name;
        break;
    case TXMLErrorKind::EndTagMismatch:
        if (!IsName(Error.Name) || !IsName(Error.Other) || Error.Name == Error.Other)
            return "a mismatch of " + Error.Name + " and " + Error.Other;
        break;
    case TXMLErrorKind::InvalidReference:
        // "&", a reference text that starts with "#" and holds no ";", then ";".
        if (!Error.Name.starts_with("#") || Error.Name.find(';') != std::string::npos)
            return "reference text " + Error.Name;
        break;
    default:
        // Every other kind has a fixed message and so carries no names.
        if (!Error.Name.empty() || !Error.Other.empty())
            return "names on a fixed message";
        break;
    }
    // The message must be exactly what XMLErrorMessage builds from the kind and names; only then
    // are the places checked.
    if (Error.Message() != XMLErrorMessage(Error.Kind, Error.Name, Error.Other))
        return "message \"" + Error.Message() + "\" is not its kind's";
    return CheckPlaces(Error, Text);
}

// skillcheck's verdict on a run's input against the run: an error exactly when
// the run failed, the first with the report's message; the same records.
std::string CheckAgreement(const TRunOutcome& Run, const std::string& Report, const TFileCheck& Check)
{
    const auto First = std::find_if(Check.Diagnostics.begin(), Check.Diagnostics.end(),
                                    [](const TDiagnostic& D) { return D.Severity() == TSeverity::Error; });
    // skillcheck must find an error exactly when mkskills exits non-zero.
    if ((First == Check.Diagnostics.end()) != (Run.ExitStatus == 0))
        return "skillcheck " + std::string(First == Check.Diagnostics.end() ? "finds no error" : "finds an error") +
               ", mkskills exits " + std::to_string(Run.ExitStatus);
    if (Run.ExitStatus != 0) {
        // Report is the console's message with its full stop, as CheckRunOutcome stores it.
        if (const std::string Message = FormatMessage(First->Message); Report != Message)
            return "skillcheck's first error \"" + Message + "\" is not the report's";
    }
    if (Run.Index && static_cast<std::int64_t>(Run.Index->size()) != Check.Outcome.IndexBytes)
        return "skillcheck says skills.idx holds " + std::to_string(Check.Outcome.IndexBytes) + " bytes";
    if (Run.Data && static_cast<std::int64_t>(Run.Data->size()) != Check.Outcome.DataBytes)
        return "skillcheck says skills.mul holds " + std::to_string(Check.Outcome.DataBytes) + " bytes";
    if (Run.Index.has_value() != Check.Outcome.CreatesFiles)
        return "skillcheck does not know whether the files are created";
    return {};
}

// True for an empty text, or one whose first and last bytes are both outside WhitespaceChars.
bool IsTrimmed(std::string_view Text)
{
    return Text.empty() || (!InSet(WhitespaceChars, static_cast<unsigned char>(Text.front())) &&
                            !InSet(WhitespaceChars, static_cast<unsigned char>(Text.back())));
}

// Walks the tree depth-first and returns the first fault, prefixed with the node's kind, name and
// depth.
std::string CheckNode(const TXMLNode& Node, int Depth)
{
    // Kinds of 5 and above are shown with the name at index 0, so an unknown kind can still be
    // reported.
    const std::string Where = std::string(XMLNodeTypeNames[Node.NodeType < 5 ? Node.NodeType : 0]) +
                              " \"" + Node.Name.str() + "\" at depth " + std::to_string(Depth) + ": ";
    // Depth counts elements only: the document is 0 and the root element 1, so the limit is one
    // past MaxElementDepth.
    if (Depth > MaxElementDepth + 1)
        return Where + "deeper than the nesting limit";
    bool SeenNonAttribute = false;
    int Elements = 0;
    for (std::size_t I = 0; I < Node.Children.size(); ++I) {
        const TXMLNode* Child = Node.Children[I];
        if (Child == nullptr)
            return Where + "empty child entry " + std::to_string(I);
        bool Allowed = false;
        // A document holds elements, processing instructions and, only at index 0, an XML
        // declaration; an element holds elements, processing instructions and attributes; a
        // declaration holds only attributes; every other kind holds nothing.
        switch (Node.NodeType) {
        case ntDocument:
            Allowed = Child->NodeType == ntElement || Child->NodeType == ntProcessingInstruction ||
                      (Child->NodeType == ntXMLDeclaration && I == 0);
            break;
        case ntElement:
            Allowed = Child->NodeType == ntElement || Child->NodeType == ntProcessingInstruction ||
                      Child->NodeType == ntAttribute;
            break;
        case ntXMLDeclaration:
            Allowed = Child->NodeType == ntAttribute;
            break;
        default:
            break;
        }
        if (!Allowed)
            return Where + "may not hold child " + std::to_string(I) + " of kind " +
                   std::to_string(Child->NodeType);
        // Attributes must all come before any other child.
        if (Child->NodeType == ntAttribute && SeenNonAttribute)
            return Where + "attribute " + std::to_string(I) + " after other children";
        if (Child->NodeType != ntAttribute)
            SeenNonAttribute = true;
        if (Child->NodeType == ntElement)
            ++Elements;
        // Attributes and processing instructions stay at their parent's depth.
        std::string Fault = CheckNode(*Child, Child->NodeType == ntElement ? Depth + 1 : Depth);
        if (!Fault.empty())
            return Fault;
    }
    switch (Node.NodeType) {
    case ntDocument:
        // A document has exactly one root element.
        if (Elements != 1)
            return Where + std::to_string(Elements) + " root elements";
        if (!Node.Name.empty() || !Node.Value.empty())
            return Where + "has a name or a value";
        break;
    case ntElement:
        if (!IsName(Node.Name))
            return Where + "invalid name";
        // An element's text is joined across its runs and trimmed as a whole.
        if (!IsTrimmed(Node.Value))
            return Where + "value not trimmed";
        break;
    case ntAttribute:
        if (!IsName(Node.Name))
            return Where + "invalid name";
        break;
    case ntProcessingInstruction:
        // The target comparison with "xml" is case-sensitive.
        if (!IsName(Node.Name) || Node.Name == "xml")
            return Where + "invalid target";
        if (std::string_view(Node.Value).find("?>") != std::string_view::npos)
            return Where + "data holds its terminator";
        break;
    case ntXMLDeclaration:
        if (!Node.Name.empty() || !Node.Value.empty())
            return Where + "has a name or a value";
        break;
    default:
        return Where + "unknown kind";
    }
    return {};
}

// Consumes Expected from the front of Text.
bool Consume(std::string_view& Text, std::string_view Expected)
{
    // Compares against a prefix that is shorter when Text is shorter; on failure Text is left
    // unchanged.
    if (Text.substr(0, Expected.size()) != Expected)
        return false;
    Text.remove_prefix(Expected.size());
    return true;
}

// A skill line's number: the decimal text of a 16-bit value whose low 8 bits are Byte.
bool ConsumeUseable(std::string_view& Text, unsigned char Byte)
{
    // Takes an optional '-' and at most six digits, which keeps stol within long's range; any
    // six-digit value then fails the range check.
    std::size_t Length = Text.substr(0, 1) == "-" ? 1 : 0;
    const std::size_t DigitsStart = Length;
    while (Length < Text.size() && Length < DigitsStart + 6 && Text[Length] >= '0' && Text[Length] <= '9')
        ++Length;
    if (Length == DigitsStart)
        return false;
    const long Value = std::stol(std::string(Text.substr(0, Length)));
    // The text must also be the canonical form of the value, so "007" and "-0" are refused.
    if (Value < -32768 || Value > 32767 || std::to_string(Value) != Text.substr(0, Length))
        return false;
    // Worked case: Byte 0xFF accepts "-1" (-1 & 0xFF is 255) and also "255".
    if ((static_cast<unsigned long>(Value) & 0xFF) != Byte)
        return false;
    Text.remove_prefix(Length);
    return true;
}

} // namespace

// Parses a copy of Bytes and returns the reader's message, or nullopt when the document is
// accepted; exceptions of other types propagate.
std::optional<std::string> ReaderRefusal(std::string_view Bytes)
{
    try {
        TXMLStringReader Reader{std::string(Bytes)};
        (void)Reader.ParseDocument();
    } catch (const EXMLError& Error) {
        return Error.Message();
    }
    return std::nullopt;
}

std::string CheckDocumentTree(const TXMLNode& Document)
{
    if (Document.NodeType != ntDocument)
        return "the parse gave a node that is not a document";
    return CheckNode(Document, 0);
}

// Consumes the console in order: the banner, then one line per record, then either nothing (exit
// 0) or the error report.
std::string CheckRunOutcome(const TRunOutcome& Run, std::string* Report)
{
    std::string_view Console = Run.Console;
    if (!Consume(Console, BannerText))
        return "banner missing";

    // The records: where both files exist, they must agree with each other.
    if (Run.Index.has_value() != Run.Data.has_value())
        return "only one of the two files exists";
    if (Run.Index) {
        // ReadRecords returns a non-empty Fault when the index and data files disagree.
        const TRecordsRead Read = ReadRecords(*Run.Index, *Run.Data);
        if (!Read.Fault.empty())
            return Read.Fault;
        if (static_cast<std::int64_t>(Run.Data->size()) > Run.MaxDataSize)
            return "data passes the limit";
        for (std::size_t I = 0; I < Read.Records.size(); ++I) {
            // A data record is its useable byte followed by the name, so the line shows
            // Record.substr(1) and a number whose low byte is Record[0].
            const std::string_view Record = Read.Records[I];
            if (!Consume(Console, Record.substr(1)) || !Consume(Console, " (Useable: ") ||
                !ConsumeUseable(Console, static_cast<unsigned char>(Record[0])) ||
                !Consume(Console, "\r\n"))
                return "console line " + std::to_string(I) + " does not match its record";
        }
    }

    if (Run.ExitStatus == 0) {
        if (!Run.Index)
            return "a complete run without both files";
        if (!Console.empty())
            return "more console output than the skill lines";
        return {};
    }
    // A failed run must exit with exactly 1.
    if (Run.ExitStatus != 1)
        return "exit status " + std::to_string(Run.ExitStatus);

    // The error report: "Exception <kind> in module <module> at <8 hex digits>.\n<message>[.]\r\n".
    const std::string Head = "Exception Exception in module " + Run.ModuleName + " at ";
    // At least nine bytes must follow: eight hex digits and more.
    if (!Consume(Console, Head) || Console.size() < 9)
        return "error report missing";
    for (char C : Console.substr(0, 8))
        if (!((C >= '0' && C <= '9') || (C >= 'A' && C <= 'F')))
            return "code location is not eight upper-case hex digits";
    Console.remove_prefix(8);
    // At least three bytes remaining with a trailing "\r\n" guarantees the message is non-empty
    // before back() is called.
    if (!Consume(Console, ".\n") || Console.size() < 3 || Console.substr(Console.size() - 2) != "\r\n")
        return "error report malformed";
    std::string_view Message = Console.substr(0, Console.size() - 2);
    if (Message.back() != '.')
        return "error report without its full stop";
    // The stored message keeps its full stop.
    if (Report != nullptr)
        *Report = Message;
    const std::string Exceeds = "Skill data exceeds " + std::to_string(Run.MaxDataSize) + " bytes";
    if (Run.Refusal) {
        // The reader's message gets a full stop appended unless it already ends with one.
        if (Message != (Run.Refusal->ends_with('.') ? *Run.Refusal : *Run.Refusal + "."))
            return "the report does not carry the reader's message";
        if (Run.Index)
            return "a document the reader refused left output files";
        return {};
    }
    Message.remove_suffix(1); // the report's own full stop
    // The only other failures allowed are a bad useable integer and exceeding the data limit; both
    // leave the output files.
    if (Message == "Node \"useable\" does not contain a valid integer" || Message == Exceeds) {
        if (!Run.Index)
            return "a failed skill left no output files";
        return {};
    }
    return "unexpected message: " + std::string(Message);
}

namespace {

// Small enough for a few short skills to pass it.
constexpr std::int64_t SmallDataLimit = 64;

// Everything written to the console file, from its start.
std::optional<std::string> ReadConsole(int ConsoleFd)
{
    // The run wrote through the same descriptor and left its offset at the end, so it is rewound
    // before reading.
    if (::lseek(ConsoleFd, 0, SEEK_SET) != 0)
        return std::nullopt;
    try {
        return ReadToEnd(ConsoleFd, "the console file");
    } catch (const TLoadError&) {
        return std::nullopt;
    }
}

// Any load error is treated as the file being absent.
std::optional<std::string> ReadIfExists(const char* FileName)
{
    try {
        return LoadFile(FileName);
    } catch (const TLoadError&) {
        return std::nullopt;
    }
}

bool WriteFile(const char* FileName, std::string_view Bytes)
{
    // Truncates an existing file.
    const int Fd = ::open(FileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (Fd < 0)
        return false;
    const bool Written = HostWriteAll(Fd, Bytes) == 0;
    // The descriptor is closed even when the write fails; the result is false if either step
    // fails.
    return ::close(Fd) == 0 && Written;
}

} // namespace

namespace {

// The SARIF log of a check: JSON in valid UTF-8 whatever the bytes were (the
// parse is strict), each message its rule's message string filled, a result
// per diagnostic at its offset, a related location per note that has a place,
// and regions that are one character or none.
std::string CheckSarifLog(const TFileCheck& Check)
{
    const std::string Text = SarifLogText(Check, 0);
    nlohmann::json Log;
    try {
        Log = nlohmann::json::parse(Text);
    } catch (const nlohmann::json::exception& Error) {
        return std::string("the SARIF log does not parse: ") + Error.what();
    }
    if (std::string Fault = CheckSarifMessages(Text); !Fault.empty())
        return Fault;
    // Results are compared by index with Check.Diagnostics, in the same order.
    const nlohmann::json& Results = Log.at("runs").at(0).at("results");
    if (Results.size() != Check.Diagnostics.size())
        return "the SARIF log has " + std::to_string(Results.size()) + " results";
    for (std::size_t Index = 0; Index < Results.size(); ++Index) {
        const TDiagnostic& D = Check.Diagnostics[Index];
        const nlohmann::json& Result = Results[Index];
        const auto Places = std::count_if(D.Notes.begin(), D.Notes.end(),
                                          [](const TDiagnosticNote& Note) { return Note.Offset != NoPlace; });
        // relatedLocations must be absent when no note has a place, and otherwise hold one entry
        // per placed note.
        if (Result.at("ruleId") != std::string(D.Name()) ||
            (Places == 0 ? Result.contains("relatedLocations")
                         : Result.at("relatedLocations").size() != static_cast<std::size_t>(Places)))
            return "the SARIF result of " + std::string(D.Name()) + " is not its diagnostic";
        const nlohmann::json& Region = Result.at("locations").at(0).at("physicalLocation").at("region");
        const auto ByteOffset = Region.at("byteOffset").get<std::int64_t>();
        const auto ByteLength = Region.at("byteLength").get<std::int64_t>();
        // The diagnostic's offset must lie in [ByteOffset, ByteOffset + max(ByteLength, 1)], so a
        // zero-length region still admits its start and one past it; the region must be a single
        // line whose end column is at most two past its start.
        if (ByteOffset > D.Offset || D.Offset > ByteOffset + std::max<std::int64_t>(ByteLength, 1) ||
            Region.at("startColumn") < 1 || Region.at("startLine") < 1 ||
            Region.at("endLine") != Region.at("startLine") ||
            Region.at("endColumn").get<std::int64_t>() - Region.at("startColumn").get<std::int64_t>() > 2 ||
            Region.at("endColumn") < Region.at("startColumn"))
            return "the SARIF region of " + std::string(D.Name()) + " at " + std::to_string(D.Offset) + " is " + Region.dump();
    }
    return {};
}

// The skills of a text as mkskills reads them, each with where its element
// begins; none when the reader refuses the text.
struct TReadSkill {
    // Offset of the skill element's "<".
    std::int64_t Offset;
    std::string Name;
    std::int16_t Useable;
    // False when ReadSkill threw; Name and Useable then hold whatever Values holds at that point.
    bool Valid; // its useable value is integer text
};
std::optional<std::vector<TReadSkill>> ReadSkills(const std::string& Text)
{
    TXMLStringReader Reader{Text};
    TXMLNodePtr Document;
    try {
        Document = Reader.ParseDocument();
    } catch (const EXMLError&) {
        return std::nullopt;
    }
    std::vector<TReadSkill> Skills;
    // Only the children of the skill list that IsSkill accepts are read, in document order.
    for (const TXMLNode* Node : FindSkillList(*Document).Children) {
        if (!IsSkill(*Node))
            continue;
        TSkillValues Values;
        bool Valid = true;
        try {
            ReadSkill(*Node, Values);
        } catch (const EXMLError&) {
            Valid = false;
        }
        // The name directly follows the "<", so one byte before the name is the element's start.
        Skills.push_back({Reader.OffsetOf(Node->Name.data()) - 1, std::string(Values.Name), Values.Useable, Valid});
    }
    return Skills;
}

// What --fix must keep: every byte outside a fix; after it, no fix is left to
// apply; every skill without a diagnostic of its own reads as before.
std::string CheckFixes(const TFileCheck& Check)
{
    const std::string Text(Check.Text);
    std::vector<TFixIt> Fixes;
    for (const TDiagnostic& D : Check.Diagnostics)
        Fixes.insert(Fixes.end(), D.Fixes.begin(), D.Fixes.end());
    // All fixes from all diagnostics are applied in one round.
    const TFixed Round = ApplyFixes(Text, Fixes);
    // The bytes between the fixes applied are the text's own, in order.
    std::size_t Kept = 0, At = 0;
    // Sorted by offset; the stable sort keeps equal offsets in their original order. At walks the
    // output and Kept the input.
    std::stable_sort(Fixes.begin(), Fixes.end(), [](const TFixIt& A, const TFixIt& B) { return A.Offset < B.Offset; });
    for (const TFixIt& Fix : Fixes) {
        // A fix starting inside the span of an earlier one is left out of the walk.
        if (Fix.Offset < static_cast<std::int64_t>(Kept))
            continue;
        const auto Start = static_cast<std::size_t>(Fix.Offset);
        if (Round.Text.compare(At, Start - Kept, Text, Kept, Start - Kept) != 0)
            return "a fix changed bytes outside itself";
        // Worked case: in "abcdef", a fix at 2 of length 1 with text "XY" compares output[0,2)
        // with input[0,2), then sets At to 4 and Kept to 3, so the tail compares output[4..] with
        // input[3..].
        At += Start - Kept + Fix.Text.size();
        Kept = Start + static_cast<std::size_t>(Fix.Length);
    }
    if (Round.Text.compare(At, std::string::npos, Text, Kept, std::string::npos) != 0)
        return "a fix changed bytes after the last fix";

    // A full --fix run, then a fresh check of its result.
    const TFixed Fixed = FixSkillsText(InputFileName, Text);
    const TFileCheck After = CheckSkillsText(InputFileName, Fixed.Text);
    if (Check.Outcome.Completes && !After.Outcome.Completes)
        return "--fix made a file that mkskills completes one it stops on";
    for (const TDiagnostic& D : After.Diagnostics)
        if (!D.Fixes.empty())
            return "a fix of " + std::string(D.Name()) + " is left after --fix";
    const auto Before = ReadSkills(Text);
    // When the reader refuses the original text, there are no skills to compare.
    if (!Before)
        return {};
    const auto Now = ReadSkills(Fixed.Text);
    if (!Now || Now->size() != Before->size())
        return "--fix changed the skills of a text the reader takes";
    for (std::size_t I = 0; I < Before->size(); ++I) {
        const TReadSkill& Skill = (*Before)[I];
        // A skill's span runs to the next skill's start, or to the end of the text for the last
        // skill; any diagnostic inside it exempts that skill.
        const std::int64_t End = I + 1 < Before->size() ? (*Before)[I + 1].Offset : static_cast<std::int64_t>(Text.size());
        const bool Diagnosed = std::any_of(Check.Diagnostics.begin(), Check.Diagnostics.end(), [&](const TDiagnostic& D) {
            return D.Offset >= Skill.Offset && D.Offset < End;
        });
        const TReadSkill& Then = (*Now)[I];
        if (!Diagnosed && (Then.Name != Skill.Name || Then.Useable != Skill.Useable || Then.Valid != Skill.Valid))
            return "--fix changed skill " + std::to_string(I) + ", which had no diagnostic";
    }
    return {};
}

} // namespace

std::string CheckSkillcheckInput(std::string_view Bytes)
{
    const TFileCheck Check = CheckSkillsText(InputFileName, std::string(Bytes));
    const auto Size = static_cast<std::int64_t>(Bytes.size());
    std::size_t Lines = 0;
    for (const TDiagnostic& D : Check.Diagnostics) {
        // Diagnostics may stand at Size; notes may also be NoPlace, the lowest value allowed.
        if (D.Offset < 0 || D.Offset > Size)
            return "diagnostic " + std::string(D.Name()) + " at " + std::to_string(D.Offset);
        for (const TDiagnosticNote& Note : D.Notes)
            if (Note.Offset < NoPlace || Note.Offset > Size)
                return "a note of " + std::string(D.Name()) + " at " + std::to_string(Note.Offset);
        // Each diagnostic and each of its notes must show up as a line in the report.
        Lines += 1 + D.Notes.size();
    }
    for (std::size_t I = 1; I < Check.Diagnostics.size(); ++I)
        if (Check.Diagnostics[I].Offset < Check.Diagnostics[I - 1].Offset)
            return "diagnostic " + std::string(Check.Diagnostics[I].Name()) + " out of text order";
    const TLineIndex LineIndex(Check.Text);
    // A column may be one past the line's last character, but no further.
    for (const TDiagnostic& D : Check.Diagnostics)
        if (D.Offset >= 0 && LineIndex.At(D.Offset).Column > static_cast<std::int64_t>(LineIndex.LineOf(D.Offset).size()) + 1)
            return "diagnostic " + std::string(D.Name()) + " at a column past its line's end";
    const std::size_t Errors = Check.Count(TSeverity::Error);
    if (Check.Outcome.Completes != (Errors == 0))
        return "the verdict does not follow the errors";
    // Each index record is IndexRecordSize bytes; each data record holds at least its useable
    // byte; there are no more records than skills.
    if (Check.Outcome.IndexBytes != Check.Outcome.Records * static_cast<std::int64_t>(IndexRecordSize) ||
        Check.Outcome.DataBytes < Check.Outcome.Records || Check.Outcome.Records > Check.Skills)
        return "the files it says mkskills writes do not add up";
    const std::string Report = ReportText(Check, false);
    std::size_t Heads = 0;
    for (const std::string_view Severity : {": error: ", ": warning: ", ": note: "})
        for (std::size_t At = Report.find(Severity); At != std::string::npos; At = Report.find(Severity, At + 1))
            ++Heads;
    // Counts every occurrence of the severity heads, so it may exceed Lines but must not fall
    // short of it.
    if (Heads < Lines)
        return "the report shows " + std::to_string(Heads) + " of " + std::to_string(Lines) + " lines";
    if (SummaryText(Check, true).empty())
        return "no summary";
    if (std::string Fault = CheckSarifLog(Check); !Fault.empty())
        return Fault;
    return CheckFixes(Check);
}

std::string CheckReaderInput(std::string_view Bytes)
{
    TXMLStringReader Reader{std::string(Bytes)};
    TXMLNodePtr Document;
    try {
        Document = Reader.ParseDocument();
    } catch (const EXMLError& Error) {
        // Reader errors must all report the kind name "Exception".
        if (std::strcmp(Error.KindName(), "Exception") != 0)
            return std::string("error of kind ") + Error.KindName();
        return CheckReaderError(Error, Bytes);
    } catch (const Exception& Error) {
        return "an error that is not the reader's: " + Error.Message();
    }
    return CheckDocumentTree(*Document); // the tree is destroyed on return, node by node
}

std::string CheckDriverInput(std::string_view Bytes, int ConsoleFd)
{
    ::unlink(IndexFileName);
    ::unlink(DataFileName);
    if (!WriteFile(InputFileName, Bytes))
        return "cannot write skills.xml";
    // The console file is emptied and rewound, so it holds only this run's output.
    if (::ftruncate(ConsoleFd, 0) != 0 || ::lseek(ConsoleFd, 0, SEEK_SET) != 0)
        return "cannot empty the console file";

    TRunOptions Options;
    Options.Output = ConsoleFd;
    // The input's size parity picks the limit, so both the small and the full limit get exercised.
    Options.MaxDataSize = Bytes.size() % 2 == 1 ? SmallDataLimit : MaxSkillDataSize;

    TRunOutcome Run;
    // The reader's verdict is taken on its own, before the run.
    Run.Refusal = ReaderRefusal(Bytes);
    Run.ExitStatus = RunMkskills(Options);
    Run.MaxDataSize = Options.MaxDataSize;
    Run.ModuleName = Options.ModuleName;
    std::optional<std::string> Console = ReadConsole(ConsoleFd);
    if (!Console)
        return "cannot read the console file back";
    Run.Console = std::move(*Console);
    Run.Index = ReadIfExists(IndexFileName);
    Run.Data = ReadIfExists(DataFileName);
    std::string Report;
    if (std::string Fault = CheckRunOutcome(Run, &Report); !Fault.empty())
        return Fault;
    // skillcheck is run with the same data limit as the run.
    return CheckAgreement(Run, Report, CheckSkillsText(InputFileName, std::string(Bytes), Options.MaxDataSize));
}

} // namespace mkskills
