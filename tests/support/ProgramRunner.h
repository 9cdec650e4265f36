// Runs a built program (mkskills or skilldump) as a child process in a scratch
// directory, for the end-to-end tests.
#pragma once

#include "tests/support/ScratchDir.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mkskills {

enum class TProgram { Mkskills, Skilldump };

enum class TStdout {
    Pipe,    // captured into TRunResult::Output
    DevFull, // every write fails with "no space left"
    Closed,  // descriptor 1 is not open
    PipeClosedAfterOneLine, // a pipe whose reader quits after the first line feed
};

struct TRunSetup {
    TProgram Program = TProgram::Mkskills;
    std::vector<std::string> Args;
    TStdout Stdout = TStdout::Pipe;
    std::optional<std::uint64_t> FileSizeLimit;    // RLIMIT_FSIZE, bytes
    std::optional<std::uint64_t> AddressSpaceLimit; // RLIMIT_AS, bytes
};

struct TRunResult {
    int ExitStatus = -1; // -1 when the program did not exit normally
    std::string Output;  // everything written to standard output
    std::string Errors;  // everything written to standard error
    int Signal = 0;      // the signal that ended the program, 0 when it exited
    long PeakMemoryKiB = 0; // the program's peak resident memory
};

// Runs the program with Dir as the working directory.
TRunResult RunProgram(const TScratchDir& Dir, const TRunSetup& Setup = {});

// skilldump with Args, its output as Stdout says.
TRunResult RunSkilldump(const TScratchDir& Dir, const std::vector<std::string>& Args,
                        TStdout Stdout = TStdout::Pipe);

// The program started and not yet waited for: until its output is read, it
// stops at the first write that does not fit into the pipe.
struct TStartedProgram {
    int Pid = -1;
    int Output = -1; // the read end of its standard output
    int Errors = -1; // the file its standard error goes to
    TStdout Stdout = TStdout::Pipe;
};
TStartedProgram StartProgram(const TScratchDir& Dir, const TRunSetup& Setup = {});
// Reads the started program's output to the end and waits for it.
TRunResult FinishProgram(const TStartedProgram& Program);

} // namespace mkskills
