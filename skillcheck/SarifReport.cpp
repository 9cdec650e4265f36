#include "skillcheck/SarifReport.h"

#include "skillcheck/Report.h"

#include "Host/Host.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace mkskills {

namespace {

using TJson = nlohmann::ordered_json; // members in the order written, for people reading it

const char* const SchemaUri = "https://json.schemastore.org/sarif-2.1.0.json";
const char* const InformationUri = "https://mkskills.example.org/";

// One character of UTF-8 text, or one maximal run of bytes that begins as one
// but is not: decoders show each such run as one U+FFFD, and so does the
// report, so that its columns and snippets agree with what viewers show.
struct TChar {
    std::size_t Bytes = 0;
    char32_t Point = 0xFFFD;
    bool Valid = false;
    std::int64_t Units() const { return Valid && Point >= 0x10000 ? 2 : 1; } // in UTF-16
};

TChar NextChar(std::string_view Text, std::size_t At)
{
    const auto Lead = static_cast<unsigned char>(Text[At]);
    if (Lead < 0x80)
        return {1, Lead, true};
    std::size_t Follow = 0;
    unsigned char Low = 0x80, High = 0xBF; // the range of the byte after the lead
    char32_t Point = 0;
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Follow = 1;
        Point = Lead & 0x1Fu;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Follow = 2;
        Point = Lead & 0x0Fu;
        if (Lead == 0xE0)
            Low = 0xA0; // no overlong forms
        else if (Lead == 0xED)
            High = 0x9F; // no surrogates
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Follow = 3;
        Point = Lead & 0x07u;
        if (Lead == 0xF0)
            Low = 0x90;
        else if (Lead == 0xF4)
            High = 0x8F; // nothing above U+10FFFF
    } else {
        return {1, 0xFFFD, false};
    }
    std::size_t Length = 1;
    for (; Length <= Follow; ++Length) {
        if (At + Length >= Text.size())
            return {Length, 0xFFFD, false};
        const auto Next = static_cast<unsigned char>(Text[At + Length]);
        if (Next < Low || Next > High)
            return {Length, 0xFFFD, false};
        Low = 0x80;
        High = 0xBF;
        Point = (Point << 6) | (Next & 0x3Fu);
    }
    return {Length, Point, true};
}

