// The host's answer to HostSeam.h in the programs: no call fails. Alone in its
// file, so that a program with its own HostCallFails (the fault sweep) links
// that one instead.
#include "Host/HostSeam.h"

namespace mkskills {

bool HostCallFails(THostCall)
{
    return false;
}

} // namespace mkskills
