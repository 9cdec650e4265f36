// Inputs at the limits of size and depth, end to end: the program refuses what
// is too deep without crashing and completes everything else. Each test prints
// the program's peak memory next to the input's size.
#include "tests/support/InputChecks.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/Skills.h"
#include "XMLReader/XMLReader.h"

#include <gtest/gtest.h>

#include <iostream>

namespace mkskills {

namespace {

constexpr std::size_t MiB = 1 << 20;

// Sanitizers make each byte of a run many times slower (a 64 MiB name takes
// minutes) and their memory figures meaningless, so under them the large
// inputs shrink to a size that still takes the same paths.
#ifdef MKSKILLS_SANITIZED
constexpr std::size_t Scale = 16;
#else
constexpr std::size_t Scale = 1;
#endif

void ShowPeak(const char* Case, std::size_t InputBytes, const TRunResult& Run)
{
    std::cout << "[ peak     ] " << Case << ": input " << InputBytes / 1024 << " KiB, peak "
              << Run.PeakMemoryKiB << " KiB\n";
    testing::Test::RecordProperty("InputKiB", std::to_string(InputBytes / 1024));
    testing::Test::RecordProperty("PeakMemoryKiB", std::to_string(Run.PeakMemoryKiB));
}

// Runs the program over Input and checks that both files describe the same
// records and that the console shows one line per record.
TRunResult RunComplete(TScratchDir& Dir, const std::string& Input, const char* Case)
{
    Dir.Write("skills.xml", Input);
    const TRunResult Run = RunProgram(Dir);
    ShowPeak(Case, Input.size(), Run);
    EXPECT_EQ(Run.ExitStatus, 0) << AfterBanner(Run.Output).substr(0, 300);
    TRunOutcome Outcome;
    Outcome.ExitStatus = Run.ExitStatus;
    Outcome.Console = Run.Output;
    Outcome.Index = Dir.Read("skills.idx");
    Outcome.Data = Dir.Read("skills.mul");
    Outcome.MaxDataSize = MaxSkillDataSize;
    EXPECT_EQ(CheckRunOutcome(Outcome), "");
    return Run;
}

std::string IndexRecord(std::int32_t Offset, std::int32_t Length)
{
    std::string Bytes;
    AppendIndexRecord(Bytes, {Offset, Length, IndexExtra});
    return Bytes;
}

} // namespace

// The reader's limit itself is tested with the reader (XMLGrammarTest); here
// what the program makes of it on its own stack: the deepest document it takes
// is read and written, and one far deeper ends in the report, not a crash.
TEST(Limits, NestingAtAndFarPastTheLimit)
{
    for (const int Depth : {MaxElementDepth, 100000}) {
        SCOPED_TRACE(Depth);
        std::string Input;
        for (int I = 0; I < Depth; ++I)
            Input += "<a>";
        for (int I = 0; I < Depth; ++I)
            Input += "</a>";
        TScratchDir Dir;
        Dir.Write("skills.xml", Input);
        const TRunResult Run = RunProgram(Dir);
        EXPECT_EQ(Run.Signal, 0);
        if (Depth == MaxElementDepth) { // one skill: the root's one child, with no name
            EXPECT_EQ(Run.ExitStatus, 0);
            EXPECT_EQ(AfterBanner(Run.Output), " (Useable: 0\r\n");
            EXPECT_EQ(Dir.Read("skills.idx"), IndexFileOf({{"", 0}}));
            EXPECT_EQ(Dir.Read("skills.mul"), DataFileOf({{"", 0}}));
            continue;
        }
        EXPECT_EQ(Run.ExitStatus, 1);
        EXPECT_EQ(AfterBanner(Run.Output), ReportAsShown("Exception", "00402020", "Elements nested too deeply"));
        EXPECT_FALSE(Dir.Exists("skills.idx"));
        EXPECT_FALSE(Dir.Exists("skills.mul"));
        ShowPeak("100000 nested elements", Input.size(), Run);
    }
}

TEST(Limits, ElementNameOf64MiB)
{
    const std::string Name(64 * MiB / Scale, 'n');
    TScratchDir Dir;
    const TRunResult Run =
        RunComplete(Dir, "<r><" + Name + " useable=\"5\">text</" + Name + "></r>", "long element name");
    EXPECT_EQ(AfterBanner(Run.Output), " (Useable: 5\r\n");
    EXPECT_EQ(Dir.Read("skills.mul"), "\5");
}

TEST(Limits, SkillNameOf64MiB)
{
    const std::string Name(64 * MiB / Scale, 'v');
    TScratchDir Dir;
    const TRunResult Run = RunComplete(Dir, "<r><s name=\"" + Name + "\" useable=\"2\"/></r>", "long skill name");
    EXPECT_EQ(AfterBanner(Run.Output), Name + " (Useable: 2\r\n");
    EXPECT_EQ(Dir.Read("skills.idx"), IndexRecord(0, static_cast<std::int32_t>(Name.size() + 1)));
    EXPECT_EQ(Dir.Read("skills.mul"), "\2" + Name);
}

TEST(Limits, ElementWithAMillionAttributes)
{
    std::string Input = "<r><s";
    const int Count = static_cast<int>(1000000 / Scale);
    for (int I = 0; I < Count; ++I) {
        Input += " a" + std::to_string(I) + "=\"" + std::to_string(I) + "\"";
        if (I == Count / 2)
            Input += " useable=\"7\""; // found among all of them, wherever it stands
    }
    Input += " name=\"last\"/></r>";
    TScratchDir Dir;
    const TRunResult Run = RunComplete(Dir, Input, "many attributes");
    EXPECT_EQ(AfterBanner(Run.Output), "last (Useable: 7\r\n");
    EXPECT_EQ(Dir.Read("skills.mul"), "\7last");
}

TEST(Limits, DocumentOfAMillionSkills)
{
    const int Count = static_cast<int>(1000000 / Scale);
    std::string Input = "<skills>\n";
    std::string Index;
    std::string Data;
    for (int I = 0; I < Count; ++I) {
        const std::string Name = "skill " + std::to_string(I);
        const int Useable = I % 300 - 100;
        Input += "<skill name=\"" + Name + "\" useable=\"" + std::to_string(Useable) + "\"/>\n";
        Index += IndexRecord(static_cast<std::int32_t>(Data.size()), static_cast<std::int32_t>(Name.size() + 1));
        AppendDataRecord(Data, static_cast<std::int16_t>(Useable), Name);
    }
    Input += "</skills>\n";
    TScratchDir Dir;
    RunComplete(Dir, Input, "many skills");
    EXPECT_TRUE(Dir.Read("skills.idx") == Index) << "skills.idx differs";
    EXPECT_TRUE(Dir.Read("skills.mul") == Data) << "skills.mul differs";
}

TEST(Limits, CommentOf100MiB)
{
    std::string Comment(100 * MiB / Scale, 'c');
    for (std::size_t I = 0; I < Comment.size(); I += 4096)
        Comment.replace(I, 6, "--x> <"); // near misses of the terminator throughout
    TScratchDir Dir;
    const TRunResult Run = RunComplete(Dir, "<r><s name=\"a\"/><!--" + Comment + "--><s name=\"b\"/></r>",
                                       "long comment");
    EXPECT_EQ(AfterBanner(Run.Output), "a (Useable: 0\r\nb (Useable: 0\r\n");
    EXPECT_EQ(Dir.Read("skills.mul"), std::string("\0a\0b", 4));
}

} // namespace mkskills
