// The host on POSIX systems.
#include "Host/Host.h"
#include "Host/HostSeam.h"
#include "Host/HostSystem.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace mkskills {

namespace {

int FileDescriptor(THostFile File)
{
    return static_cast<int>(File);
}

} // namespace

int HostOpenRead(const std::string& FileName, THostFile& File)
{
    if (HostCallFails(THostCall::Open))
        return EACCES;
    const int Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return errno;
    File = Fd;
    return 0;
}

namespace {

// Takes the open file for this open alone, without waiting. An open file
// description's lock, unlike a process's, also refuses a second open of the
// same file by this process, through a symbolic or a hard link.
int LockExclusive(int Fd)
{
    if (HostCallFails(THostCall::Lock))
        return EWOULDBLOCK;
#ifdef F_OFD_SETLK
    struct flock Lock {};
    Lock.l_type = F_WRLCK;
    Lock.l_whence = SEEK_SET;
    const int Result = ::fcntl(Fd, F_OFD_SETLK, &Lock);
#else
    const int Result = ::flock(Fd, LOCK_EX | LOCK_NB);
#endif
    if (Result == 0)
        return 0;
    // A file system that keeps no locks cannot refuse anyone: the file is
    // written as before rather than not at all.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
        return 0;
    return errno;
}

} // namespace

int HostCreate(const std::string& FileName, THostFile& File)
{
    if (HostCallFails(THostCall::Create))
        return EACCES;
    // Not truncated on opening: a file held by another run must not be cut.
    // Opened for writing only, so that a pipe waits for its reader and fails
    // once the reader is gone, instead of filling up with nobody reading it.
    const int Fd = ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (Fd < 0)
        return errno;
    // A device or a pipe has no content to cut and nothing a second run could
    // mix up: it is written as it is, neither held nor truncated.
    struct stat Status {};
    if (::fstat(Fd, &Status) != 0 || S_ISREG(Status.st_mode)) {
        int Error = LockExclusive(Fd);
        if (Error == 0)
            Error = HostTruncate(Fd, 0);
        if (Error != 0) {
            (void)::close(Fd);
            return Error;
        }
    }
    File = Fd;
    return 0;
}

int HostRead(THostFile File, void* Into, std::size_t Size, std::size_t& Count)
{
    Count = 0;
    if (HostCallFails(THostCall::Read))
        return EIO;
    for (;;) {
        const ssize_t Read = ::read(FileDescriptor(File), Into, Size);
        if (Read >= 0) {
            Count = static_cast<std::size_t>(Read);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

std::uint64_t HostFileSize(THostFile File)
{
    struct stat Status {};
    if (::fstat(FileDescriptor(File), &Status) == 0 && S_ISREG(Status.st_mode) && Status.st_size > 0)
        return static_cast<std::uint64_t>(Status.st_size);
    return 0;
}

const int HostNoRoomError = ENOSPC;
const int HostWriteFaultError = EIO;

int HostWriteSome(THostFile File, const char* Bytes, std::size_t Size, std::size_t& Written)
{
    for (;;) {
        const ssize_t Count = ::write(FileDescriptor(File), Bytes, Size);
        if (Count >= 0) {
            Written = static_cast<std::size_t>(Count);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

int HostTruncate(THostFile File, std::uint64_t Size)
{
    if (HostCallFails(THostCall::Truncate))
        return EIO;
    return ::ftruncate(FileDescriptor(File), static_cast<off_t>(Size)) == 0 ? 0 : errno;
}

int HostClose(THostFile File)
{
    const bool Fails = HostCallFails(THostCall::Close);
    // The descriptor goes either way, so that a failed close leaks nothing.
    const int Result = ::close(FileDescriptor(File));
    if (Fails)
        return EIO;
    return Result == 0 ? 0 : errno;
}

int HostReplaceFile(const std::string& FileName, std::string_view Bytes)
{
    std::string Target = FileName;
    if (char* Resolved = ::realpath(FileName.c_str(), nullptr)) {
        Target = Resolved;
        std::free(Resolved);
    }
    struct stat Status {};
    if (::stat(Target.c_str(), &Status) != 0)
        return errno;
    // Only a regular file is replaced, and only one this user may write: the
    // directory's permission alone would let a read-only file be replaced.
    if (!S_ISREG(Status.st_mode))
        return EINVAL;
    if (::access(Target.c_str(), W_OK) != 0)
        return errno;
    std::string Temporary = Target + ".skillcheck-XXXXXX";
    const int Fd = ::mkstemp(Temporary.data());
    if (Fd < 0)
        return errno;
    int Error = HostWriteAll(Fd, Bytes);
    (void)!::fchown(Fd, Status.st_uid, Status.st_gid); // kept where this user may keep them
    if (Error == 0 && ::fchmod(Fd, Status.st_mode & 07777) != 0) // after it, which clears set-ID bits
        Error = errno;
    if (Error == 0 && ::fsync(Fd) != 0)
        Error = errno;
    if (::close(Fd) != 0 && Error == 0)
        Error = errno;
    if (Error == 0 && ::rename(Temporary.c_str(), Target.c_str()) != 0)
        Error = errno;
    if (Error != 0)
        (void)::unlink(Temporary.c_str());
    return Error;
}

THostFile HostStandardInput()
{
    return STDIN_FILENO;
}

THostFile HostStandardOutput()
{
    return STDOUT_FILENO;
}

bool HostColourTerminal(THostFile File)
{
    if (::isatty(FileDescriptor(File)) != 1)
        return false;
    const char* Term = std::getenv("TERM");
    return Term == nullptr || std::string_view(Term) != "dumb";
}

std::string HostConsoleErrorMessage(int ErrorNumber)
{
    switch (ErrorNumber) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
        return "Invalid filename";
    case EMFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(ErrorNumber);
    }
}

std::string HostTextToUtf8(std::string_view Text)
{
    return std::string(Text); // the text is the bytes the system gave, taken as they are
}

std::string HostErrorText(int ErrorNumber)
{
    return std::strerror(ErrorNumber);
}

void HostPrepareProcess()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string HostModuleName(const char* Argv0)
{
    std::error_code Error;
    const std::filesystem::path Exe = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (!Error && !Exe.filename().empty())
        return Exe.filename().string();
    if (Argv0 != nullptr && *Argv0 != '\0')
        return std::filesystem::path(Argv0).filename().string();
    return "mkskills";
}

} // namespace mkskills
