// The host on Windows. Error numbers are the system's own (GetLastError).
#include "Host/Host.h"
#include "Host/HostSeam.h"
#include "Host/HostSystem.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <limits>
#include <windows.h>

namespace mkskills {

namespace {

HANDLE Handle(THostFile File)
{
    return reinterpret_cast<HANDLE>(File);
}

THostFile FromHandle(HANDLE File)
{
    return reinterpret_cast<THostFile>(File);
}

int LastError()
{
    return static_cast<int>(::GetLastError());
}

// ReadFile and WriteFile take a 32-bit count: larger requests go in pieces.
constexpr std::size_t MaxTransfer = 1u << 30;

} // namespace

int HostOpenRead(const std::string& FileName, THostFile& File)
{
    if (HostCallFails(THostCall::Open))
        return ERROR_ACCESS_DENIED;
    // A directory opens too (as it does elsewhere), so that it fails on reading
    // and is reported as a file that cannot be read.
    const HANDLE Opened = ::CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (Opened == INVALID_HANDLE_VALUE)
        return LastError();
    File = FromHandle(Opened);
    return 0;
}

int HostCreate(const std::string& FileName, THostFile& File)
{
    if (HostCallFails(THostCall::Create))
        return ERROR_ACCESS_DENIED;
    // Not shared: a skill file another program holds open cannot be created.
    const HANDLE Created = ::CreateFileA(FileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Created == INVALID_HANDLE_VALUE)
        return LastError();
    File = FromHandle(Created);
    return 0;
}

int HostRead(THostFile File, void* Into, std::size_t Size, std::size_t& Count)
{
    Count = 0;
    if (HostCallFails(THostCall::Read))
        return ERROR_READ_FAULT;
    DWORD Read = 0;
    if (!::ReadFile(Handle(File), Into, static_cast<DWORD>(Size < MaxTransfer ? Size : MaxTransfer), &Read, nullptr)) {
        const int Error = LastError();
        // A pipe whose writer has gone is at its end.
        return Error == ERROR_BROKEN_PIPE ? 0 : Error;
    }
    Count = Read;
    return 0;
}

std::uint64_t HostFileSize(THostFile File)
{
    LARGE_INTEGER Size{};
    if (::GetFileType(Handle(File)) == FILE_TYPE_DISK && ::GetFileSizeEx(Handle(File), &Size) && Size.QuadPart > 0)
        return static_cast<std::uint64_t>(Size.QuadPart);
    return 0;
}

const int HostNoRoomError = ERROR_DISK_FULL;
const int HostWriteFaultError = ERROR_WRITE_FAULT;

int HostWriteSome(THostFile File, const char* Bytes, std::size_t Size, std::size_t& Written)
{
    DWORD Count = 0;
    if (!::WriteFile(Handle(File), Bytes, static_cast<DWORD>(Size < MaxTransfer ? Size : MaxTransfer), &Count, nullptr))
        return LastError();
    Written = Count;
    return 0;
}

int HostTruncate(THostFile File, std::uint64_t Size)
{
    if (HostCallFails(THostCall::Truncate))
        return ERROR_WRITE_FAULT;
    if (Size > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max()))
        return ERROR_INVALID_PARAMETER;
    // The end moves, the position stays, as with a truncate elsewhere.
    LARGE_INTEGER Position{};
    LARGE_INTEGER NewEnd{};
    NewEnd.QuadPart = static_cast<LONGLONG>(Size);
    if (!::SetFilePointerEx(Handle(File), LARGE_INTEGER{}, &Position, FILE_CURRENT) ||
        !::SetFilePointerEx(Handle(File), NewEnd, nullptr, FILE_BEGIN))
        return LastError();
    const int Result = ::SetEndOfFile(Handle(File)) ? 0 : LastError();
    if (!::SetFilePointerEx(Handle(File), Position, nullptr, FILE_BEGIN) && Result == 0)
        return LastError();
    return Result;
}

int HostClose(THostFile File)
{
    const bool Fails = HostCallFails(THostCall::Close);
    // The handle goes either way, so that a failed close leaks nothing.
    const int Result = ::CloseHandle(Handle(File)) ? 0 : LastError();
    if (Fails)
        return ERROR_WRITE_FAULT;
    return Result;
}

