#include "skillcheck/SarifReport.h"

#include "skillcheck/JsonWriter.h"
#include "skillcheck/Utf8.h"

#include "Host/Host.h"
#include "Strlib/Hex.h"

#include <algorithm>
#include <optional>
#include <span>
#include <sstream>
#include <vector>

namespace mkskills {

namespace {

const char* const SchemaUri = "https://json.schemastore.org/sarif-2.1.0.json";
const char* const InformationUri = "https://mkskills.example.org/";

void AppendHex(std::string& Out, unsigned char Byte, std::string_view Prefix)
{
    Out += Prefix;
    Out += HexDigit(Byte >> 4);
    Out += HexDigit(Byte);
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

    bool Of(std::string_view Other) const { return Lines.Of(Other); }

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
            const TUtf8Char C = NextUtf8Char(Text, At);
            At += C.Bytes;
            Column += C.Units();
        }
    }

    TPlace At(std::int64_t Offset) const
    {
        const TLineColumn ByteColumn = Lines.At(Offset);
        const std::int64_t LineStart = Lines.LineStart(Offset);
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
            const TUtf8Char C = NextUtf8Char(Text, static_cast<std::size_t>(Place.CharStart));
            if (Place.CharStart + static_cast<std::int64_t>(C.Bytes) > Target)
                break; // the offset is inside this character
            Place.CharStart += static_cast<std::int64_t>(C.Bytes);
            Place.Column += C.Units();
        }
        return Place;
    }

private:
    static constexpr std::size_t Step = 256;
    struct TKept {
        std::int64_t Offset; // a character's first byte
        std::int64_t Column;
    };
    std::string_view Text;
    TLineIndex Lines;
    std::vector<TKept> Kept;
};

// A region of the file: its lines and columns as a viewer counts them, its
// bytes, and its text as a viewer shows it.
struct TRegion {
    TColumns::TPlace First, Last;
    std::int64_t ByteOffset = 0;
    std::int64_t ByteLength = 0;
    std::string Snippet;
};

// The character at Offset; at a line end or the file's end, the empty place there.
TRegion CharacterAt(std::string_view Text, const TColumns& Columns, std::int64_t Offset)
{
    const TColumns::TPlace Place = Columns.At(Offset);
    TUtf8Char C;
    if (Place.CharStart < Place.LineEnd)
        C = NextUtf8Char(Text, static_cast<std::size_t>(Place.CharStart));
    TColumns::TPlace Last = Place;
    Last.Column += C.Bytes > 0 ? C.Units() : 0;
    // In bytes the same region as in columns: the whole character.
    return {Place, Last, Place.CharStart, static_cast<std::int64_t>(C.Bytes),
            DecodedUtf8(Text.substr(static_cast<std::size_t>(Place.CharStart), C.Bytes))};
}

// The line around Offset, at most ShownReach bytes on either side of its
// character; on an empty line (the end of a file that ends with a line end,
// say), the line before it too. None when that is empty.
std::optional<TRegion> ContextAt(std::string_view Text, const TColumns& Columns, std::int64_t Offset)
{
    const TColumns::TPlace Place = Columns.At(Offset);
    std::int64_t Start = Place.CharStart;
    std::int64_t End = Place.CharStart;
    while (End < Place.LineEnd && End - Place.CharStart <= ShownReach)
        End += static_cast<std::int64_t>(NextUtf8Char(Text, static_cast<std::size_t>(End)).Bytes);
    TColumns::TPlace Last = Place; // where the context ends
    if (Place.LineStart == Place.LineEnd && Place.LineStart > 0) {
        Start = Columns.At(Place.LineStart - 1).LineEnd;
        End = Place.LineStart;
    } else {
        Last = Columns.At(End);
    }
    const TColumns::TPlace Line = Columns.At(Start);
    Start = std::max(Line.LineStart, Start - ShownReach);
    // Within the line, a byte that continues no character begins one,
    // whichever byte decoding began at.
    if (Start > Line.LineStart)
        while (Start < Line.CharStart && IsUtf8Continuation(Text[static_cast<std::size_t>(Start)]))
            ++Start;
    if (End <= Start)
        return std::nullopt;
    return TRegion{Columns.At(Start), Last, Start, End - Start,
                   DecodedUtf8(Text.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(End - Start)))};
}

