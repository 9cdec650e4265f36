// Where a host call may be made to fail. In the programs nothing can: the
// check is a constant and costs nothing. The fault tests build the host once
// more with MKSKILLS_HOST_FAULTS and their own HostCallFails, which counts the
// calls of each kind and fails the one a test names, so that every host call
// of every kind is seen to fail cleanly. Not installed.
#pragma once

namespace mkskills {

// End is no call: it stands last, so that the number of kinds follows from the list.
enum class THostCall : int { Allocate, Open, Create, Read, Write, Truncate, Close, ConsoleWrite, Lock, End };
inline constexpr int HostCallKinds = static_cast<int>(THostCall::End);

#ifdef MKSKILLS_HOST_FAULTS
// Counts a call of Kind; true when it is to fail.
bool HostCallFails(THostCall Kind);
#else
constexpr bool HostCallFails(THostCall) { return false; }
#endif

} // namespace mkskills
