#include "Host/LoadFile.h"

#include "Host/Host.h"

#include <cstdint>
#include <new>

namespace mkskills {

namespace {

std::string LoadErrorMessage(TLoadStep Step, const std::string& FileName)
{
    return (Step == TLoadStep::Open ? "Cannot open file " : "Cannot read file ") + FileName;
}

} // namespace

TLoadError::TLoadError(TLoadStep Step, const std::string& FileName, int ErrorNumber)
    : std::runtime_error(LoadErrorMessage(Step, FileName)), Step(Step), ErrorNumber(ErrorNumber)
{
}

std::string LoadFile(const std::string& FileName)
{
    THostFile File = NoHostFile;
    if (const int Error = HostOpenRead(FileName, File); Error != 0)
        throw TLoadError(TLoadStep::Open, FileName, Error);
    std::string Text;
    try {
        Text = ReadToEnd(File, FileName);
    } catch (...) {
        (void)HostClose(File);
        throw;
    }
    (void)HostClose(File); // everything has been read: a failed close loses nothing
    return Text;
}

std::string ReadToEnd(THostFile File, const std::string& FileName)
{
    // The text is read straight into a buffer of the file's size, so a big file
    // is neither copied nor held twice while the buffer grows. Reading goes on to
    // the end of the file whatever its size said: a file may grow meanwhile, and
    // some report no size at all.
    std::string Text;
    if (const std::uint64_t FileSize = HostFileSize(File); FileSize > 0) {
        if (FileSize > Text.max_size())
            throw std::bad_alloc();
        const auto Size = static_cast<std::size_t>(FileSize);
        Text.resize(Size);
    }
    std::size_t Filled = 0;
    char Spill[65536]; // what comes when the buffer is full
    for (;;) {
        const bool Full = Filled == Text.size();
        char* const Into = Full ? Spill : Text.data() + Filled;
        std::size_t Count = 0;
        if (const int Error = HostRead(File, Into, Full ? sizeof Spill : Text.size() - Filled, Count); Error != 0)
            throw TLoadError(TLoadStep::Read, FileName, Error);
        if (Count == 0)
            break;
        if (Full)
            Text.append(Spill, Count);
        Filled += Count;
    }
    Text.resize(Filled);
    return Text;
}

} // namespace mkskills