const char* Level(TSeverity Severity)
{
    return Severity == TSeverity::Error ? "error" : "warning";
}

std::optional<std::int64_t> RuleIndexOf(std::string_view Name)
{
    const std::vector<TDiagnosticKind>& Kinds = DiagnosticKinds();
    for (std::size_t Index = 0; Index < Kinds.size(); ++Index)
        if (Kinds[Index].Name == Name)
            return static_cast<std::int64_t>(Index);
    return std::nullopt;
}

// Whether Text needs a full stop to end as a sentence.
bool NeedsStop(std::string_view Text)
{
    return !Text.empty() && Text.back() != '.' && Text.back() != '?' && Text.back() != '!';
}

// A message as a sentence, ending with its full stop.
std::string Sentence(std::string Text)
{
    if (NeedsStop(Text))
        Text += '.';
    return Text;
}

// A file-level diagnostic speaks of the file's name and the system's reason,
// in the system's code page; the others quote the file's text.
std::string LogText(const std::string& Text, bool FileLevel)
{
    return MessageText(FileLevel ? HostTextToUtf8(Text) : Text);
}

std::string NoteText(const TDiagnosticNote& Note, bool FileLevel)
{
    return Sentence(LogText(FormatMessage(Note.Message), FileLevel));
}

// What the notes without a place of their own say, as the end of the
// result's message: " Note: ..." for each.
std::string UnplacedNotes(const TDiagnostic& D, bool FileLevel)
{
    std::string Text;
    for (const TDiagnosticNote& Note : D.Notes)
        if (Note.Offset == NoPlace)
            Text.append(" Note: ").append(NoteText(Note, FileLevel));
    return Text;
}

// Whether a kind's diagnostics have notes, which may stand without a place.
bool HasNotes(TKind Kind)
{
    const std::span<const TMessageTemplate> All = MessageTemplates();
    return std::any_of(All.begin(), All.end(),
                       [&](const TMessageTemplate& T) { return T.Role == TMessageRole::Note && T.Kind == Kind; });
}

// A result's message string as its rule gives it: the diagnostic's message
// as a sentence, then, for a kind with notes, one more argument for what its
// notes without a place say. (No argument ends a sentence where a template
// ends with it.) Written in pieces, as the log's head asks for no memory.
void PutResultTemplate(TJsonWriter& Json, const TMessageTemplate& Message)
{
    Json.BeginString();
    Json.StringPiece(Message.Text);
    Json.StringPiece(NeedsStop(Message.Text) ? "." : "");
    if (HasNotes(Message.Kind)) {
        const std::size_t Count = PlaceholderCount(Message.Text); // a template takes fewer than ten
        const char Slot[] = {'{', static_cast<char>('0' + Count), '}'};
        Json.StringPiece(std::string_view(Slot, sizeof Slot));
    }
    Json.EndString();
}

// What a fix does, in a sentence.
std::string FixDescription(std::string_view Text, const TFixIt& Fix)
{
    const auto Quoted = [](std::string_view Piece) {
        std::string Text = "\"";
        Text += MessageText(Piece);
        Text += '"';
        return Text;
    };
    if (Fix.Offset == 0 && Fix.Length == static_cast<std::int64_t>(Text.size()) && Fix.Length > 0)
        return "Write the file as UTF-8.";
    const std::string_view Old = Text.substr(static_cast<std::size_t>(Fix.Offset), static_cast<std::size_t>(Fix.Length));
    if (Fix.Text.empty())
        return Old == "\xEF\xBB\xBF" ? "Remove the byte-order mark." : "Remove " + Quoted(Old) + ".";
    return "Write " + Quoted(Fix.Text) + (Old.empty() ? "" : " for " + Quoted(Old)) + ".";
}

