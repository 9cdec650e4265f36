// Memory is the C library's on every system: the store of a parsed document
// takes all of its own through here, so the fault sweep can fail any of it.
#include "Host/Host.h"
#include "Host/HostSeam.h"

#include <cstdlib>
#ifdef _WIN32
#include <malloc.h>
#endif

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

void* HostAllocateAligned(std::size_t Size, std::size_t Alignment)
{
    if (HostCallFails(THostCall::Allocate))
        return nullptr;
#ifdef _WIN32
    return _aligned_malloc(Size, Alignment); // Windows' C library has no aligned_alloc that free takes back
#else
    return std::aligned_alloc(Alignment, Size);
#endif
}

void HostFreeAligned(void* Memory) noexcept
{
#ifdef _WIN32
    _aligned_free(Memory);
#else
    std::free(Memory);
#endif
}

} // namespace mkskills
