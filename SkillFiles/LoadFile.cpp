#include "SkillFiles/LoadFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mkskills {

namespace {

std::string LoadErrorMessage(TLoadStep Step, const std::string& FileName)
{
    return (Step == TLoadStep::Open ? "Cannot open file " : "Cannot read file ") + FileName;
}

// Asks for huge pages under the whole 2 MiB pages of a big buffer that is about
// to be filled: a 50 MiB text then costs some twenty-five page faults instead
// of thirteen thousand. Only advice: nothing changes where it is not followed.
void AdviseHugePages(char* Data, std::size_t Size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t HugePage = 2 << 20;
    const auto Begin = (reinterpret_cast<std::uintptr_t>(Data) + HugePage - 1) & ~(HugePage - 1);
    const auto End = (reinterpret_cast<std::uintptr_t>(Data) + Size) & ~(HugePage - 1);
    if (End > Begin)
        (void)::madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_HUGEPAGE);
#else
    (void)Data;
    (void)Size;
#endif
}

} // namespace

TLoadError::TLoadError(TLoadStep Step, const std::string& FileName, int ErrorNumber)
    : std::runtime_error(LoadErrorMessage(Step, FileName)), Step(Step), ErrorNumber(ErrorNumber)
{
}

std::string LoadFile(const std::string& FileName)
{
    const int Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) {
        const int Error = errno;
        throw TLoadError(TLoadStep::Open, FileName, Error);
    }
    std::string Text;
    try {
        Text = ReadToEnd(Fd, FileName);
    } catch (...) {
        ::close(Fd);
        throw;
    }
    ::close(Fd);
    return Text;
}

std::string ReadToEnd(int Fd, const std::string& FileName)
{
    // The text is read straight into a buffer of the file's size, so a big file
    // is neither copied nor held twice while the buffer grows. Reading goes on to
    // the end of the file whatever its size said: a file may grow meanwhile, and
    // some report no size at all.
    std::string Text;
    struct stat Status {};
    if (::fstat(Fd, &Status) == 0 && S_ISREG(Status.st_mode) && Status.st_size > 0) {
        const auto Size = static_cast<std::size_t>(Status.st_size);
        Text.reserve(Size); // not yet touched: the advice can still take effect
        AdviseHugePages(Text.data(), Size);
        Text.resize(Size);
    }
    std::size_t Filled = 0;
    char Spill[65536]; // what comes when the buffer is full
    for (;;) {
        const bool Full = Filled == Text.size();
        char* const Into = Full ? Spill : Text.data() + Filled;
        const ssize_t Count = ::read(Fd, Into, Full ? sizeof Spill : Text.size() - Filled);
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count < 0) {
            const int Error = errno;
            throw TLoadError(TLoadStep::Read, FileName, Error);
        }
        if (Count == 0)
            break;
        if (Full)
            Text.append(Spill, static_cast<std::size_t>(Count));
        Filled += static_cast<std::size_t>(Count);
    }
    Text.resize(Filled);
    return Text;
}

} // namespace mkskills
