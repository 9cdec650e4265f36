// Writing a whole buffer to a file or standard output: the one loop every
// program here uses.
#pragma once

#include "Host/Host.h"

#include <string_view>

namespace mkskills {

// Writes all of Bytes, going on after short writes and interruptions. Gives 0
// on success, else the host's error number. Console: File is standard output.
inline int WriteAll(THostFile File, std::string_view Bytes, bool Console = false)
{
    return HostWriteAll(File, Bytes.data(), Bytes.size(), Console);
}

} // namespace mkskills
