// Host failures end to end: a console that cannot be written, a reader that
// goes away, a file-size limit, an address-space limit, and runs over files a
// previous run left. Every failure ends with exit status 1, never a signal, and
// leaves the two files describing the same complete records.
#include "tests/support/Banner.h"
#include "tests/support/ExpectReport.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/Skills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace mkskills {

namespace {

#ifdef MKSKILLS_SANITIZED
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// Count skills, each with a name of NameLength characters.
TSkills ManySkills(int Count, std::size_t NameLength)
{
    TSkills Skills;
    for (int I = 0; I < Count; ++I) {
        std::string Name = std::to_string(I);
        Name.resize(NameLength, 'x');
        Skills.push_back({Name, I % 2});
    }
    return Skills;
}

// The two files describe the same complete records; gives how many.
std::size_t CheckFiles(const TScratchDir& Dir)
{
    const TRecordsRead Read = ReadRecords(Dir.Read("skills.idx"), Dir.Read("skills.mul"));
    EXPECT_EQ(Read.Fault, "");
    return Read.Records.size();
}

TRunSetup WithStdout(TStdout Stdout)
{
    TRunSetup Setup;
    Setup.Stdout = Stdout;
    return Setup;
}

} // namespace

TEST(Faults, UnusableStandardOutputStopsBeforeAnyFile)
{
    for (const TStdout Stdout : {TStdout::DevFull, TStdout::Closed}) {
        SCOPED_TRACE(static_cast<int>(Stdout));
        TScratchDir Dir;
        Dir.Write("skills.xml", "<r><s name=\"a\"/></r>");
        const TRunResult Run = RunProgram(Dir, WithStdout(Stdout));
        EXPECT_EQ(Run.Signal, 0);
        EXPECT_EQ(Run.ExitStatus, 1);
        EXPECT_FALSE(Dir.Exists("skills.idx"));
        EXPECT_FALSE(Dir.Exists("skills.mul"));
    }
}

// The console output is far larger than a pipe holds, so writes fail once the
// reader has gone, wherever the program then stands.
TEST(Faults, PipeReaderQuitsAfterOneLine)
{
    TScratchDir Dir;
    Dir.Write("skills.xml", SkillsXml(ManySkills(100000, 20)));
    const TRunResult Run = RunProgram(Dir, WithStdout(TStdout::PipeClosedAfterOneLine));
    EXPECT_EQ(Run.Signal, 0);
    EXPECT_EQ(Run.ExitStatus, 1);
    EXPECT_EQ(Run.Output.substr(0, Run.Output.find('\n') + 1), BannerText.substr(0, BannerText.find('\n') + 1));
    EXPECT_EQ(Dir.Exists("skills.idx"), Dir.Exists("skills.mul"));
    if (Dir.Exists("skills.idx"))
        CheckFiles(Dir);
}

// A file-size limit stops whichever file outgrows it first: the data file when
// names are long, the index file when they are empty. The files keep the
// complete records of the first skills, and the console shows exactly those
// skills, then the report.
TEST(Faults, FileSizeLimitStopsAWriteMidRun)
{
    const struct {
        TSkills Skills;
        std::uint64_t Limit;
        const char* FailingFile;
        bool SomeKept; // the limit falls after the first records
    } Cases[] = {
        {{{"abc", 1}, {"de", 2}}, 2, "skills.mul", false},
        {ManySkills(3000, 1001), 1536 * 1024, "skills.mul", true},
        {ManySkills(200000, 0), 1536 * 1024, "skills.idx", true},
        {ManySkills(100000, 20), 1 << 20, "skills.mul", true},
        {ManySkills(100000, 0), 1 << 20, "skills.idx", true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.FailingFile) + ", " + std::to_string(Case.Skills.size()) + " skills, limit " +
                     std::to_string(Case.Limit));
        TScratchDir Dir;
        Dir.Write("skills.xml", SkillsXml(Case.Skills));
        TRunSetup Setup;
        Setup.FileSizeLimit = Case.Limit;
        const TRunResult Run = RunProgram(Dir, Setup);
        EXPECT_EQ(Run.Signal, 0);
        EXPECT_EQ(Run.ExitStatus, 1);

        const TRecordsRead Read = ReadRecords(Dir.Read("skills.idx"), Dir.Read("skills.mul"));
        ASSERT_EQ(Read.Fault, "");
        ASSERT_LT(Read.Records.size(), Case.Skills.size());
        EXPECT_EQ(Read.Records.empty(), !Case.SomeKept);
        const TSkills Kept(Case.Skills.begin(),
                           Case.Skills.begin() + static_cast<std::ptrdiff_t>(Read.Records.size()));
        for (std::size_t I = 0; I < Kept.size(); ++I)
            EXPECT_EQ(Read.Records[I], DataRecordOf(Kept[I])) << "record " << I;
        // The console shows no skill whose records are not in the files.
        ExpectReport(Run.Output, BannerText + LinesOf(Kept), "EWriteError", "00403040",
                     std::string("Cannot write file ") + Case.FailingFile);
    }
}

