// What each system's implementation (HostPosix.cpp, HostWin32.cpp) gives the
// host code that all systems share (HostWrite.cpp). Not installed.
#pragma once

#include "Host/Host.h"

#include <cstddef>

namespace mkskills {

// One write of up to Size bytes, the system's own call, retried where the
// system asks to: 0 and the bytes written (none means the file took none),
// or the system's error number.
int HostWriteSome(THostFile File, const char* Bytes, std::size_t Size, std::size_t& Written);

// The system's error numbers for a file with no room left, and for a write
// that wrote nothing or failed on the device.
extern const int HostNoRoomError;
extern const int HostWriteFaultError;

} // namespace mkskills
