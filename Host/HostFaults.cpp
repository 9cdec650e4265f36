#include "Host/Host.h"

#include <cstdlib>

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
    return ++Faults->Calls[K] == Faults->FailAt[K];
}

// Memory is the C library's on every system; only its failures are counted here.
void* HostAllocate(std::size_t Size)
{
    return HostCallFails(THostCall::Allocate) ? nullptr : std::malloc(Size);
}

void* HostReallocate(void* Memory, std::size_t Size)
{
    return HostCallFails(THostCall::Allocate) ? nullptr : std::realloc(Memory, Size);
}

void HostFree(void* Memory) noexcept
{
    std::free(Memory);
}

} // namespace mkskills
