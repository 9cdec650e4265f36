// Errors of the host's file, console and memory operations, each with its own
// kind name for the error report; and loading a whole file, its failures told
// in their terms.
#pragma once

#include "Strlib/Exception.h"

#include <cstdint>
#include <string>

namespace mkskills {

#define MKSKILLS_HOST_ERROR(Kind, Address)                                        \
    class Kind : public Exception {                                               \
    public:                                                                       \
        using Exception::Exception;                                               \
        const char* KindName() const noexcept override { return #Kind; }          \
        std::uint32_t ReportAddress() const noexcept override { return Address; } \
    }

MKSKILLS_HOST_ERROR(EFileOpenError, 0x00403010);   // "Cannot open file %s"
MKSKILLS_HOST_ERROR(EFileCreateError, 0x00403020); // "Cannot create file %s"
MKSKILLS_HOST_ERROR(EReadError, 0x00403030);       // "Cannot read file %s"
MKSKILLS_HOST_ERROR(EWriteError, 0x00403040);      // "Cannot write file %s"
MKSKILLS_HOST_ERROR(EConsoleError, 0x00403050);    // by the cause, see HostConsoleErrorMessage

#undef MKSKILLS_HOST_ERROR

// The whole content of the named file (LoadFile), its failures told as the
// report names them: EFileOpenError when it cannot be opened, EReadError when
// reading it fails.
std::string LoadTextFile(const std::string& FileName);

} // namespace mkskills
