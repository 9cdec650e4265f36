// skillcheck --fix and --diff: the fix-its of a check applied to its text,
// round after round while one applies (a refusal hides what follows it), and
// the changes as a unified diff. Every byte outside a fix stays as it was.
#pragma once

#include "skillcheck/SkillCheck.h"

#include <string>
#include <string_view>
#include <vector>

namespace mkskills {

// A text with fixes applied, and how many.
struct TFixed {
    std::string Text;
    std::size_t Applied = 0;
};

// Text with Fixes applied, in text order; a fix that overlaps one before it
// is left for a later round.
TFixed ApplyFixes(std::string_view Text, std::vector<TFixIt> Fixes);

// Text as --fix leaves it: checked and fixed again until no fix applies, the
// Disabled warnings left alone. A round that would make a file that mkskills
// completes one that it stops on is not taken.
TFixed FixSkillsText(const std::string& FileName, std::string Text, const std::vector<std::string>& Disabled = {});

// The changes from Before to After as a unified diff of FileName ("--- a/",
// "+++ b/"), three lines of context; empty when there are none.
std::string UnifiedDiff(std::string_view FileName, std::string_view Before, std::string_view After);

} // namespace mkskills
