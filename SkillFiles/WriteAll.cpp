/*
 * Writes a whole buffer to a descriptor, repeating after partial and interrupted writes.
 */
#include "SkillFiles/WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace mkskills {

int WriteAll(int Fd, std::string_view Bytes)
{
    while (!Bytes.empty()) {
        const ssize_t Written = ::write(Fd, Bytes.data(), Bytes.size());
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write of zero bytes would repeat forever, so it ends the call as EIO.
        if (Written == 0)
            return EIO;
        Bytes.remove_prefix(static_cast<std::size_t>(Written));
    }
    return 0;
}

} // namespace mkskills