TEST(Faults, AddressSpaceLimitIsOutOfMemory)
{
    if (Sanitized)
        GTEST_SKIP() << "the sanitizers reserve more address space than any useful limit";
    struct {
        const char* Case;
        std::string Input;
    } const Cases[] = {
        {"loading", "<r><!--" + std::string(96 << 20, 'c') + "--></r>"},
        {"building the tree", SkillsXml(ManySkills(500000, 8))},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Case);
        TScratchDir Dir;
        Dir.Write("skills.xml", Case.Input);
        TRunSetup Setup;
        Setup.AddressSpaceLimit = 64 << 20;
        const TRunResult Run = RunProgram(Dir, Setup);
        EXPECT_EQ(Run.Signal, 0);
        EXPECT_EQ(Run.ExitStatus, 1);
        EXPECT_EQ(AfterBanner(Run.Output), ReportAsShown("EOutOfMemory", "00404000", "Out of memory"));
        EXPECT_FALSE(Dir.Exists("skills.idx"));
        EXPECT_FALSE(Dir.Exists("skills.mul"));
    }
}

// A run over the files of an earlier, longer run: what it writes replaces them
// whole, the same document writes the same bytes again, and a refused document
// leaves them as they were.
TEST(Faults, SecondRunOverEarlierFiles)
{
    const std::string First = "<r><s name=\"a long first name\" useable=\"1\"/><s name=\"another long one\"/>"
                              "<s name=\"and a third\"/></r>";
    struct {
        std::string Second;
        int ExitStatus;
        std::optional<std::string> Index; // none: as the first run left it
        std::optional<std::string> Data;
    } const Cases[] = {
        {First, 0, std::nullopt, std::nullopt},
        {"<r><s name=\"x\" useable=\"2\"/></r>", 0, std::string("\0\0\0\0\2\0\0\0ZEB\0", 12), "\2x"},
        {"<r/>", 0, "", ""},
        {"<r><s name=\"x\"/><s useable=\"bad\"/></r>", 1, std::string("\0\0\0\0\2\0\0\0ZEB\0", 12),
         std::string("\0x", 2)},
        {"<r><s name=\"x\"/>", 1, std::nullopt, std::nullopt}, // refused: no end tag
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Second);
        TScratchDir Dir;
        Dir.Write("skills.xml", First);
        ASSERT_EQ(RunProgram(Dir).ExitStatus, 0);
        const std::string Index = Dir.Read("skills.idx");
        const std::string Data = Dir.Read("skills.mul");
        Dir.Write("skills.xml", Case.Second);
        EXPECT_EQ(RunProgram(Dir).ExitStatus, Case.ExitStatus);
        EXPECT_EQ(Dir.Read("skills.idx"), Case.Index.value_or(Index));
        EXPECT_EQ(Dir.Read("skills.mul"), Case.Data.value_or(Data));
    }
}

} // namespace mkskills