// A FILE as its URI, handed on in pieces; asks for no memory, so that it also
// serves when memory has run out.
template <typename TPut>
void PutFileUri(std::string_view Path, TPathStyle Style, TPut Put)
{
    const auto Letter = [](char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); };
    const auto Slash = [&](char C) { return C == '/' || (Style == TPathStyle::Windows && C == '\\'); };
    std::size_t Kept = 0; // bytes of Path taken over as they are
    if (Style == TPathStyle::Windows && Path.size() >= 3 && Letter(Path[0]) && Path[1] == ':' && Slash(Path[2])) {
        Put("file:///"); // C:/dir
        Put(Path.substr(0, 2));
        Kept = 2;
    } else if (Style == TPathStyle::Windows && Path.size() >= 2 && Slash(Path[0]) && Slash(Path[1])) {
        Put("file:"); // //server/share: the server is the authority
    } else if (Style == TPathStyle::Posix && Path.starts_with("/")) {
        Put("file://");
    }
    for (std::size_t At = Kept; At < Path.size(); ++At) {
        const char C = Path[At];
        if (Slash(C)) {
            Put("/");
        } else if (Letter(C) || (C >= '0' && C <= '9') || C == '-' || C == '.' || C == '_' || C == '~') {
            Put(std::string_view(&Path[At], 1));
        } else {
            const auto Byte = static_cast<unsigned char>(C);
            const char Escape[] = {'%', HexDigit(Byte >> 4), HexDigit(Byte)};
            Put(std::string_view(Escape, sizeof Escape));
        }
    }
}

// "unknown-field" as "UnknownField"; a kind of one word gets its severity
// too ("SyntaxError"), as the name is to say more than the id.
void PutFriendlyName(TJsonWriter& Json, std::string_view Name, TSeverity Severity)
{
    Json.BeginString();
    bool Upper = true;
    for (const char C : Name) {
        if (C == '-') {
            Upper = true;
            continue;
        }
        const char Shown = Upper && C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C;
        Json.StringPiece(std::string_view(&Shown, 1));
        Upper = false;
    }
    if (Name.find('-') == std::string_view::npos)
        Json.StringPiece(Severity == TSeverity::Error ? "Error" : "Warning");
    Json.EndString();
}

} // namespace

