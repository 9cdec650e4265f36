// Where a host call may be made to fail. In the programs nothing does: the
// host's own HostCallFails (HostSeam.cpp) says false. The fault sweep's
// program defines its own, which counts the calls of each kind and fails the
// one a test names, so that every host call of every kind is seen to fail
// cleanly. That definition is the program's own code, so the linker takes it
// and never the host's: HostSeam.cpp holds nothing else, and a library's
// member is only linked for a name nothing else defines. Not installed.
#pragma once

namespace mkskills {

// End is no call: it stands last, so that the number of kinds follows from the list.
enum class THostCall : int { Allocate, Open, Create, Read, Write, Truncate, Close, ConsoleWrite, Lock, End };
inline constexpr int HostCallKinds = static_cast<int>(THostCall::End);

// Counts a call of Kind; true when it is to fail.
bool HostCallFails(THostCall Kind);

} // namespace mkskills
