#include "skillcheck/Report.h"

#include "skillcheck/Utf8.h"
#include "Strlib/Hex.h"

#include <algorithm>

namespace mkskills {

namespace {

// The escapes GCC uses for the parts of a diagnostic.
struct TStyle {
    bool On;
    std::string_view Locus() const { return On ? "\x1b[1m" : ""; }
    std::string_view Error() const { return On ? "\x1b[1;31m" : ""; }
    std::string_view Warning() const { return On ? "\x1b[1;35m" : ""; }
    std::string_view Note() const { return On ? "\x1b[1;36m" : ""; }
    std::string_view Caret() const { return On ? "\x1b[1;32m" : ""; }
    std::string_view Fix() const { return On ? "\x1b[32m" : ""; }
    std::string_view Reset() const { return On ? "\x1b[m" : ""; }
};

// Appends each piece in turn. (Joining them with "+" trips a false -Wrestrict
// warning in g++ 12 at -O3.)
template <typename... TPieces>
void Append(std::string& Out, const TPieces&... Pieces)
{
    (Out.append(std::string_view(Pieces)), ...);
}

// A control byte as a line of the report shows it, \xNN, so that nothing a
// file holds can break a line or drive the terminal; empty for any other byte.
struct TEscaped {
    char Text[4];
    std::size_t Size;
};
TEscaped Escaped(char C)
{
    const auto Byte = static_cast<unsigned char>(C);
    if (Byte >= 32 && Byte != 127)
        return {{}, 0};
    TEscaped Result{{}, 4};
    WriteHexEscape(Byte, Result.Text);
    return Result;
}

std::string Printable(std::string_view Text)
{
    std::string Result;
    Result.reserve(Text.size());
    for (const char C : Text) {
        const TEscaped E = Escaped(C);
        if (E.Size == 0)
            Result += C;
        else
            Result.append(E.Text, E.Size);
    }
    return Result;
}

// The same onto the stream, asking for no memory.
void WritePrintable(std::ostream& Out, std::string_view Text) noexcept
{
    for (const char C : Text) {
        const TEscaped E = Escaped(C);
        if (E.Size == 0)
            Out.put(C);
        else
            Out.write(E.Text, static_cast<std::streamsize>(E.Size));
    }
}

// The source as shown: a tab or another control byte takes one column, as a
// space or a "?", and a run of bytes that is not UTF-8 one U+FFFD, as a
// viewer decodes it, so that the caret lines up under it.
// Within the Flagged bytes, a tab shows as an arrow, so that a value that
// looks right but holds one shows it.
std::string SourceShown(std::string_view Line, std::size_t FlaggedFrom = 0, std::size_t FlaggedTo = 0)
{
    std::string Result;
    Result.reserve(Line.size());
    for (std::size_t At = 0; At < Line.size();) {
        const TUtf8Char C = NextUtf8Char(Line, At);
        if (!C.Valid)
            AppendUtf8(Result, 0xFFFD);
        else if (C.Point == '\t' && At >= FlaggedFrom && At < FlaggedTo)
            AppendUtf8(Result, 0x2192);
        else if (C.Point == '\t')
            Result += ' ';
        else if (C.Point < 32 || C.Point == 127)
            Result += '?';
        else
            Result.append(Line.substr(At, C.Bytes));
        At += C.Bytes;
    }
    return Result;
}

// The spaces before the caret: one per character before the one that holds
// byte Caret of Line (all of them when the caret is past its end).
std::string CaretPadding(std::string_view Line, std::size_t Caret)
{
    std::string Padding;
    for (std::size_t At = 0; At < Line.size();) {
        const std::size_t Next = At + NextUtf8Char(Line, At).Bytes;
        if (Next > Caret)
            break;
        Padding += ' ';
        At = Next;
    }
    return Padding;
}

std::size_t Characters(std::string_view Text)
{
    return CaretPadding(Text, Text.size()).size();
}

class TWriter {
public:
    TWriter(const TFileCheck& Check, const TLineIndex& Lines, bool Colour) : Check(Check), Lines(Lines), Style{Colour} {}

    void Diagnostic(const TDiagnostic& D)
    {
        const bool Error = D.Severity() == TSeverity::Error;
        Head(D.Offset, Error ? Style.Error() : Style.Warning(), Error ? "error" : "warning");
        Out += Printable(FormatMessage(D.Message));
        if (!Error)
            Append(Out, " [", Style.Warning(), D.Name(), Style.Reset(), "]");
        Out += "\n";
        Excerpt(D.Offset, D.Fixes, D.Length);
        for (const TDiagnosticNote& Note : D.Notes) {
            const std::int64_t At = Note.Offset == NoPlace ? D.Offset : Note.Offset;
            Head(At, Style.Note(), "note");
            Out += Printable(FormatMessage(Note.Message));
            Out += "\n";
            if (Note.Offset != NoPlace && Note.Offset != D.Offset)
                Excerpt(Note.Offset);
        }
    }

