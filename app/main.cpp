// mkskills: builds skills.idx and skills.mul from skills.xml in the current directory.
#include "app/Driver.h"
#include "Host/Host.h"

int main(int, char** Argv)
{
    mkskills::HostPrepareProcess();
    mkskills::TRunOptions Options;
    Options.Argv0 = Argv[0]; // the module name is found inside the run's error handling
    return mkskills::RunMkskills(Options);
}