bool IsContinuation(char C)
{
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

void AppendUtf8(std::string& Out, char32_t Point)
{
    if (Point < 0x80) {
        Out += static_cast<char>(Point);
    } else if (Point < 0x800) {
        Out += static_cast<char>(0xC0 | (Point >> 6));
        Out += static_cast<char>(0x80 | (Point & 0x3F));
    } else if (Point < 0x10000) {
        Out += static_cast<char>(0xE0 | (Point >> 12));
        Out += static_cast<char>(0x80 | ((Point >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Point & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Point >> 18));
        Out += static_cast<char>(0x80 | ((Point >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Point >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Point & 0x3F));
    }
}

void AppendHex(std::string& Out, unsigned char Byte, std::string_view Prefix)
{
    static const char Digits[] = "0123456789ABCDEF";
    Out += Prefix;
    Out += Digits[Byte >> 4];
    Out += Digits[Byte & 0xF];
}

// Text of the file as a viewer shows it: valid UTF-8 throughout.
std::string Decoded(std::string_view Text)
{
    std::string Out;
    Out.reserve(Text.size());
    for (std::size_t At = 0; At < Text.size();) {
        const TChar C = NextChar(Text, At);
        if (C.Valid)
            Out.append(Text.substr(At, C.Bytes));
        else
            AppendUtf8(Out, 0xFFFD);
        At += C.Bytes;
    }
    return Out;
}

// Where a byte offset is for a viewer: its line, and its column in UTF-16 code
// units. Every so many bytes the column is kept, so that places far along a
// long line (a file without line breaks) are found without counting from the
// line's start each time.
class TColumns {
public:
    struct TPlace {
        std::int64_t Line = 1;
        std::int64_t Column = 1;    // of the character holding the offset
        std::int64_t CharStart = 0; // that character's first byte
        std::int64_t LineStart = 0;
        std::int64_t LineEnd = 0; // the end of the line's text, before its line end
    };

    explicit TColumns(std::string_view Text) : Text(Text), Lines(Text)
    {
        std::int64_t Column = 1;
        std::size_t Next = Step;
        for (std::size_t At = 0; At < Text.size();) {
            if (At >= Next) {
                Kept.push_back({static_cast<std::int64_t>(At), Column});
                Next = At + Step;
            }
            const char Byte = Text[At];
            if (Byte == '\n' || (Byte == '\r' && (At + 1 == Text.size() || Text[At + 1] != '\n'))) {
                ++At;
                Column = 1;
                continue;
            }
            const TChar C = NextChar(Text, At);
            At += C.Bytes;
            Column += C.Units();
        }
    }

    TPlace At(std::int64_t Offset) const
    {
        const TLineColumn ByteColumn = Lines.At(Offset);
        const std::int64_t LineStart = Offset - (ByteColumn.Column - 1);
        const std::int64_t LineEnd = LineStart + static_cast<std::int64_t>(Lines.LineOf(Offset).size());
        const std::int64_t Target = std::min(Offset, LineEnd); // a line end shows where the line's text ends
        TPlace Place{ByteColumn.Line, 1, LineStart, LineStart, LineEnd};
        const auto After = std::upper_bound(Kept.begin(), Kept.end(), Target,
                                            [](std::int64_t Value, const TKept& K) { return Value < K.Offset; });
        if (After != Kept.begin() && std::prev(After)->Offset >= LineStart) {
            Place.CharStart = std::prev(After)->Offset;
            Place.Column = std::prev(After)->Column;
        }
        while (Place.CharStart < Target) {
            const TChar C = NextChar(Text, static_cast<std::size_t>(Place.CharStart));
            if (Place.CharStart + static_cast<std::int64_t>(C.Bytes) > Target)
                break; // the offset is inside this character
            Place.CharStart += static_cast<std::int64_t>(C.Bytes);
            Place.Column += C.Units();
        }
        return Place;
    }

private:
    static constexpr std::size_t Step = 4096;
    struct TKept {
        std::int64_t Offset; // a character's first byte
        std::int64_t Column;
    };
    std::string_view Text;
    TLineIndex Lines;
    std::vector<TKept> Kept;
};

// The context shown around a place holds at most this many bytes on each side,
// as the text report's source line does.
constexpr std::int64_t Reach = 80;

class TWriter {
public:
    explicit TWriter(bool WarningsAsErrors) : WarningsAsErrors(WarningsAsErrors)
    {
        const std::vector<TDiagnosticKind>& Kinds = DiagnosticKinds();
        for (std::size_t Index = 0; Index < Kinds.size(); ++Index)
            RuleIndex.emplace(std::string(Kinds[Index].Name), static_cast<int>(Index));
    }

    void Add(const TFileCheck& Check)
    {
        if (!Seen.emplace(Check.FileName, Artifacts.size()).second)
            return; // a FILE given again is the same artifact, reported once
        const int Index = static_cast<int>(Artifacts.size());
        TJson Artifact = {{"location", {{"uri", FileUri(HostTextToUtf8(Check.FileName))}}}};
        const bool Read = std::none_of(Check.Diagnostics.begin(), Check.Diagnostics.end(),
                                       [](const TDiagnostic& D) { return D.Offset < 0; });
        if (Read)
            Artifact["length"] = Check.Text.size();
        else
            AllChecked = false;
        Artifact["roles"] = {"analysisTarget"};
        Artifacts.push_back(std::move(Artifact));
        const TFileResults File(Check, Index);
        for (const TDiagnostic& D : Check.Diagnostics)
            Results.push_back(Result(File, D));
    }

    std::string Text(int ExitStatus) const
    {
        TJson Invocation = {{"executionSuccessful", AllChecked}, {"exitCode", ExitStatus}};
        if (WarningsAsErrors) {
            TJson Overrides = TJson::array();
            for (const TDiagnosticKind& Kind : DiagnosticKinds())
                if (Kind.Severity == TSeverity::Warning)
                    Overrides.push_back(
                        {{"descriptor", {{"id", Kind.Name}, {"index", RuleIndex.at(std::string(Kind.Name))}}},
                         {"configuration", {{"level", "error"}}}});
            Invocation["ruleConfigurationOverrides"] = std::move(Overrides);
        }
        const TJson Driver = {{"name", "skillcheck"},
                              {"version", MKSKILLS_VERSION},
                              {"semanticVersion", MKSKILLS_VERSION},
                              {"informationUri", InformationUri},
                              {"rules", Rules()}};
        const TJson Run = {{"tool", {{"driver", Driver}}},
                           {"invocations", TJson::array({Invocation})},
                           {"columnKind", "utf16CodeUnits"},
                           {"artifacts", Artifacts},
                           {"results", Results}};
        const TJson Log = {{"$schema", SchemaUri}, {"version", "2.1.0"}, {"runs", TJson::array({Run})}};
        // Every string put in is valid UTF-8 already; should one not be, it is
        // mended rather than the report lost.
        return Log.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }

private:
    struct TFileResults {
        TFileResults(const TFileCheck& Check, int Index) : Check(Check), Index(Index), Columns(Check.Text) {}
        const TFileCheck& Check;
        int Index;
        TColumns Columns;
    };

    static TJson Rules()
    {
        TJson Rules = TJson::array();
        for (const TDiagnosticKind& Kind : DiagnosticKinds())
            Rules.push_back({{"id", Kind.Name},
                             {"name", FriendlyName(Kind.Name, Kind.Severity)},
                             {"shortDescription", {{"text", Sentence(std::string(Kind.Summary))}}},
                             {"defaultConfiguration", {{"level", Level(Kind.Severity)}}}});
        return Rules;
    }

    // "unknown-field" as "UnknownField"; a kind of one word gets its severity
    // too ("SyntaxError"), as the name is to say more than the id.
    static std::string FriendlyName(std::string_view Name, TSeverity Severity)
    {
        std::string Result;
        bool Upper = true;
        for (const char C : Name) {
            if (C == '-') {
                Upper = true;
                continue;
            }
            Result += Upper && C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
            Upper = false;
        }
        if (Name.find('-') == std::string_view::npos)
            Result += Severity == TSeverity::Error ? "Error" : "Warning";
        return Result;
    }

    static const char* Level(TSeverity Severity)
    {
        return Severity == TSeverity::Error ? "error" : "warning";
    }

    // A message as a sentence, ending with its full stop.
    static std::string Sentence(std::string Text)
    {
        if (!Text.empty() && Text.back() != '.' && Text.back() != '?' && Text.back() != '!')
            Text += '.';
        return Text;
    }

    TJson Result(const TFileResults& File, const TDiagnostic& D) const
    {
        const bool FileLevel = D.Offset < 0;
        std::string Message = MessageText(FileLevel ? HostTextToUtf8(D.Message) : D.Message);
        for (const TDiagnosticNote& Note : D.Notes)
            if (Note.Offset == NoPlace)
                Message = Sentence(std::move(Message)) + " Note: " + NoteText(Note, FileLevel);
        TJson Result;
        Result["ruleId"] = D.Name;
        if (const auto Rule = RuleIndex.find(D.Name); Rule != RuleIndex.end())
            Result["ruleIndex"] = Rule->second;
        Result["level"] = D.Severity == TSeverity::Error || WarningsAsErrors ? "error" : "warning";
        Result["message"] = {{"text", Sentence(std::move(Message))}};
        Result["locations"] = TJson::array({Location(File, D.Offset)});
        TJson Related = TJson::array();
        int Id = 0;
        for (const TDiagnosticNote& Note : D.Notes) {
            if (Note.Offset == NoPlace)
                continue;
            TJson Where = Location(File, Note.Offset);
            Where["id"] = ++Id;
            Where["message"] = {{"text", NoteText(Note, FileLevel)}};
            Related.push_back(std::move(Where));
        }
        if (!Related.empty())
            Result["relatedLocations"] = std::move(Related);
        return Result;
    }

    // A file-level diagnostic speaks of the file's name and the system's
    // reason, in the system's code page; the others quote the file's text.
    static std::string NoteText(const TDiagnosticNote& Note, bool FileLevel)
    {
        return Sentence(MessageText(FileLevel ? HostTextToUtf8(Note.Text) : Note.Text));
    }

    TJson Location(const TFileResults& File, std::int64_t Offset) const
    {
        TJson Physical = {
            {"artifactLocation", {{"uri", FileUri(HostTextToUtf8(File.Check.FileName))}, {"index", File.Index}}}};
        if (Offset >= 0 && Offset <= static_cast<std::int64_t>(File.Check.Text.size())) {
            Physical["region"] = Region(File, Offset);
            if (TJson Context = ContextRegion(File, Offset); !Context.is_null())
                Physical["contextRegion"] = std::move(Context);
        }
        return {{"physicalLocation", std::move(Physical)}};
    }

    // The character at Offset; at a line end or the file's end, the empty
    // place there.
    static TJson Region(const TFileResults& File, std::int64_t Offset)
    {
        const std::string_view Text = File.Check.Text;
        const TColumns::TPlace Place = File.Columns.At(Offset);
        TChar C;
        if (Place.CharStart < Place.LineEnd)
            C = NextChar(Text, static_cast<std::size_t>(Place.CharStart));
        const std::int64_t End = Place.CharStart + static_cast<std::int64_t>(C.Bytes);
        return {{"startLine", Place.Line},
                {"startColumn", Place.Column},
                {"endLine", Place.Line},
                {"endColumn", Place.Column + (C.Bytes > 0 ? C.Units() : 0)},
                {"byteOffset", Offset},
                {"byteLength", std::max<std::int64_t>(End - Offset, 0)},
                {"snippet", {{"text", Decoded(Text.substr(static_cast<std::size_t>(Place.CharStart),
                                                           C.Bytes))}}}};
    }

    // The line around Offset, at most Reach bytes on either side of its
    // character; on an empty line (the end of a file that ends with a line
    // end, say), the line before it too.
    static TJson ContextRegion(const TFileResults& File, std::int64_t Offset)
    {
        const std::string_view Text = File.Check.Text;
        const TColumns::TPlace Place = File.Columns.At(Offset);
        std::int64_t Start = Place.CharStart;
        std::int64_t End = Place.CharStart;
        while (End < Place.LineEnd && End - Place.CharStart <= Reach)
            End += static_cast<std::int64_t>(NextChar(Text, static_cast<std::size_t>(End)).Bytes);
        TColumns::TPlace Last = Place; // where the context ends
        if (Place.LineStart == Place.LineEnd && Place.LineStart > 0) {
            Start = File.Columns.At(Place.LineStart - 1).LineEnd;
            End = Place.LineStart;
        } else {
            Last = File.Columns.At(End);
        }
        const TColumns::TPlace Line = File.Columns.At(Start);
        Start = std::max(Line.LineStart, Start - Reach);
        // Within the line, a byte that continues no character begins one,
        // whichever byte decoding began at.
        if (Start > Line.LineStart)
            while (Start < Line.CharStart && IsContinuation(Text[static_cast<std::size_t>(Start)]))
                ++Start;
        if (End <= Start)
            return nullptr;
        const TColumns::TPlace First = File.Columns.At(Start);
        return {{"startLine", First.Line},
                {"startColumn", First.Column},
                {"endLine", Last.Line},
                {"endColumn", Last.Column},
                {"byteOffset", Start},
                {"byteLength", End - Start},
                {"snippet", {{"text", Decoded(Text.substr(static_cast<std::size_t>(Start),
                                                           static_cast<std::size_t>(End - Start)))}}}};
    }

    bool WarningsAsErrors;
    std::map<std::string, int, std::less<>> RuleIndex;
    std::map<std::string, std::size_t> Seen;
    TJson Artifacts = TJson::array();
    TJson Results = TJson::array();
    bool AllChecked = true; // every FILE could be read and checked
};

} // namespace

std::string MessageText(std::string_view Text)
{
    std::string Out;
    Out.reserve(Text.size());
    for (std::size_t At = 0; At < Text.size();) {
        const TChar C = NextChar(Text, At);
        if (!C.Valid || C.Point < 0x20 || C.Point == 0x7F) {
            for (std::size_t I = 0; I < C.Bytes; ++I)
                AppendHex(Out, static_cast<unsigned char>(Text[At + I]), "\\x");
        } else {
            Out.append(Text.substr(At, C.Bytes));
        }
        At += C.Bytes;
    }
    return Out;
}

std::string FileUri(std::string_view FileName, TPathStyle Style)
{
    std::string Path(FileName);
    if (Style == TPathStyle::Windows)
        std::replace(Path.begin(), Path.end(), '\\', '/');
    std::string Uri;
    std::size_t Kept = 0; // bytes of Path taken over as they are
    const auto Letter = [](char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); };
    if (Style == TPathStyle::Windows && Path.size() >= 3 && Letter(Path[0]) && Path[1] == ':' && Path[2] == '/') {
        Uri = "file:///" + Path.substr(0, 2); // C:/dir
        Kept = 2;
    } else if (Style == TPathStyle::Windows && Path.starts_with("//")) {
        Uri = "file:"; // //server/share: the server is the authority
    } else if (Style == TPathStyle::Posix && Path.starts_with("/")) {
        Uri = "file://";
    }
    for (std::size_t At = Kept; At < Path.size(); ++At) {
        const char C = Path[At];
        if (Letter(C) || (C >= '0' && C <= '9') || C == '-' || C == '.' || C == '_' || C == '~' || C == '/')
            Uri += C;
        else
            AppendHex(Uri, static_cast<unsigned char>(C), "%");
    }
    return Uri;
}

struct TSarifLog::TImpl {
    TWriter Writer;
};

TSarifLog::TSarifLog(bool WarningsAsErrors) : Impl(std::make_unique<TImpl>(TImpl{TWriter(WarningsAsErrors)})) {}

TSarifLog::~TSarifLog() = default;

void TSarifLog::Add(const TFileCheck& Check)
{
    Impl->Writer.Add(Check);
}

std::string TSarifLog::Text(int ExitStatus) const
{
    return Impl->Writer.Text(ExitStatus);
}

} // namespace mkskills
