// The differential test's runner: mkskills' run in each directory named on
// standard input, one after another in this one process, since starting a
// process under Wine costs far more than a run. For each DIR the console goes
// to DIR.console and the exit status to DIR.status, beside DIR.
//
// usage: batch_run MODULE_NAME < directories
#include "app/Driver.h"
#include "Host/Host.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int Argc, char** Argv)
{
    if (Argc != 2) {
        std::cerr << "usage: batch_run MODULE_NAME < directories\n";
        return 2;
    }
    mkskills::HostPrepareProcess();
    const std::filesystem::path Top = std::filesystem::current_path();
    for (std::string Name; std::getline(std::cin, Name);) {
        if (!Name.empty() && Name.back() == '\r')
            Name.pop_back();
        std::filesystem::current_path(Top);
        mkskills::THostFile Console = mkskills::NoHostFile;
        if (mkskills::HostCreate(Name + ".console", Console) != 0) {
            std::cerr << "batch_run: cannot create " << Name << ".console\n";
            return 2;
        }
        std::filesystem::current_path(Top / Name);
        mkskills::TRunOptions Options;
        Options.ModuleName = Argv[1];
        Options.Output = Console;
        const std::string Status = std::to_string(mkskills::RunMkskills(Options)) + "\n";
        std::filesystem::current_path(Top);
        mkskills::THostFile StatusFile = mkskills::NoHostFile;
        if (mkskills::HostClose(Console) != 0 || mkskills::HostCreate(Name + ".status", StatusFile) != 0 ||
            mkskills::HostWriteAll(StatusFile, Status.data(), Status.size()) != 0 ||
            mkskills::HostClose(StatusFile) != 0) {
            std::cerr << "batch_run: cannot write the results of " << Name << "\n";
            return 2;
        }
    }
    return 0;
}
