// skilldump: lists, checks or turns back into XML the skill files that mkskills writes.
#include "skilldump/SkilldumpCommand.h"
#include "Host/Host.h"
#include "Host/HostOutput.h"

#include <iostream>
#include <string_view>

int main(int Argc, char** Argv)
{
    const std::vector<std::string> Args(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
    mkskills::THostOutput OutBuffer(mkskills::HostStandardOutput());
    std::ostream Out(&OutBuffer);
    int Status = mkskills::RunSkilldump(Args, Out, std::cerr);
    Out.flush();
    if (OutBuffer.Error != 0) {
        std::cerr << "skilldump: cannot write to standard output: " << mkskills::HostErrorText(OutBuffer.Error) << '\n';
        Status = mkskills::ExitUsageOrFile;
    }
    return Status;
}
