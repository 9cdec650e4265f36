// Memory is the C library's on every system.
#include "Host/Host.h"
#include "Host/HostSeam.h"

#include <cstdlib>

namespace mkskills {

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
