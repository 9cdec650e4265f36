/*
 * Turns LoadFile's TLoadError into the report's error kinds, chosen by the step that failed.
 */
#include "app/HostErrors.h"

#include "Host/LoadFile.h"

namespace mkskills {

std::string LoadTextFile(const std::string& FileName)
{
    try {
        return LoadFile(FileName);
    } catch (const TLoadError& Error) {
        if (Error.Step == TLoadStep::Open)
            throw EFileOpenError(Error.what());
        throw EReadError(Error.what());
    }
}

} // namespace mkskills
