// Everything the programs ask of their host system: memory, files, the
// console, and the process. One face, one implementation per system; the
// reader, the tree, the record formats and the driver's logic use only this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mkskills {

// Memory: nullptr when there is none.
void* HostAllocate(std::size_t Size);
void* HostReallocate(void* Memory, std::size_t Size);
void HostFree(void* Memory) noexcept;
// Memory at an address that is a multiple of Alignment, a power of two that
// divides Size; nullptr when there is none. Freed with HostFreeAligned.
void* HostAllocateAligned(std::size_t Size, std::size_t Alignment);
void HostFreeAligned(void* Memory) noexcept;

// An open file or console.
using THostFile = std::intptr_t;
inline constexpr THostFile NoHostFile = -1;

// The calls below give 0, or the system's error number when they fail.

// Opens an existing file for reading, shared with other readers and writers.
int HostOpenRead(const std::string& FileName, THostFile& File);
// Creates a file, or truncates an existing one, for writing, held by this
// open alone until it is closed: a file that is already held (by another
// process, or by this one through a link) is neither opened nor cut. A device
// or a pipe is opened for writing as it is.
int HostCreate(const std::string& FileName, THostFile& File);
// Reads up to Size bytes; Count 0 at the end of the file.
int HostRead(THostFile File, void* Into, std::size_t Size, std::size_t& Count);
// The file's size when it is a regular file that has one, else 0.
std::uint64_t HostFileSize(THostFile File);
// Writes all of Bytes, however many calls it takes, going on after short
// writes and interruptions.
int HostWriteAll(THostFile File, const void* Bytes, std::size_t Size);
inline int HostWriteAll(THostFile File, std::string_view Bytes)
{
    return HostWriteAll(File, Bytes.data(), Bytes.size());
}
// The same for mkskills' console, standard output: a failure there is the
// console's, told apart from a file's.
int HostWriteConsole(THostFile File, std::string_view Bytes);
int HostTruncate(THostFile File, std::uint64_t Size);
int HostClose(THostFile File);

// Replaces the named file's content with Bytes at once: a new file beside it,
// with its permissions, renamed over it, so that no reader ever sees half of
// either. A symbolic link is written through: the file it names is replaced.
int HostReplaceFile(const std::string& FileName, std::string_view Bytes);

// Standard input and standard output.
THostFile HostStandardInput();
THostFile HostStandardOutput();
// Whether File is a terminal that shows colour escapes (on Windows, a console
// that takes them once asked to).
bool HostColourTerminal(THostFile File);
// The message for a failed console write, by its cause.
std::string HostConsoleErrorMessage(int ErrorNumber);
// The system's text (arguments, file names, its messages) as UTF-8: on
// Windows converted from its ANSI code page, elsewhere as it is.
std::string HostTextToUtf8(std::string_view Text);
// The system's own description of one of its error numbers, for the messages
// of tools other than mkskills (whose reports have fixed texts).
std::string HostErrorText(int ErrorNumber);

// Process start: a closed pipe or a file-size limit becomes a failed write
// rather than a signal.
void HostPrepareProcess();
// The running program's file name without its directory.
std::string HostModuleName(const char* Argv0);

} // namespace mkskills
