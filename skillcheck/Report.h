// skillcheck's report as a person reads it: each diagnostic as compilers show
// them, FILE:LINE:COLUMN: error: MESSAGE, then the source line with the line
// number in the gutter and a caret under the column, then its notes; and a
// summary line per file.
#pragma once

#include "skillcheck/SkillCheck.h"

#include <cstdint>
#include <string>

namespace mkskills {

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
    TLineColumn At(std::int64_t Offset) const;
    // The line holding Offset, without its line end.
    std::string_view LineOf(std::int64_t Offset) const;

private:
    std::string_view Text;
    std::vector<std::int64_t> Starts;
};

std::string ReportText(const TFileCheck& Check, bool Colour);
std::string SummaryText(const TFileCheck& Check, bool Colour);

} // namespace mkskills
