// Any bytes as a skills.xml for skillcheck: its places stay inside the text,
// its verdict and figures agree with each other, and its report renders.
// (Its verdict against mkskills' own is part of the driver target.)
#include "tests/support/InputChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Bytes, std::size_t Size)
{
    const std::string Fault =
        mkskills::CheckSkillcheckInput(std::string_view(reinterpret_cast<const char*>(Bytes), Size));
    if (!Fault.empty()) {
        std::fprintf(stderr, "skillcheck fault: %s\n", Fault.c_str());
        std::abort();
    }
    return 0;
}