    std::string Out;

private:
    void Head(std::int64_t Offset, std::string_view Colour, std::string_view Severity)
    {
        Append(Out, Style.Locus(), Printable(Check.FileName));
        if (Offset >= 0) {
            const TLineColumn Place = Lines.At(Offset);
            Append(Out, ":", std::to_string(Place.Line), ":", std::to_string(Place.Column));
        }
        Append(Out, ":", Style.Reset(), " ", Colour, Severity, ":", Style.Reset(), " ");
    }

    void Excerpt(std::int64_t Offset, const std::vector<TFixIt>& Fixes = {}, std::int64_t Length = 0)
    {
        if (Offset < 0)
            return;
        const TLineColumn Place = Lines.At(Offset);
        std::string_view Line = Lines.LineOf(Offset);
        auto Caret = static_cast<std::size_t>(Place.Column - 1); // bytes before the caret
        std::string_view Before, After;
        if (Caret > static_cast<std::size_t>(ShownReach)) {
            // Cut between characters, so that the shown line begins with one.
            std::size_t Cut = Caret - static_cast<std::size_t>(ShownReach);
            while (Cut < Caret && IsUtf8Continuation(Line[Cut]))
                ++Cut;
            Line.remove_prefix(Cut);
            Caret -= Cut;
            Before = "...";
        }
        if (Line.size() > Caret + static_cast<std::size_t>(ShownReach)) {
            std::size_t Cut = Caret + static_cast<std::size_t>(ShownReach);
            while (Cut > Caret && IsUtf8Continuation(Line[Cut]))
                --Cut;
            Line = Line.substr(0, Cut);
            After = "...";
        }
        const std::string Number = std::to_string(Place.Line);
        const std::string Gutter(std::max<std::size_t>(Number.size(), 4), ' ');
        Append(Out, " ", std::string(Gutter.size() - Number.size(), ' '), Number, " | ", Before,
               SourceShown(Line, Caret, Caret + static_cast<std::size_t>(std::max<std::int64_t>(Length, 0))), After, "\n");
        Append(Out, " ", Gutter, " | ", std::string(Before.size(), ' '), CaretPadding(Line, Caret), Style.Caret(), "^",
               Style.Reset(), "\n");
        // The fix-its on the shown line, each under the text it replaces, as
        // compilers show them; a removal as "-" under what goes.
        const auto Shown = static_cast<std::int64_t>(Line.data() - Check.Text.data()); // where Line begins
        std::string FixLine;
        std::size_t Width = 0; // characters in FixLine
        for (const TFixIt& Fix : Fixes) {
            const std::int64_t From = Fix.Offset - Shown;
            if (From < 0 || From + Fix.Length > static_cast<std::int64_t>(Line.size()) ||
                Fix.Text.find_first_of("\r\n") != std::string::npos)
                continue;
            const std::size_t Column = Characters(Line.substr(0, static_cast<std::size_t>(From))) + Before.size();
            if (Width > 0 && Column <= Width)
                continue; // it would overlap the fix before it
            const std::string Text =
                Fix.Text.empty()
                    ? std::string(Characters(Line.substr(static_cast<std::size_t>(From), static_cast<std::size_t>(Fix.Length))), '-')
                    : SourceShown(Fix.Text);
            Append(FixLine, std::string(Column - Width, ' '), Text);
            Width = Column + Characters(Text);
        }
        if (!FixLine.empty())
            Append(Out, " ", Gutter, " | ", Style.Fix(), FixLine, Style.Reset(), "\n");
    }

