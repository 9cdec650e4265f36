// Any bytes read through both character sources: the fast paths of the string
// reader and a plain one-character-at-a-time source must give the same tree,
// the same error and the same end position.
#include "tests/support/PlainReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace mkskills;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Bytes, std::size_t Size)
{
    const std::string Text(reinterpret_cast<const char*>(Bytes), Size);
    const std::string Fast = FastSourceOutcome(Text);
    const std::string Plain = PlainSourceOutcome(Text);
    if (Fast != Plain) {
        std::fprintf(stderr, "sources differ:\nfast:  %s\nplain: %s\n", Fast.c_str(), Plain.c_str());
        std::abort();
    }
    return 0;
}
