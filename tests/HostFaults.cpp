/*
 * Keeps the installed fault plan and, for each host call, counts it by kind and says whether it
 * fails.
 */
#include "tests/HostFaults.h"

namespace mkskills {

namespace {

THostFaults* Faults = nullptr;

} // namespace

void SetHostFaults(THostFaults* Plan)
{
    Faults = Plan;
}

bool HostCallFails(THostCall Kind)
{
    if (Faults == nullptr)
        return false;
    const auto K = static_cast<std::size_t>(Kind);
    // Pre-increment numbers the first call 1, matching FailAt's numbering from 1.
    return ++Faults->Calls[K] == Faults->FailAt[K];
}

} // namespace mkskills
