// skillcheck: shows where a skills.xml is wrong, as mkskills would read it.
#include "skillcheck/SkillcheckCommand.h"
#include "Host/Host.h"
#include "SkillFiles/WriteAll.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string_view>

int main(int Argc, char** Argv)
{
    mkskills::HostPrepareProcess();
    const std::vector<std::string> Args(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
    mkskills::TSkillcheckSetting Setting;
    Setting.OutputIsColourTerminal = mkskills::HostColourTerminal(mkskills::HostStandardOutput());
    const char* NoColor = std::getenv("NO_COLOR");
    Setting.NoColor = NoColor != nullptr && *NoColor != '\0';
    std::ostringstream Out;
    int Status = mkskills::RunSkillcheck(Args, Setting, Out, std::cerr);
    if (const int Error = mkskills::WriteAll(mkskills::HostStandardOutput(), Out.view()); Error != 0) {
        std::cerr << "skillcheck: cannot write to standard output: " << mkskills::HostErrorText(Error) << '\n';
        Status = mkskills::CheckUsage;
    }
    return Status;
}
