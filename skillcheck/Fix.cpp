#include "skillcheck/Fix.h"

#include "XMLReader/XMLReader.h" // the reader's character sets

#include <algorithm>
#include <utility>

namespace mkskills {

TFixed ApplyFixes(std::string_view Text, std::vector<TFixIt> Fixes)
{
    std::stable_sort(Fixes.begin(), Fixes.end(),
                     [](const TFixIt& A, const TFixIt& B) { return A.Offset < B.Offset; });
    TFixed Out;
    Out.Text.reserve(Text.size());
    std::size_t Kept = 0; // bytes of Text taken over or replaced so far
    for (const TFixIt& Fix : Fixes) {
        const auto At = static_cast<std::size_t>(Fix.Offset);
        const auto Length = static_cast<std::size_t>(Fix.Length);
        if (Fix.Offset < 0 || Fix.Length < 0 || At < Kept || At > Text.size() || Length > Text.size() - At)
            continue;
        Out.Text.append(Text.substr(Kept, At - Kept));
        Out.Text.append(Fix.Text);
        Kept = At + Length;
        ++Out.Applied;
    }
    Out.Text.append(Text.substr(Kept));
    return Out;
}

namespace {

// Every "&" that begins no reference (no name or "#" after it) and every "<"
// that begins no markup, outside comments, CDATA sections and instructions:
// the reader stops at the first, so --fix mends them all in one round rather
// than one round each.
std::vector<TFixIt> StrayMarkupFixes(std::string_view Text)
{
    std::vector<TFixIt> Fixes;
    const auto Begins = [&](std::size_t At, std::string_view Open, std::string_view Close) -> std::size_t {
        if (Text.substr(At).starts_with(Open)) {
            const std::size_t End = Text.find(Close, At + Open.size());
            return End == std::string_view::npos ? Text.size() : End + Close.size();
        }
        return 0;
    };
    for (std::size_t At = Text.find_first_of("&<"); At != std::string_view::npos; At = Text.find_first_of("&<", At)) {
        if (const std::size_t End = std::max({Begins(At, "<!--", "-->"), Begins(At, "<![CDATA[", "]]>"), Begins(At, "<?", "?>")})) {
            At = End;
            continue;
        }
        const auto Next = At + 1 < Text.size() ? static_cast<unsigned char>(Text[At + 1]) : 0;
        const bool Name = At + 1 < Text.size() && InSet(NameStartChars, Next);
        if (Text[At] == '&' && !Name && Next != '#')
            Fixes.push_back({static_cast<std::int64_t>(At), 1, "&amp;"});
        else if (Text[At] == '<' && !Name && Next != '/' && Next != '!' && Next != '?')
            Fixes.push_back({static_cast<std::int64_t>(At), 1, "&lt;"});
        ++At;
    }
    return Fixes;
}

bool IsStrayMarkupFix(std::string_view Text, const TFixIt& Fix)
{
    return Fix.Length == 1 && Fix.Offset >= 0 && static_cast<std::size_t>(Fix.Offset) < Text.size() &&
           ((Fix.Text == "&amp;" && Text[static_cast<std::size_t>(Fix.Offset)] == '&') ||
            (Fix.Text == "&lt;" && Text[static_cast<std::size_t>(Fix.Offset)] == '<'));
}

} // namespace

TFixed FixSkillsText(const std::string& FileName, std::string Text, const std::vector<std::string>& Disabled)
{
    // The fix-its alone are kept, not the diagnostics.
    struct TFixes : TDiagnosticSink {
        void Add(const TFileCheck&, const TDiagnostic& D) override { Fixes.insert(Fixes.end(), D.Fixes.begin(), D.Fixes.end()); }
        std::vector<TFixIt> Fixes;
    };
    // Each round mends at least one place, and a fix never brings back the
    // mistake it mends; a refusal hides what follows it, so another round
    // checks again. The bound only guards against a fix that would not.
    TFixed Result{std::move(Text), 0};
    TFixed Before;                // the text before the last round
    bool BeforeCompletes = false; // whether mkskills completes that text
    for (int Round = 0; Round < 1000; ++Round) {
        TFixes Found;
        TFileCheck Check;
        Check.FileName = FileName;
        Check.Disabled = Disabled;
        CheckSkillsText(Check, Result.Text, Found);
        // A round must not make a file that mkskills completes one it stops on.
        if (Round > 0 && BeforeCompletes && !Check.Outcome.Completes) {
            Result = std::move(Before);
            break;
        }
        if (Found.Fixes.empty())
            break;
        if (std::any_of(Found.Fixes.begin(), Found.Fixes.end(),
                        [&](const TFixIt& Fix) { return IsStrayMarkupFix(Result.Text, Fix); })) {
            std::vector<TFixIt> All = StrayMarkupFixes(Result.Text);
            Found.Fixes.insert(Found.Fixes.end(), All.begin(), All.end());
        }
        TFixed Fixed = ApplyFixes(Result.Text, std::move(Found.Fixes));
        if (Fixed.Text == Result.Text)
            break;
        Fixed.Applied += Result.Applied;
        Before = std::exchange(Result, std::move(Fixed));
        BeforeCompletes = Check.Outcome.Completes;
    }
    return Result;
}

namespace {

std::vector<std::string_view> SplitLines(std::string_view Text)
{
    std::vector<std::string_view> Lines;
    for (std::size_t Start = 0; Start < Text.size();) {
        const std::size_t End = Text.find('\n', Start);
        const std::size_t Next = End == std::string_view::npos ? Text.size() : End + 1;
        Lines.push_back(Text.substr(Start, Next - Start));
        Start = Next;
    }
    return Lines;
}

// One line of a diff: ' ', '-' or '+', and the line.
struct TDiffLine {
    char Kind;
    std::string_view Line;
};

// The shortest edit from A to B (Myers' algorithm), as diff lines. Fixes
// change few lines, so the search stays short; past a bound of differences
// (a file written anew) the lines of A go and those of B come whole.
std::vector<TDiffLine> DiffLines(const std::vector<std::string_view>& A, const std::vector<std::string_view>& B)
{
    const auto N = static_cast<std::ptrdiff_t>(A.size()), M = static_cast<std::ptrdiff_t>(B.size());
    const std::ptrdiff_t Most = std::min<std::ptrdiff_t>(N + M, 1000);
    const std::ptrdiff_t Offset = Most + 1;
    std::vector<std::ptrdiff_t> V(static_cast<std::size_t>(2 * Most + 3), 0);
    std::vector<std::vector<std::ptrdiff_t>> Trace;
    std::ptrdiff_t Found = -1;
    for (std::ptrdiff_t D = 0; D <= Most && Found < 0; ++D) {
        Trace.push_back(V);
        for (std::ptrdiff_t K = -D; K <= D; K += 2) {
            std::ptrdiff_t X = (K == -D || (K != D && V[static_cast<std::size_t>(Offset + K - 1)] <
                                                          V[static_cast<std::size_t>(Offset + K + 1)]))
                                   ? V[static_cast<std::size_t>(Offset + K + 1)]
                                   : V[static_cast<std::size_t>(Offset + K - 1)] + 1;
            std::ptrdiff_t Y = X - K;
            while (X < N && Y < M && A[static_cast<std::size_t>(X)] == B[static_cast<std::size_t>(Y)]) {
                ++X;
                ++Y;
            }
            V[static_cast<std::size_t>(Offset + K)] = X;
            if (X >= N && Y >= M) {
                Found = D;
                break;
            }
        }
    }
    std::vector<TDiffLine> Lines;
    if (Found < 0) {
        for (const std::string_view Line : A)
            Lines.push_back({'-', Line});
        for (const std::string_view Line : B)
            Lines.push_back({'+', Line});
        return Lines;
    }
    std::ptrdiff_t X = N, Y = M;
    for (std::ptrdiff_t D = Found; D >= 0; --D) {
        const std::vector<std::ptrdiff_t>& W = Trace[static_cast<std::size_t>(D)];
        const std::ptrdiff_t K = X - Y;
        const std::ptrdiff_t PrevK =
            (K == -D || (K != D && W[static_cast<std::size_t>(Offset + K - 1)] < W[static_cast<std::size_t>(Offset + K + 1)]))
                ? K + 1
                : K - 1;
        const std::ptrdiff_t PrevX = D == 0 ? 0 : W[static_cast<std::size_t>(Offset + PrevK)];
        const std::ptrdiff_t PrevY = PrevX - PrevK;
        while (X > PrevX && Y > PrevY) {
            --X;
            --Y;
            Lines.push_back({' ', A[static_cast<std::size_t>(X)]});
        }
        if (D == 0)
            break;
        if (X == PrevX)
            Lines.push_back({'+', B[static_cast<std::size_t>(--Y)]});
        else
            Lines.push_back({'-', A[static_cast<std::size_t>(--X)]});
    }
    std::reverse(Lines.begin(), Lines.end());
    return Lines;
}

void AppendRange(std::string& Out, std::size_t Start, std::size_t Count)
{
    Out += std::to_string(Count == 0 ? Start : Start + 1);
    if (Count != 1) {
        Out += ',';
        Out += std::to_string(Count);
    }
}

} // namespace

std::string UnifiedDiff(std::string_view FileName, std::string_view Before, std::string_view After)
{
    if (Before == After)
        return {};
    const std::vector<TDiffLine> Lines = DiffLines(SplitLines(Before), SplitLines(After));
    constexpr std::size_t Context = 3;
    std::string Out = "--- a/" + std::string(FileName) + "\n+++ b/" + std::string(FileName) + "\n";
    std::size_t OldLine = 0, NewLine = 0; // lines of each side before Lines[At]
    for (std::size_t At = 0; At < Lines.size();) {
        if (Lines[At].Kind == ' ') {
            ++OldLine;
            ++NewLine;
            ++At;
            continue;
        }
        // A hunk: the changes from here, joined while fewer than 2 * Context
        // unchanged lines stand between them, with Context lines around.
        const std::size_t Lead = std::min(Context, OldLine);
        std::size_t End = At;
        for (std::size_t Same = 0; End < Lines.size() && Same <= 2 * Context; ++End)
            Same = Lines[End].Kind == ' ' ? Same + 1 : 0;
        while (End > At && Lines[End - 1].Kind == ' ')
            --End;
        const std::size_t Tail = std::min(Context, static_cast<std::size_t>(
            std::find_if(Lines.begin() + static_cast<std::ptrdiff_t>(End), Lines.end(),
                         [](const TDiffLine& L) { return L.Kind != ' '; }) - Lines.begin()) - End);
        std::size_t OldCount = Lead + Tail, NewCount = Lead + Tail;
        for (std::size_t I = At; I < End; ++I) {
            OldCount += Lines[I].Kind != '+';
            NewCount += Lines[I].Kind != '-';
        }
        Out += "@@ -";
        AppendRange(Out, OldLine - Lead, OldCount);
        Out += " +";
        AppendRange(Out, NewLine - Lead, NewCount);
        Out += " @@\n";
        for (std::size_t I = At - Lead; I < End + Tail; ++I) {
            Out += Lines[I].Kind;
            Out.append(Lines[I].Line);
            if (!Lines[I].Line.ends_with('\n'))
                Out += "\n\\ No newline at end of file\n";
            if (I >= At && I < End) {
                OldLine += Lines[I].Kind != '+';
                NewLine += Lines[I].Kind != '-';
            } else if (I >= End) {
                ++OldLine;
                ++NewLine;
            }
        }
        At = End + Tail;
    }
    return Out;
}

} // namespace mkskills
