/*
 * Starts mkskills or skilldump as a forked child in a scratch directory and collects what it did.
 * StartProgram makes a close-on-exec pipe for standard output and an anonymous memory file for
 * standard error, then forks. The child, in StartChild, changes directory, applies the limits,
 * points descriptors 1 and 2 as the setup says and execs the program, while the parent keeps the
 * pipe's read end. FinishProgram drains that pipe, reaps the child for its status and peak memory,
 * reads back the error file and closes both descriptors, so it can finish a started program only
 * once.
 */
#include "tests/support/ProgramRunner.h"

#include "Host/Host.h"
#include "Host/LoadFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace mkskills {

namespace {

void SetLimit(int Resource, std::uint64_t Bytes)
{
    // The soft and hard limits are both Bytes, so the program cannot raise its own limit again.
    const rlimit Limit{static_cast<rlim_t>(Bytes), static_cast<rlim_t>(Bytes)};
    // Exit status 126 marks a failed setup in the child, apart from 127 for a failed exec; _exit
    // keeps the forked copy from running the parent's exit handlers.
    if (::setrlimit(Resource, &Limit) != 0)
        ::_exit(126);
}

// In the child: working directory, limits, standard output and error, then
// the program.
[[noreturn]] void StartChild(const TScratchDir& Dir, const TRunSetup& Setup, int PipeWrite, int Errors)
{
    if (::chdir(Dir.Path().c_str()) != 0)
        ::_exit(126);
    if (Setup.FileSizeLimit)
        SetLimit(RLIMIT_FSIZE, *Setup.FileSizeLimit);
    if (Setup.AddressSpaceLimit)
        SetLimit(RLIMIT_AS, *Setup.AddressSpaceLimit);
    switch (Setup.Stdout) {
    case TStdout::Pipe:
    case TStdout::PipeClosedAfterOneLine:
        ::dup2(PipeWrite, 1);
        break;
    case TStdout::DevFull: {
        const int Full = ::open("/dev/full", O_WRONLY);
        ::dup2(Full, 1);
        ::close(Full);
        break;
    }
    case TStdout::Closed:
        ::close(1);
        break;
    }
    ::close(PipeWrite);
    ::dup2(Errors, 2);
    const char* const Path = Setup.Program == TProgram::Mkskills ? MKSKILLS_PATH : SKILLDUMP_PATH;
    // argv[0] is the program path, followed by Setup.Args and the terminating null pointer.
    std::vector<char*> Argv{const_cast<char*>(Path)};
    for (const std::string& Arg : Setup.Args)
        Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);
    ::execv(Path, Argv.data());
    ::_exit(127);
}

} // namespace

TStartedProgram StartProgram(const TScratchDir& Dir, const TRunSetup& Setup)
{
    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // A file, not a pipe: nobody has to read it while the program runs.
    const int Errors = ::memfd_create("stderr", MFD_CLOEXEC);
    if (Errors < 0)
        throw std::runtime_error("memfd_create failed");
    const pid_t Child = ::fork();
    if (Child < 0)
        throw std::runtime_error("fork failed");
    if (Child == 0) {
        ::close(Pipe[0]);
        StartChild(Dir, Setup, Pipe[1], Errors);
    }
    ::close(Pipe[1]);
    return {Child, Pipe[0], Errors, Setup.Stdout};
}

TRunResult RunProgram(const TScratchDir& Dir, const TRunSetup& Setup)
{
    return FinishProgram(StartProgram(Dir, Setup));
}

TRunResult RunSkilldump(const TScratchDir& Dir, const std::vector<std::string>& Args, TStdout Stdout)
{
    TRunSetup Setup;
    Setup.Program = TProgram::Skilldump;
    Setup.Args = Args;
    Setup.Stdout = Stdout;
    return RunProgram(Dir, Setup);
}

TRunResult FinishProgram(const TStartedProgram& Program)
{
    TRunResult Result;
    char Buffer[65536];
    for (;;) {
        const ssize_t Count = ::read(Program.Output, Buffer, sizeof Buffer);
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            break;
        Result.Output.append(Buffer, static_cast<std::size_t>(Count));
        // Stops after the first line feed; the close below then makes the child's later writes
        // fail with a broken pipe.
        if (Program.Stdout == TStdout::PipeClosedAfterOneLine && Result.Output.find('\n') != std::string::npos)
            break;
    }
    ::close(Program.Output);
    int Status = 0;
    rusage Usage{};
    while (::wait4(Program.Pid, &Status, 0, &Usage) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(Status))
        Result.ExitStatus = WEXITSTATUS(Status);
    if (WIFSIGNALED(Status))
        Result.Signal = WTERMSIG(Status);
    Result.PeakMemoryKiB = Usage.ru_maxrss;
    // The child wrote through the shared file offset, so the file is rewound before reading; if
    // the rewind fails, Errors stays empty.
    if (::lseek(Program.Errors, 0, SEEK_SET) == 0)
        Result.Errors = ReadToEnd(Program.Errors, "standard error");
    ::close(Program.Errors);
    return Result;
}

} // namespace mkskills
