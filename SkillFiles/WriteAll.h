// Writing a whole buffer to a file descriptor: the one loop every program here
// uses for its files and its standard output.
#pragma once

#include <string_view>

namespace mkskills {

// Writes all of Bytes, going on after short writes and interruptions. Gives 0
// on success, else the host's error number (EIO when a write makes no progress).
int WriteAll(int Fd, std::string_view Bytes);

} // namespace mkskills
