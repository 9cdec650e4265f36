// Replays every input a fuzz target once failed on (fuzz/regressions) and the
// seed corpus through the fuzz targets' own checks, in the ordinary test build:
// the reader's, the two character sources' and the driver's.
#include "tests/support/InputChecks.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/PlainReader.h"
#include "Host/LoadFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/mman.h>
#include <unistd.h>

namespace mkskills {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs()
{
    std::vector<fs::path> Paths;
    for (const char* Dir : {FUZZ_REGRESSIONS_DIR, FUZZ_CORPUS_DIR})
        for (const auto& Entry : fs::directory_iterator(Dir))
            Paths.push_back(Entry.path());
    Paths.push_back(fs::path(EXAMPLES_DIR) / "skills.xml");
    std::sort(Paths.begin(), Paths.end());
    return Paths;
}

} // namespace

// One test over the files as they are when it runs, so an input added to
// fuzz/regressions is replayed without rebuilding anything.
TEST(FuzzInputs, PassTheReaderAndDriverChecks)
{
    // The driver works in the current directory: give it a scratch one.
    const TScratchDir Dir;
    const TWorkingDir InDir(Dir);
    const int Console = ::memfd_create("console", MFD_CLOEXEC);
    ASSERT_GE(Console, 0);
    for (const fs::path& Path : Inputs()) {
        SCOPED_TRACE(Path.string());
        const std::string Bytes = LoadFile(Path);
        EXPECT_EQ(CheckReaderInput(Bytes), "");
        EXPECT_EQ(CheckSkillcheckInput(Bytes), "");
        EXPECT_EQ(FastSourceOutcome(Bytes), PlainSourceOutcome(Bytes));
        // Both limits on skill data: the input as it is and with one byte more.
        EXPECT_EQ(CheckDriverInput(Bytes, Console), "");
        EXPECT_EQ(CheckDriverInput(Bytes + " ", Console), "");
    }
    ::close(Console);
}

} // namespace mkskills
