// skillcheck's report as a person reads it: each diagnostic as compilers show
// them, FILE:LINE:COLUMN: error: MESSAGE, then the source line with the line
// number in the gutter and a caret under the column, then its notes; and a
// summary line per file. Written as the diagnostics are found.
#pragma once

#include "skillcheck/SkillCheck.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace mkskills {

// A shown line, in the text report and in a SARIF region's context, holds at
// most this many bytes on each side of its place.
inline constexpr std::int64_t ShownReach = 80;

// 1-based line and column (in bytes) of an offset in a text.
struct TLineColumn {
    std::int64_t Line = 0;
    std::int64_t Column = 0;
};

// The starts of a text's lines (each ended by LF, CR LF or a CR alone), found
// once, for many look-ups.
class TLineIndex {
public:
    explicit TLineIndex(std::string_view Text);
    // The line feed of a CR LF stands where its line's text ends, as the CR
    // does: a column is never more than one past the line's text. The end of
    // a text that ends with a line end is on its last line, past its text.
    TLineColumn At(std::int64_t Offset) const;
    // The line holding Offset, without its line end.
    std::string_view LineOf(std::int64_t Offset) const;
    // The offset of that line's first byte.
    std::int64_t LineStart(std::int64_t Offset) const;
    // Whether this is the index of Other (the same bytes in the same place).
    bool Of(std::string_view Other) const { return Other.data() == Text.data() && Other.size() == Text.size(); }

private:
    std::int64_t Clamped(std::int64_t Offset) const;

    std::string_view Text;
    std::vector<std::int64_t> Starts;
};

// A run's report: each file's diagnostics (TDiagnosticSink::Add) as they are
// found, then what the file comes to.
class TReport : public TDiagnosticSink {
public:
    // Before Check.FileName is read.
    virtual void Start(const TFileCheck& Check) = 0;
    // --fix has mended the file in Applied places; what follows is what remains.
    virtual void Fixed(const TFileCheck& Check, std::size_t Applied) = 0;
    // After the file's last diagnostic.
    virtual void Done(const TFileCheck& Check) = 0;
    // Instead of Done, when skillcheck's memory ran out on the file: the
    // out-of-memory diagnostic and the file's end, asking for no memory.
    virtual void OutOfMemory(std::string_view FileName) noexcept = 0;
    // After the last file; ExitStatus is skillcheck's.
    virtual void Finish(int ExitStatus) = 0;
};

// The report as text, on Out.
class TTextReport final : public TReport {
public:
    TTextReport(std::ostream& Out, bool Colour, bool WarningsAsErrors = false)
        : Out(Out), Colour(Colour), WarningsAsErrors(WarningsAsErrors)
    {
    }

    void Start(const TFileCheck& Check) override;
    void Fixed(const TFileCheck& Check, std::size_t Applied) override;
    void Add(const TFileCheck& Check, const TDiagnostic& D) override;
    void Done(const TFileCheck& Check) override;
    void OutOfMemory(std::string_view FileName) noexcept override;
    void Finish(int ExitStatus) override;

private:
    std::ostream& Out;
    bool Colour;
    bool WarningsAsErrors;
    std::optional<TLineIndex> Lines; // of the file being reported, made at its first diagnostic
};

// The report as GitHub Actions workflow commands (--format=github): each
// diagnostic one "::error" or "::warning" line that the runner shows as an
// annotation at its line and column, its notes in its message; the summaries
// as plain lines.
class TGithubReport final : public TReport {
public:
    TGithubReport(std::ostream& Out, bool WarningsAsErrors) : Out(Out), WarningsAsErrors(WarningsAsErrors) {}

    void Start(const TFileCheck& Check) override;
    void Fixed(const TFileCheck& Check, std::size_t Applied) override;
    void Add(const TFileCheck& Check, const TDiagnostic& D) override;
    void Done(const TFileCheck& Check) override;
    void OutOfMemory(std::string_view FileName) noexcept override;
    void Finish(int ExitStatus) override;

private:
    std::ostream& Out;
    bool WarningsAsErrors;
    std::optional<TLineIndex> Lines;
};

// No report at all: --diff prints the changes alone.
class TQuietReport final : public TReport {
public:
    void Start(const TFileCheck&) override {}
    void Fixed(const TFileCheck&, std::size_t) override {}
    void Add(const TFileCheck&, const TDiagnostic&) override {}
    void Done(const TFileCheck&) override {}
    void OutOfMemory(std::string_view) noexcept override {}
    void Finish(int) override {}
};

// The collected diagnostics of a check, and its summary line, as the report
// writes them.
std::string ReportText(const TFileCheck& Check, bool Colour);
// With WarningsAsErrors, a file that has warnings says that they fail it.
std::string SummaryText(const TFileCheck& Check, bool Colour, bool WarningsAsErrors = false);

} // namespace mkskills
