// Runs the built mkskills as a child process in a scratch directory, for the
// end-to-end tests.
#pragma once

#include "tests/ScratchDir.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace mkskills {

enum class TStdout {
    Pipe,    // captured into TRunResult::Output
    DevFull, // every write fails with "no space left"
    Closed,  // descriptor 1 is not open
    PipeClosedAfterOneLine, // a pipe whose reader quits after the first line feed
};

struct TRunSetup {
    TStdout Stdout = TStdout::Pipe;
    std::optional<std::uint64_t> FileSizeLimit;    // RLIMIT_FSIZE, bytes
    std::optional<std::uint64_t> AddressSpaceLimit; // RLIMIT_AS, bytes
};

struct TRunResult {
    int ExitStatus = -1; // -1 when the program did not exit normally
    std::string Output;  // everything written to standard output
    int Signal = 0;      // the signal that ended the program, 0 when it exited
    long PeakMemoryKiB = 0; // the program's peak resident memory
};

// Runs mkskills with Dir as the working directory.
TRunResult RunProgram(const TScratchDir& Dir, const TRunSetup& Setup = {});

// mkskills started and not yet waited for: until its output is read, it stops
// at the first write that does not fit into the pipe.
struct TStartedProgram {
    int Pid = -1;
    int Output = -1; // the read end of its standard output
    TStdout Stdout = TStdout::Pipe;
};
TStartedProgram StartProgram(const TScratchDir& Dir, const TRunSetup& Setup = {});
// Reads the started program's output to the end and waits for it.
TRunResult FinishProgram(const TStartedProgram& Program);

// The five banner lines as the program prints them.
extern const std::string BannerText;

} // namespace mkskills
