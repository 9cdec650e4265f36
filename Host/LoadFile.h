// Loading a whole file into memory: the one loader every program here uses,
// for skills.xml and the skill files alike.
#pragma once

#include "Host/Host.h"

#include <stdexcept>
#include <string>

namespace mkskills {

enum class TLoadStep { Open, Read };

// A file that could not be opened or read. The message is "Cannot open file
// NAME" or "Cannot read file NAME"; ErrorNumber is the host's error number, so
// that each program can word the failure its own way.
class TLoadError : public std::runtime_error {
public:
    TLoadError(TLoadStep Step, const std::string& FileName, int ErrorNumber);

    TLoadStep Step;
    int ErrorNumber;
};

// The whole content of the named file, byte for byte. Raises TLoadError when
// it cannot be opened or reading it fails.
std::string LoadFile(const std::string& FileName);

// The rest of the open File, from where it stands to its end; FileName
// names it in the TLoadError raised when reading fails.
std::string ReadToEnd(THostFile File, const std::string& FileName);

} // namespace mkskills
