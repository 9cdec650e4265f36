// The run of mkskills: banner, skills.xml in, skills.idx and skills.mul out,
// and the error report that ends a failed run.
#pragma once

#include "Host/Host.h"
#include "SkillFiles/SkillRecords.h"

#include <cstdint>
#include <string>

namespace mkskills {

struct TRunOptions {
    std::string ModuleName = "mkskills"; // shown in the error report...
    const char* Argv0 = nullptr;         // ...unless the run finds it from this
    THostFile Output = HostStandardOutput();
    std::int64_t MaxDataSize = MaxSkillDataSize;
};

// Runs the program in the current directory; gives the exit status.
int RunMkskills(const TRunOptions& Options);

} // namespace mkskills
