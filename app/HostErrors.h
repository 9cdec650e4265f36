// Errors of the host's file, console and memory operations, each with its own
// kind name for the error report; and loading a whole file, its failures told
// in their terms.
#pragma once

#include "Strlib/Exception.h"

#include <string>

namespace mkskills {

#define MKSKILLS_HOST_ERROR(Kind)                                              \
    class Kind : public Exception {                                            \
    public:                                                                    \
        using Exception::Exception;                                            \
        const char* KindName() const noexcept override { return #Kind; }       \
    }

MKSKILLS_HOST_ERROR(EFileOpenError);   // "Cannot open file %s"
MKSKILLS_HOST_ERROR(EFileCreateError); // "Cannot create file %s"
MKSKILLS_HOST_ERROR(EReadError);       // "Cannot read file %s"
MKSKILLS_HOST_ERROR(EWriteError);      // "Cannot write file %s"
MKSKILLS_HOST_ERROR(EConsoleError);    // by errno, see ConsoleErrorMessage

#undef MKSKILLS_HOST_ERROR

// The whole content of the named file (LoadFile), its failures told as the
// report names them: EFileOpenError when it cannot be opened, EReadError when
// reading it fails.
std::string LoadTextFile(const std::string& FileName);

} // namespace mkskills
