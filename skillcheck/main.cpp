// skillcheck: shows where a skills.xml is wrong, as mkskills would read it.
#include "skillcheck/SkillcheckCommand.h"
#include "Host/Host.h"
#include "Host/HostOutput.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int Argc, char** Argv)
{
    mkskills::HostPrepareProcess();
    // Drops the program's name when Argc counts one; with Argc 0 the arguments are empty.
    const std::vector<std::string> Args(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
    mkskills::TSkillcheckSetting Setting;
    Setting.OutputIsColourTerminal = mkskills::HostColourTerminal(mkskills::HostStandardOutput());
    const char* NoColor = std::getenv("NO_COLOR");
    // A NO_COLOR that is set but empty counts as unset.
    Setting.NoColor = NoColor != nullptr && *NoColor != '\0';
    mkskills::THostOutput OutBuffer(mkskills::HostStandardOutput());
    std::ostream Out(&OutBuffer);
    int Status = mkskills::RunSkillcheck(Args, Setting, Out, std::cerr);
    // Flushing first lets write failures of the buffered report show in OutBuffer.Error; such a
    // failure turns any status, a pass included, into CheckUsage.
    Out.flush();
    if (OutBuffer.Error != 0) {
        std::cerr << "skillcheck: cannot write to standard output: " << mkskills::HostErrorText(OutBuffer.Error)
                  << '\n';
        Status = mkskills::CheckUsage;
    }
    return Status;
}
