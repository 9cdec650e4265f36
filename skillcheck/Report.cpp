#include "skillcheck/Report.h"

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
    std::string_view Reset() const { return On ? "\x1b[m" : ""; }
};

// Appends each piece in turn. (Joining them with "+" trips a false -Wrestrict
// warning in g++ 12 at -O3.)
template <typename... TPieces>
void Append(std::string& Out, const TPieces&... Pieces)
{
    (Out.append(std::string_view(Pieces)), ...);
}

// A shown line holds at most this many bytes on each side of the caret.
constexpr std::int64_t Reach = 80;

// One line of the report: control bytes as \xNN, so nothing a file holds can
// break a line or drive the terminal.
std::string Printable(std::string_view Text)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string Result;
    Result.reserve(Text.size());
    for (const char C : Text) {
        const auto Byte = static_cast<unsigned char>(C);
        if (Byte < 32 || Byte == 127) {
            Result += "\\x";
            Result += Digits[Byte >> 4];
            Result += Digits[Byte & 0xF];
        } else {
            Result += C;
        }
    }
    return Result;
}

// The source as shown: a tab or another control byte takes one column, as a
// space or a "?", so that the caret lines up under it.
std::string SourceShown(std::string_view Line)
{
    std::string Result(Line);
    for (char& C : Result) {
        const auto Byte = static_cast<unsigned char>(C);
        if (Byte == '\t')
            C = ' ';
        else if (Byte < 32 || Byte == 127)
            C = '?';
    }
    return Result;
}

// The spaces under Before: one per character, a UTF-8 sequence counting once.
std::string CaretPadding(std::string_view Before)
{
    std::string Padding;
    for (const char C : Before)
        if ((static_cast<unsigned char>(C) & 0xC0) != 0x80)
            Padding += ' ';
    return Padding;
}

class TReporter {
public:
    TReporter(const TFileCheck& Check, bool Colour) : Check(Check), Lines(Check.Text), Style{Colour} {}

    void Diagnostic(const TDiagnostic& D)
    {
        const bool Error = D.Severity == TSeverity::Error;
        Head(D.Offset, Error ? Style.Error() : Style.Warning(), Error ? "error" : "warning");
        Out += Printable(D.Message);
        if (!Error) {
            Out += " [";
            Out += Style.Warning();
            Out += D.Name;
            Out += Style.Reset();
            Out += "]";
        }
        Out += "\n";
        Excerpt(D.Offset);
        for (const TDiagnosticNote& Note : D.Notes) {
            const std::int64_t At = Note.Offset == NoPlace ? D.Offset : Note.Offset;
            Head(At, Style.Note(), "note");
            Out += Printable(Note.Text);
            Out += "\n";
            if (Note.Offset != NoPlace && Note.Offset != D.Offset)
                Excerpt(Note.Offset);
        }
    }

    std::string Out;

private:
    void Head(std::int64_t Offset, std::string_view Colour, std::string_view Severity)
    {
        Out += Style.Locus();
        Out += Printable(Check.FileName);
        if (Offset >= 0) {
            const TLineColumn Place = Lines.At(Offset);
            Append(Out, ":", std::to_string(Place.Line), ":", std::to_string(Place.Column));
        }
        Out += ":";
        Out += Style.Reset();
        Out += " ";
        Out += Colour;
        Out += Severity;
        Out += ":";
        Out += Style.Reset();
        Out += " ";
    }

    void Excerpt(std::int64_t Offset)
    {
        if (Offset < 0)
            return;
        const TLineColumn Place = Lines.At(Offset);
        std::string_view Line = Lines.LineOf(Offset);
        auto Column = Place.Column - 1; // bytes before the caret
        std::string Before, After;
        if (Column > Reach) {
            Line.remove_prefix(static_cast<std::size_t>(Column - Reach));
            Column = Reach;
            Before = "...";
        }
        if (static_cast<std::int64_t>(Line.size()) > Column + Reach) {
            Line = Line.substr(0, static_cast<std::size_t>(Column + Reach));
            After = "...";
        }
        const std::string Number = std::to_string(Place.Line);
        const std::string Gutter(std::max<std::size_t>(Number.size(), 4), ' ');
        Append(Out, " ", std::string(Gutter.size() - Number.size(), ' '), Number, " | ", Before, SourceShown(Line),
               After, "\n");
        const auto Shown = static_cast<std::size_t>(std::min<std::int64_t>(Column, static_cast<std::int64_t>(Line.size())));
        Append(Out, " ", Gutter, " | ", CaretPadding(Before), CaretPadding(Line.substr(0, Shown)));
        Out += Style.Caret();
        Out += "^";
        Out += Style.Reset();
        Out += "\n";
    }

    const TFileCheck& Check;
    TLineIndex Lines;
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

TLineColumn TLineIndex::At(std::int64_t Offset) const
{
    const auto Line = std::upper_bound(Starts.begin(), Starts.end(), Offset) - Starts.begin();
    return {Line, Offset - Starts[static_cast<std::size_t>(Line - 1)] + 1};
}

std::string_view TLineIndex::LineOf(std::int64_t Offset) const
{
    const auto Line = static_cast<std::size_t>(std::upper_bound(Starts.begin(), Starts.end(), Offset) - Starts.begin());
    const auto Start = static_cast<std::size_t>(Starts[Line - 1]);
    std::size_t End = Line < Starts.size() ? static_cast<std::size_t>(Starts[Line]) : Text.size();
    if (End > Start && Text[End - 1] == '\n')
        --End;
    if (End > Start && Text[End - 1] == '\r')
        --End;
    return Text.substr(Start, End - Start);
}

std::string ReportText(const TFileCheck& Check, bool Colour)
{
    TReporter Reporter(Check, Colour);
    for (const TDiagnostic& D : Check.Diagnostics)
        Reporter.Diagnostic(D);
    return std::move(Reporter.Out);
}

std::string SummaryText(const TFileCheck& Check, bool Colour)
{
    const TStyle Style{Colour};
    std::string Line;
    Line += Style.Locus();
    Line += Printable(Check.FileName);
    Line += ":";
    Line += Style.Reset();
    Line += " ";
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
    Line += "\n";
    return Line;
}

} // namespace mkskills