    const TFileCheck& Check;
    const TLineIndex& Lines;
    TStyle Style;
};

std::string Counted(std::int64_t Count, std::string_view Singular, std::string_view Plural,
                    std::string_view None = "no")
{
    std::string Text;
    Append(Text, Count == 0 ? std::string(None) : std::to_string(Count), " ", Count == 1 ? Singular : Plural);
    return Text;
}

std::string Files(const TWouldWrite& Outcome)
{
    std::string Text;
    Append(Text, "skills.idx ", Counted(Outcome.IndexBytes, "byte", "bytes", "0"), ", skills.mul ",
           Counted(Outcome.DataBytes, "byte", "bytes", "0"));
    return Text;
}

} // namespace

// A line ends with LF, CR LF or a CR alone, as XML reads line ends and as
// editors count lines.
TLineIndex::TLineIndex(std::string_view Text) : Text(Text)
{
    Starts.push_back(0);
    for (std::size_t At = Text.find_first_of("\r\n"); At != std::string_view::npos;
         At = Text.find_first_of("\r\n", At + 1)) {
        if (Text[At] == '\r' && At + 1 < Text.size() && Text[At + 1] == '\n')
            ++At;
        Starts.push_back(static_cast<std::int64_t>(At) + 1);
    }
}

// The end of a text that ends with a line end is on its last line, one past
// the line's text, where the line end stands: not on a line of its own, which
// editors do not show.
std::int64_t TLineIndex::Clamped(std::int64_t Offset) const
{
    const auto Size = static_cast<std::int64_t>(Text.size());
    if (Offset >= Size && Size > 0 && (Text.back() == '\n' || Text.back() == '\r'))
        return Size - 1;
    return Offset;
}

std::int64_t TLineIndex::LineStart(std::int64_t Offset) const
{
    return *std::prev(std::upper_bound(Starts.begin(), Starts.end(), Clamped(Offset)));
}

TLineColumn TLineIndex::At(std::int64_t Offset) const
{
    Offset = Clamped(Offset);
    const auto Line = std::upper_bound(Starts.begin(), Starts.end(), Offset) - Starts.begin();
    const std::int64_t Start = Starts[static_cast<std::size_t>(Line - 1)];
    std::int64_t Column = Offset - Start + 1;
    if (Offset > Start && Offset < static_cast<std::int64_t>(Text.size()) &&
        Text[static_cast<std::size_t>(Offset)] == '\n' && Text[static_cast<std::size_t>(Offset - 1)] == '\r')
        --Column;
    return {Line, Column};
}

std::string_view TLineIndex::LineOf(std::int64_t Offset) const
{
    Offset = Clamped(Offset);
    const auto Line = static_cast<std::size_t>(std::upper_bound(Starts.begin(), Starts.end(), Offset) - Starts.begin());
    const auto Start = static_cast<std::size_t>(Starts[Line - 1]);
    std::size_t End = Line < Starts.size() ? static_cast<std::size_t>(Starts[Line]) : Text.size();
    if (End > Start && Text[End - 1] == '\n')
        --End;
    if (End > Start && Text[End - 1] == '\r')
        --End;
    return Text.substr(Start, End - Start);
}

void TTextReport::Start(const TFileCheck&)
{
    Lines.reset();
}

void TTextReport::Fixed(const TFileCheck& Check, std::size_t Applied)
{
    const TStyle Style{Colour};
    Out << Style.Locus() << Printable(Check.FileName) << ":" << Style.Reset() << " " << Style.Note() << "note:"
        << Style.Reset() << " --fix applied " << Applied << (Applied == 1 ? " fix" : " fixes") << "\n";
}

void TTextReport::Add(const TFileCheck& Check, const TDiagnostic& D)
{
    if (!Lines || !Lines->Of(Check.Text))
        Lines.emplace(Check.Text);
    TWriter Writer(Check, *Lines, Colour);
    Writer.Diagnostic(D);
    Out << Writer.Out;
}

void TTextReport::Done(const TFileCheck& Check)
{
    Lines.reset();
    Out << SummaryText(Check, Colour, WarningsAsErrors) << std::flush; // each file as it is done
}

void TTextReport::OutOfMemory(std::string_view FileName) noexcept
{
    Lines.reset();
    const TStyle Style{Colour};
    const auto Head = [&](std::string_view Severity, std::string_view SeverityStyle) {
        Out << Style.Locus();
        WritePrintable(Out, FileName);
        Out << ":" << Style.Reset() << " " << SeverityStyle << Severity << ":" << Style.Reset() << " ";
    };
    Head("error", Style.Error());
    Out << OutOfMemoryMessage << "\n";
    Head("note", Style.Note());
    Out << OutOfMemoryNote << "\n";
    Out << Style.Locus();
    WritePrintable(Out, FileName);
    Out << ":" << Style.Reset() << " skillcheck could not finish: it ran out of memory\n" << std::flush;
}

void TTextReport::Finish(int) {}

namespace {

// A workflow command's message: "%", CR and LF as %25, %0D and %0A, so that
// nothing in it ends the command; a property's value also ":" and ",".
void PutEscaped(std::ostream& Out, std::string_view Text, bool Property) noexcept
{
    for (const char C : Text) {
        switch (C) {
        case '%': Out << "%25"; break;
        case '\r': Out << "%0D"; break;
        case '\n': Out << "%0A"; break;
        case ':': Property ? Out << "%3A" : Out.put(C); break;
        case ',': Property ? Out << "%2C" : Out.put(C); break;
        default: Out.put(C);
        }
    }
}

} // namespace

void TGithubReport::Start(const TFileCheck&)
{
    Lines.reset();
}

void TGithubReport::Fixed(const TFileCheck& Check, std::size_t Applied)
{
    Out << "skillcheck: " << Printable(Check.FileName) << ": --fix applied " << Applied << (Applied == 1 ? " fix" : " fixes") << "\n";
}

void TGithubReport::Add(const TFileCheck& Check, const TDiagnostic& D)
{
    if (!Lines || !Lines->Of(Check.Text))
        Lines.emplace(Check.Text);
    // The notes are part of the message, each with its place.
    std::string Message = Printable(FormatMessage(D.Message));
    for (const TDiagnosticNote& Note : D.Notes) {
        if (!Message.ends_with('.') && !Message.ends_with('?'))
            Message += '.';
        Message += " Note";
        if (Note.Offset != NoPlace) {
            const TLineColumn At = Lines->At(Note.Offset);
            Append(Message, " (", std::to_string(At.Line), ":", std::to_string(At.Column), ")");
        }
        Append(Message, ": ", Printable(FormatMessage(Note.Message)), ".");
    }
    Out << (D.Severity() == TSeverity::Error || WarningsAsErrors ? "::error file=" : "::warning file=");
    PutEscaped(Out, Printable(Check.FileName), true);
    if (D.Offset >= 0) {
        const TLineColumn At = Lines->At(D.Offset);
        Out << ",line=" << At.Line << ",col=" << At.Column;
    }
    Out << ",title=";
    PutEscaped(Out, D.Name(), true);
    Out << "::";
    PutEscaped(Out, Message, false);
    Out << "\n";
}

void TGithubReport::Done(const TFileCheck& Check)
{
    Lines.reset();
    // A line of its own begins with a fixed word: a file name that looks like
    // a workflow command is not taken for one.
    Out << "skillcheck: " << SummaryText(Check, false, WarningsAsErrors) << std::flush;
}

void TGithubReport::OutOfMemory(std::string_view FileName) noexcept
{
    Lines.reset();
    Out << "::error file=";
    for (const char C : FileName) { // as Printable shows it, asking for no memory
        const TEscaped E = Escaped(C);
        PutEscaped(Out, E.Size == 0 ? std::string_view(&C, 1) : std::string_view(E.Text, E.Size), true);
    }
    Out << ",title=" << KindOf(TKind::OutOfMemory).Name << "::" << OutOfMemoryMessage << " Note: " << OutOfMemoryNote << ".\n";
    Out << "skillcheck: ";
    WritePrintable(Out, FileName);
    Out << ": skillcheck could not finish: it ran out of memory\n" << std::flush;
}

void TGithubReport::Finish(int) {}

std::string ReportText(const TFileCheck& Check, bool Colour)
{
    const TLineIndex Lines(Check.Text);
    TWriter Writer(Check, Lines, Colour);
    for (const TDiagnostic& D : Check.Diagnostics)
        Writer.Diagnostic(D);
    return std::move(Writer.Out);
}

std::string SummaryText(const TFileCheck& Check, bool Colour, bool WarningsAsErrors)
{
    const TStyle Style{Colour};
    std::string Line;
    Append(Line, Style.Locus(), Printable(Check.FileName), ":", Style.Reset(), " ");
    if (Check.Outcome.CreatesFiles)
        Append(Line, Counted(Check.Skills, "skill", "skills"), ", ");
    Append(Line, Counted(static_cast<std::int64_t>(Check.Count(TSeverity::Error)), "error", "errors"), ", ",
           Counted(static_cast<std::int64_t>(Check.Count(TSeverity::Warning)), "warning", "warnings"), ": ");
    const TWouldWrite& Outcome = Check.Outcome;
    if (Outcome.Completes)
        Append(Line, "mkskills would write ", Counted(Outcome.Records, "record", "records"), " (", Files(Outcome),
               ")");
    else if (!Outcome.CreatesFiles)
        Line += "mkskills would stop before creating skills.idx and skills.mul";
    else
        Append(Line, "mkskills would stop at skill ", std::to_string(Outcome.Records), ", after writing ",
               Counted(Outcome.Records, "record", "records"), " (", Files(Outcome), ")");
    if (WarningsAsErrors && Check.Count(TSeverity::Warning) > 0)
        Append(Line, "; the ", Check.Count(TSeverity::Warning) == 1 ? "warning fails" : "warnings fail",
               " the check (--warnings-as-errors)");
    Line += "\n";
    return Line;
}

} // namespace mkskills