int HostReplaceFile(const std::string& FileName, std::string_view Bytes)
{
    // Through a symbolic link: the file it names is replaced, the link stays.
    std::string Target = FileName;
    const HANDLE Named = ::CreateFileA(FileName.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Named == INVALID_HANDLE_VALUE)
        return LastError();
    char Final[MAX_PATH + 8];
    const DWORD Length = ::GetFinalPathNameByHandleA(Named, Final, sizeof Final, FILE_NAME_NORMALIZED);
    (void)::CloseHandle(Named);
    if (Length > 0 && Length < sizeof Final)
        Target.assign(Final, Length);
    const DWORD Attributes = ::GetFileAttributesA(Target.c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES)
        return LastError();
    if ((Attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return ERROR_ACCESS_DENIED;
    const std::string Temporary = Target + ".skillcheck-" + std::to_string(::GetCurrentProcessId());
    const HANDLE Created = ::CreateFileA(Temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Created == INVALID_HANDLE_VALUE)
        return LastError();
    int Error = HostWriteAll(FromHandle(Created), Bytes);
    if (Error == 0 && !::FlushFileBuffers(Created))
        Error = LastError();
    if (!::CloseHandle(Created) && Error == 0)
        Error = LastError();
    // The replaced file keeps its attributes and its access rights.
    if (Error == 0 &&
        !::ReplaceFileA(Target.c_str(), Temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        Error = LastError();
    if (Error != 0)
        (void)::DeleteFileA(Temporary.c_str());
    return Error;
}

THostFile HostStandardInput()
{
    return FromHandle(::GetStdHandle(STD_INPUT_HANDLE));
}

THostFile HostStandardOutput()
{
    return FromHandle(::GetStdHandle(STD_OUTPUT_HANDLE));
}

bool HostColourTerminal(THostFile File)
{
    DWORD Mode = 0;
    if (!::GetConsoleMode(Handle(File), &Mode))
        return false; // a pipe or a file
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif
    return (Mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           ::SetConsoleMode(Handle(File), Mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::string HostConsoleErrorMessage(int ErrorNumber)
{
    switch (ErrorNumber) {
    case ERROR_FILE_NOT_FOUND:
        return "File not found";
    case ERROR_PATH_NOT_FOUND:
        return "Invalid filename";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "Too many open files";
    case ERROR_ACCESS_DENIED:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(ErrorNumber);
    }
}

std::string HostTextToUtf8(std::string_view Text)
{
    if (Text.empty() || Text.size() > 0x7FFFFFFF)
        return std::string(Text);
    const int Size = static_cast<int>(Text.size());
    const int Wide = ::MultiByteToWideChar(CP_ACP, 0, Text.data(), Size, nullptr, 0);
    if (Wide <= 0)
        return std::string(Text);
    std::wstring WideText(static_cast<std::size_t>(Wide), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, Text.data(), Size, WideText.data(), Wide);
    const int Bytes = ::WideCharToMultiByte(CP_UTF8, 0, WideText.data(), Wide, nullptr, 0, nullptr, nullptr);
    if (Bytes <= 0)
        return std::string(Text);
    std::string Out(static_cast<std::size_t>(Bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, WideText.data(), Wide, Out.data(), Bytes, nullptr, nullptr);
    return Out;
}

std::string HostErrorText(int ErrorNumber)
{
    char Text[512];
    DWORD Size = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(ErrorNumber), 0, Text, sizeof Text, nullptr);
    // The system's texts end in a full stop and a line break; the messages
    // that quote them go on or end themselves.
    while (Size > 0 && (Text[Size - 1] == '\r' || Text[Size - 1] == '\n' || Text[Size - 1] == ' ' ||
                        Text[Size - 1] == '.'))
        --Size;
    if (Size == 0)
        return "error " + std::to_string(ErrorNumber);
    return std::string(Text, Size);
}

void HostPrepareProcess()
{
    // No dialog box for a failing drive or a crash: a console program reports
    // and ends.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // Console bytes go out through the handle unchanged; should anything reach
    // the C runtime's standard output, it gets no carriage returns added either.
    // Without a standard output there is nothing to set (and some C runtimes
    // end the process when asked to).
    const HANDLE Output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (Output != nullptr && Output != INVALID_HANDLE_VALUE && _fileno(stdout) >= 0)
        (void)::_setmode(_fileno(stdout), _O_BINARY);
}

std::string HostModuleName(const char* Argv0)
{
    std::string Path(MAX_PATH, '\0');
    for (;;) {
        const DWORD Length = ::GetModuleFileNameA(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
        if (Length == 0)
            break;
        if (Length < Path.size()) {
            Path.resize(Length);
            const std::size_t Slash = Path.find_last_of("\\/:");
            std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
            if (!Name.empty())
                return Name;
            break;
        }
        if (Path.size() >= 32768)
            break;
        Path.resize(Path.size() * 2);
    }
    if (Argv0 != nullptr && *Argv0 != '\0') {
        const std::string Given = Argv0;
        const std::size_t Slash = Given.find_last_of("\\/:");
        return Slash == std::string::npos ? Given : Given.substr(Slash + 1);
    }
    return "mkskills";
}

} // namespace mkskills