std::string MessageText(std::string_view Text)
{
    std::string Out;
    Out.reserve(Text.size());
    for (std::size_t At = 0; At < Text.size();) {
        const TUtf8Char C = NextUtf8Char(Text, At);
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
    std::string Uri;
    PutFileUri(FileName, Style, [&](std::string_view Piece) { Uri.append(Piece); });
    return Uri;
}

struct TSarifLog::TImpl {
    struct TArtifact {
        std::string FileName;
        std::string Uri;
        std::optional<std::size_t> Length; // none when the file was not read through
    };

    TImpl(std::ostream& Out, bool WarningsAsErrors) : Json(Out), WarningsAsErrors(WarningsAsErrors) {}

    void Head()
    {
        Json.BeginObject();
        Json.Member("$schema", SchemaUri);
        Json.Member("version", "2.1.0");
        Json.Key("runs");
        Json.BeginArray();
        Json.BeginObject();
        Json.Key("tool");
        Json.BeginObject();
        Json.Key("driver");
        Json.BeginObject();
        Json.Member("name", "skillcheck");
        Json.Member("version", MKSKILLS_VERSION);
        Json.Member("semanticVersion", MKSKILLS_VERSION);
        Json.Member("informationUri", InformationUri);
        Json.Key("rules");
        Json.BeginArray();
        for (std::size_t Index = 0; Index < DiagnosticKinds().size(); ++Index) {
            const TDiagnosticKind& Kind = DiagnosticKinds()[Index];
            Json.BeginObject();
            Json.Member("id", Kind.Name);
            Json.Key("name");
            PutFriendlyName(Json, Kind.Name, Kind.Severity);
            Json.Key("shortDescription");
            Json.BeginObject();
            Json.Key("text");
            Json.BeginString();
            Json.StringPiece(Kind.Summary);
            Json.StringPiece(NeedsStop(Kind.Summary) ? "." : "");
            Json.EndString();
            Json.EndObject();
            MessageStrings(static_cast<TKind>(Index));
            Json.Key("defaultConfiguration");
            Json.BeginObject();
            Json.Member("level", Level(Kind.Severity));
            Json.EndObject();
            Json.EndObject();
        }
        Json.EndArray();
        Json.EndObject();
        Json.EndObject();
        Json.Member("columnKind", "utf16CodeUnits");
        Json.Key("results");
        Json.BeginArray();
    }

    void Start(const TFileCheck& Check)
    {
        Current.reset();
        Columns.reset();
        Skip = false;
        for (const TArtifact& Artifact : Artifacts)
            if (Artifact.FileName == Check.FileName) {
                Skip = true; // a FILE given again is the same artifact, reported once
                return;
            }
        TArtifact Artifact{Check.FileName, {}, std::nullopt};
        PutFileUri(HostTextToUtf8(Check.FileName), NativePathStyle,
                   [&](std::string_view Piece) { Artifact.Uri.append(Piece); });
        Artifacts.push_back(std::move(Artifact));
        Current = Artifacts.size() - 1;
        Read = true;
    }

    void Add(const TFileCheck& Check, const TDiagnostic& D)
    {
        if (Skip || !Current)
            return;
        if (D.Offset < 0)
            Read = false;
        if (!Columns || !Columns->Of(Check.Text))
            Columns.emplace(Check.Text);
        // Written whole or not at all: a result cut short by a failure would
        // leave the log unreadable.
        Json.Hold(Buffer);
        try {
            Result(Check, D);
        } catch (...) {
            Json.Drop();
            throw;
        }
        Json.Release();
    }

    void Done(const TFileCheck& Check)
    {
        Columns.reset();
        if (Skip || !Current)
            return;
        if (Read)
            Artifacts[*Current].Length = Check.Text.size();
    }

    void OutOfMemory(std::string_view FileName) noexcept
    {
        Columns.reset();
        Json.Drop();
        if (Skip)
            return;
        AllChecked = false;
        if (Current)
            Artifacts[*Current].Length.reset();
        Json.BeginObject();
        Json.Member("ruleId", KindOf(TKind::OutOfMemory).Name);
        Json.Member("ruleIndex", RuleIndexOf(KindOf(TKind::OutOfMemory).Name).value_or(0));
        Json.Member("level", "error");
        Json.Key("message");
        Json.BeginObject();
        Json.Key("text");
        Json.BeginString();
        Json.StringPiece(OutOfMemoryMessage);
        Json.StringPiece(" Note: ");
        Json.StringPiece(OutOfMemoryNote);
        Json.StringPiece(".");
        Json.EndString();
        Json.Member("id", TemplateOf(TMessageId::OutOfMemory).Name);
        Json.Key("arguments"); // its one argument: the note
        Json.BeginArray();
        Json.BeginString();
        Json.StringPiece(" Note: ");
        Json.StringPiece(OutOfMemoryNote);
        Json.StringPiece(".");
        Json.EndString();
        Json.EndArray();
        Json.EndObject();
        Json.Key("locations");
        Json.BeginArray();
        Json.BeginObject();
        Json.Key("physicalLocation");
        Json.BeginObject();
        Json.Key("artifactLocation");
        Json.BeginObject();
        Json.Key("uri");
        Json.BeginString();
        if (Current)
            Json.StringPiece(Artifacts[*Current].Uri);
        else // not recorded for want of memory: the name's bytes as they are
            PutFileUri(FileName, NativePathStyle, [&](std::string_view Piece) { Json.StringPiece(Piece); });
        Json.EndString();
        if (Current)
            Json.Member("index", *Current);
        Json.EndObject();
        Json.EndObject();
        Json.EndObject();
        Json.EndArray();
        Json.EndObject();
        Current.reset();
    }

    void Finish(int ExitStatus)
    {
        Json.EndArray(); // the results
        Json.Key("artifacts");
        Json.BeginArray();
        for (const TArtifact& Artifact : Artifacts) {
            Json.BeginObject();
            Json.Key("location");
            Json.BeginObject();
            Json.Member("uri", Artifact.Uri);
            Json.EndObject();
            if (Artifact.Length)
                Json.Member("length", *Artifact.Length);
            else
                AllChecked = false;
            Json.Key("roles");
            Json.BeginArray();
            Json.String("analysisTarget");
            Json.EndArray();
            Json.EndObject();
        }
        Json.EndArray();
        Json.Key("invocations");
        Json.BeginArray();
        Json.BeginObject();
        Json.Member("executionSuccessful", AllChecked);
        Json.Member("exitCode", ExitStatus);
        if (WarningsAsErrors) {
            Json.Key("ruleConfigurationOverrides");
            Json.BeginArray();
            for (const TDiagnosticKind& Kind : DiagnosticKinds()) {
                if (Kind.Severity != TSeverity::Warning)
                    continue;
                Json.BeginObject();
                Json.Key("descriptor");
                Json.BeginObject();
                Json.Member("id", Kind.Name);
                Json.Member("index", RuleIndexOf(Kind.Name).value_or(0));
                Json.EndObject();
                Json.Key("configuration");
                Json.BeginObject();
                Json.Member("level", "error");
                Json.EndObject();
                Json.EndObject();
            }
            Json.EndArray();
        }
        Json.EndObject();
        Json.EndArray();
        Json.EndObject(); // the run
        Json.EndArray();
        Json.EndObject(); // the log
        Json.Newline();
    }

private:
    void Result(const TFileCheck& Check, const TDiagnostic& D)
    {
        Json.BeginObject();
        Json.Member("ruleId", D.Name());
        if (const std::optional<std::int64_t> Rule = RuleIndexOf(D.Name()))
            Json.Member("ruleIndex", *Rule);
        Json.Member("level", D.Severity() == TSeverity::Error || WarningsAsErrors ? "error" : "warning");
        ResultMessage(D);
        Json.Key("locations");
        Json.BeginArray();
        Json.BeginObject();
        Location(Check, D.Offset);
        Json.EndObject();
        Json.EndArray();
        std::int64_t Id = 0;
        for (const TDiagnosticNote& Note : D.Notes) {
            if (Note.Offset == NoPlace)
                continue;
            if (Id == 0) {
                Json.Key("relatedLocations");
                Json.BeginArray();
            }
            Json.BeginObject();
            Location(Check, Note.Offset);
            Json.Member("id", ++Id);
            Json.Key("message");
            Json.BeginObject();
            Json.Member("text", NoteText(Note, D.Offset < 0));
            Json.EndObject();
            Json.EndObject();
        }
        if (Id > 0)
            Json.EndArray();
        if (!D.Fixes.empty())
            Fixes(Check, D.Fixes);
        Json.EndObject();
    }

    // The result's message: its text, and the same as the rule's message
    // string (PutResultTemplate) and the arguments that fill it.
    void ResultMessage(const TDiagnostic& D)
    {
        const bool FileLevel = D.Offset < 0;
        const std::string Notes = UnplacedNotes(D, FileLevel);
        Json.Key("message");
        Json.BeginObject();
        Json.Member("text", Sentence(LogText(FormatMessage(D.Message), FileLevel)) + Notes);
        Json.Member("id", TemplateOf(D.Message.Id).Name);
        const std::size_t Count = PlaceholderCount(TemplateOf(D.Message.Id).Text);
        if (Count > 0 || HasNotes(D.Kind)) {
            Json.Key("arguments");
            Json.BeginArray();
            for (std::size_t Index = 0; Index < Count; ++Index)
                Json.String(Index < D.Message.Arguments.size() ? LogText(D.Message.Arguments[Index], FileLevel)
                                                               : std::string());
            if (HasNotes(D.Kind))
                Json.String(Notes);
            Json.EndArray();
        }
        Json.EndObject();
    }

    // The templates of the messages of a kind's results, by their ids.
    void MessageStrings(TKind Kind)
    {
        Json.Key("messageStrings");
        Json.BeginObject();
        for (const TMessageTemplate& Message : MessageTemplates()) {
            if (Message.Role != TMessageRole::Diagnostic || Message.Kind != Kind)
                continue;
            Json.Key(Message.Name);
            Json.BeginObject();
            Json.Key("text");
            PutResultTemplate(Json, Message);
            Json.EndObject();
        }
        Json.EndObject();
    }

    // The fix-its, as one fix of the artifact: each replacement by bytes.
    void Fixes(const TFileCheck& Check, const std::vector<TFixIt>& Fixes)
    {
        Json.Key("fixes");
        Json.BeginArray();
        Json.BeginObject();
        Json.Key("description");
        Json.BeginObject();
        Json.Member("text", FixDescription(Check.Text, Fixes.front()));
        Json.EndObject();
        Json.Key("artifactChanges");
        Json.BeginArray();
        Json.BeginObject();
        ArtifactLocation();
        Json.Key("replacements");
        Json.BeginArray();
        for (const TFixIt& Fix : Fixes) {
            Json.BeginObject();
            Json.Key("deletedRegion");
            Json.BeginObject();
            Json.Member("byteOffset", Fix.Offset);
            Json.Member("byteLength", Fix.Length);
            Json.EndObject();
            if (!Fix.Text.empty()) {
                Json.Key("insertedContent");
                Json.BeginObject();
                Json.Member("text", DecodedUtf8(Fix.Text));
                Json.EndObject();
            }
            Json.EndObject();
        }
        Json.EndArray();
        Json.EndObject();
        Json.EndArray();
        Json.EndObject();
        Json.EndArray();
    }

    // The artifactLocation member: the current file, by its URI and index.
    void ArtifactLocation()
    {
        Json.Key("artifactLocation");
        Json.BeginObject();
        Json.Member("uri", Artifacts[*Current].Uri);
        Json.Member("index", *Current);
        Json.EndObject();
    }

    // The physicalLocation member of a location.
    void Location(const TFileCheck& Check, std::int64_t Offset)
    {
        Json.Key("physicalLocation");
        Json.BeginObject();
        ArtifactLocation();
        if (Offset >= 0 && Offset <= static_cast<std::int64_t>(Check.Text.size())) {
            Json.Key("region");
            Region(CharacterAt(Check.Text, *Columns, Offset));
            if (const std::optional<TRegion> Context = ContextAt(Check.Text, *Columns, Offset)) {
                Json.Key("contextRegion");
                Region(*Context);
            }
        }
        Json.EndObject();
    }

    void Region(const TRegion& R)
    {
        Json.BeginObject();
        Json.Member("startLine", R.First.Line);
        Json.Member("startColumn", R.First.Column);
        Json.Member("endLine", R.Last.Line);
        Json.Member("endColumn", R.Last.Column);
        Json.Member("byteOffset", R.ByteOffset);
        Json.Member("byteLength", R.ByteLength);
        Json.Key("snippet");
        Json.BeginObject();
        Json.Member("text", R.Snippet);
        Json.EndObject();
        Json.EndObject();
    }

    TJsonWriter Json;
    bool WarningsAsErrors;
    std::vector<TArtifact> Artifacts;
    std::optional<std::size_t> Current; // the artifact of the file being reported
    bool Skip = false;                   // the file was reported already
    bool Read = true;                    // no diagnostic of the current file is about the file as a whole
    std::optional<TColumns> Columns;     // of the file being reported, made at its first diagnostic
    std::string Buffer;                  // the result being written
    bool AllChecked = true;              // every FILE could be read and checked
};

TSarifLog::TSarifLog(std::ostream& Out, bool WarningsAsErrors)
    : Impl(std::make_unique<TImpl>(Out, WarningsAsErrors))
{
    Impl->Head();
}

TSarifLog::~TSarifLog() = default;

void TSarifLog::Start(const TFileCheck& Check)
{
    Impl->Start(Check);
}

void TSarifLog::Add(const TFileCheck& Check, const TDiagnostic& D)
{
    Impl->Add(Check, D);
}

void TSarifLog::Done(const TFileCheck& Check)
{
    Impl->Done(Check);
}

void TSarifLog::OutOfMemory(std::string_view FileName) noexcept
{
    Impl->OutOfMemory(FileName);
}

void TSarifLog::Finish(int ExitStatus)
{
    Impl->Finish(ExitStatus);
}

std::string SarifLogText(const TFileCheck& Check, int ExitStatus, bool WarningsAsErrors)
{
    std::ostringstream Out;
    TSarifLog Log(Out, WarningsAsErrors);
    Log.Start(Check);
    for (const TDiagnostic& D : Check.Diagnostics)
        Log.Add(Check, D);
    Log.Done(Check);
    Log.Finish(ExitStatus);
    return std::move(Out).str();
}

} // namespace mkskills
