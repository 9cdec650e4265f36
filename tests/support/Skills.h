// Skills as a test writes them, and what mkskills makes of them: the document,
// both files and the console lines, built here on their own rather than taken
// from the program. Then the files a run left, read back and checked with
// skilldump's checker.
#pragma once

#include "skilldump/SkillDump.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mkskills {

struct TSkill {
    std::string Name;
    std::int32_t Useable = 0; // as the document writes it; the files keep less
};
using TSkills = std::vector<TSkill>;

// A skills.xml in the tests' own spelling: letters and digits as they are,
// every other byte as a hexadecimal character reference.
std::string SkillsXml(const TSkills& Skills);

std::string IndexFileOf(const TSkills& Skills);
std::string DataRecordOf(const TSkill& Skill);
std::string DataFileOf(const TSkills& Skills);
// The console lines, one per skill, after the banner.
std::string LinesOf(const TSkills& Skills);

// The console after the banner; "(no banner) ..." when the banner is not there.
std::string AfterBanner(std::string_view Console);
// An error report as the console shows it; Message without its full stop.
std::string ReportAsShown(const std::string& Kind, const std::string& Address, const std::string& Message,
                          const std::string& Module = "mkskills");

// The data records of a pair of skill files, in index order, when skilldump
// finds the pair sound; else Fault holds the first fault as skilldump words it.
struct TRecordsRead {
    std::vector<std::string> Records; // the useable byte, then the name
    std::string Fault;
};
TRecordsRead ReadRecords(std::string_view Index, std::string_view Data);

// The records read as a consumer reads them, written again the way mkskills
// writes them; none when some record cannot be read.
std::optional<std::pair<std::string, std::string>> RewrittenFiles(const TSkillFiles& Files);

} // namespace mkskills
