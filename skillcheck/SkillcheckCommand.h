// The skillcheck command: its arguments, the files it checks, what it prints
// and its exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mkskills {

enum TSkillcheckExit {
    CheckPassed = 0, // mkskills would complete every file (and, with --warnings-as-errors, no warnings)
    CheckFailed = 1, // mkskills would stop on a file, or a warning counts as a failure
    CheckUsage = 2,  // a usage error, or the report cannot be written
};

// What the command asks of where it runs, so that tests can set it.
struct TSkillcheckSetting {
    bool OutputIsColourTerminal = false;
    bool NoColor = false; // NO_COLOR is set to a non-empty value
};

// Runs skillcheck with Args, the arguments after the program's name: the report
// goes to Out, usage errors to Err. Gives the exit status.
int RunSkillcheck(const std::vector<std::string>& Args, const TSkillcheckSetting& Setting, std::ostream& Out,
                  std::ostream& Err);

// The help text of --help, ending with a line feed.
extern const char* const SkillcheckHelp;

} // namespace mkskills
