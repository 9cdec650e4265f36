// Writing whole buffers, on every system: each write is one of the system's
// (HostSystem.h), repeated until every byte is written or one fails.
#include "Host/Host.h"
#include "Host/HostSeam.h"
#include "Host/HostSystem.h"

namespace mkskills {

namespace {

// Kind: the call kind a failure is counted as; Injected: the error it gives.
int WriteLoop(THostFile File, const void* Bytes, std::size_t Size, THostCall Kind, int Injected)
{
    const auto* Next = static_cast<const char*>(Bytes);
    while (Size > 0) {
        if (HostCallFails(Kind))
            return Injected;
        std::size_t Written = 0;
        if (const int Error = HostWriteSome(File, Next, Size, Written); Error != 0)
            return Error;
        if (Written == 0)
            return HostWriteFaultError;
        Next += Written;
        Size -= Written;
    }
    return 0;
}

} // namespace

int HostWriteAll(THostFile File, const void* Bytes, std::size_t Size)
{
    return WriteLoop(File, Bytes, Size, THostCall::Write, HostNoRoomError);
}

int HostWriteConsole(THostFile File, std::string_view Bytes)
{
    return WriteLoop(File, Bytes.data(), Bytes.size(), THostCall::ConsoleWrite, HostWriteFaultError);
}

} // namespace mkskills
