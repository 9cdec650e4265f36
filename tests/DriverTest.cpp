// The driver run in-process, where a test can set a small data-size limit and
// give the console any descriptor.
#include "app/Console.h"
#include "app/Driver.h"
#include "app/SkillList.h"
#include "XMLReader/XMLError.h"
#include "XMLReader/XMLReader.h"
#include "Host/Host.h"
#include "Host/LoadFile.h"
#include "tests/support/Banner.h"
#include "tests/support/ExpectReport.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/Skills.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mkskills {

namespace {

struct TDriverResult {
    int ExitStatus = -1;
    std::string Output;
};

const std::string Module = "driver-test";

// Runs the driver in Dir with the console going to a file of its own.
TDriverResult RunDriver(const TScratchDir& Dir, std::int64_t MaxDataSize)
{
    TConsoleFile Console;
    TDriverResult Result;
    {
        const TWorkingDir InDir(Dir);
        TRunOptions Options;
        Options.ModuleName = Module;
        Options.Output = Console.Handle();
        Options.MaxDataSize = MaxDataSize;
        Result.ExitStatus = RunMkskills(Options);
    }
    Result.Output = Console.Finish();
    return Result;
}

} // namespace

TEST(Driver, DataSizeLimit)
{
    const TSkills Three = {{"abc", 1}, {"de", 2}, {"fgh", 3}}; // records end at 4, 7 and 11
    const TSkills LastEmpty = {{"abc", 1}, {"de", 2}, {"", 3}}; // ends at 4, 7 and 8
    const struct {
        TSkills Skills;
        std::int64_t Limit;
        std::size_t Kept; // all of them: a complete run
    } Cases[] = {
        {Three, 11, 3}, {Three, 10, 2}, {Three, 4, 1}, {Three, 3, 0}, {Three, 0, 0},
        {LastEmpty, 8, 3}, {LastEmpty, 7, 2},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE("limit " + std::to_string(Case.Limit) + ", " + SkillsXml(Case.Skills));
        TScratchDir Dir;
        Dir.Write("skills.xml", SkillsXml(Case.Skills));
        const TDriverResult Run = RunDriver(Dir, Case.Limit);
        const TSkills Kept(Case.Skills.begin(), Case.Skills.begin() + static_cast<std::ptrdiff_t>(Case.Kept));
        EXPECT_EQ(Dir.Read("skills.idx"), IndexFileOf(Kept));
        EXPECT_EQ(Dir.Read("skills.mul"), DataFileOf(Kept));
        if (Case.Kept == Case.Skills.size()) {
            EXPECT_EQ(Run.ExitStatus, 0);
            EXPECT_EQ(Run.Output, BannerText + LinesOf(Kept));
        } else {
            EXPECT_EQ(Run.ExitStatus, 1);
            ExpectReport(Run.Output, BannerText + LinesOf(Kept), "Exception", "00401000",
                         "Skill data exceeds " + std::to_string(Case.Limit) + " bytes", Module);
        }
    }
}

#ifndef _WIN32 // a pipe nobody reads, that fails instead of blocking
TEST(Driver, ConsoleFailureLeavesCompleteRecords)
{
    // A pipe that nobody reads, in non-blocking mode: once it is full, console
    // writes fail, somewhere among the skill lines.
    TSkills Skills;
    for (int I = 0; I < 20000; ++I)
        Skills.push_back({std::to_string(I) + std::string(100, 'x'), I});
    TScratchDir Dir;
    Dir.Write("skills.xml", SkillsXml(Skills));
    int Pipe[2];
    ASSERT_EQ(::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK), 0);
    int ExitStatus = -1;
    {
        const TWorkingDir InDir(Dir);
        TRunOptions Options;
        Options.Output = Pipe[1];
        ExitStatus = RunMkskills(Options);
    }
    std::string Output;
    char Buffer[4096];
    ssize_t Count;
    while ((Count = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0)
        Output.append(Buffer, static_cast<std::size_t>(Count));
    ::close(Pipe[0]);
    ::close(Pipe[1]);

    EXPECT_EQ(ExitStatus, 1);
    const TRecordsRead Read = ReadRecords(Dir.Read("skills.idx"), Dir.Read("skills.mul"));
    ASSERT_EQ(Read.Fault, "");
    const std::vector<std::string>& Records = Read.Records;
    ASSERT_LE(Records.size(), Skills.size());
    for (std::size_t I = 0; I < Records.size(); ++I)
        ASSERT_EQ(Records[I], DataRecordOf(Skills[I])) << "record " << I;
    // Every line that got out names a skill whose records are stored.
    ASSERT_EQ(Output.substr(0, BannerText.size()), BannerText);
    const std::string Shown = Output.substr(BannerText.size());
    const std::string Stored =
        LinesOf(TSkills(Skills.begin(), Skills.begin() + static_cast<std::ptrdiff_t>(Records.size())));
    EXPECT_LE(Shown.size(), Stored.size());
    EXPECT_TRUE(Stored.compare(0, Shown.size(), Shown) == 0) << Shown.size() << " bytes shown";
}

#endif

// Holds FileName as another run of mkskills would, until destroyed.
class THeldFile {
public:
    explicit THeldFile(const std::filesystem::path& FileName)
    {
#ifdef _WIN32
        // A file open without sharing its writes cannot be created again.
        if (HostOpenRead(FileName.string(), File) != 0)
            throw std::runtime_error("cannot open " + FileName.string());
#else
        File = ::open(FileName.c_str(), O_RDWR | O_CLOEXEC);
        struct flock Lock {};
        Lock.l_type = F_WRLCK;
        Lock.l_whence = SEEK_SET;
        if (File < 0 || ::fcntl(static_cast<int>(File), F_OFD_SETLK, &Lock) != 0)
            throw std::runtime_error("cannot hold " + FileName.string());
#endif
    }
    ~THeldFile() { (void)HostClose(File); }
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

private:
    THostFile File = NoHostFile;
};

// A skill file another program holds cannot be created: the run ends before
// writing anything to it, and the other program's file stays as it was.
TEST(Driver, SkillFileHeldByAnother)
{
    for (const std::string HeldName : {"skills.mul", "skills.idx"}) {
        TScratchDir Dir;
        Dir.Write("skills.xml", SkillsXml({{"abc", 1}}));
        Dir.Write(HeldName, "held");
        TDriverResult Run;
        {
            const THeldFile Held(Dir.Path() / HeldName);
            Run = RunDriver(Dir, MaxSkillDataSize);
        }
        EXPECT_EQ(Run.ExitStatus, 1);
        ExpectReport(Run.Output, BannerText, "EFileCreateError", "00403020", "Cannot create file " + HeldName, Module);
        EXPECT_EQ(Dir.Read(HeldName), "held");
    }
}

} // namespace mkskills

namespace mkskills {

// The report's address is a fixed value for each kind of error: the same
// error gives the same report on every run, build and system.
TEST(Driver, ReportAddressIsOneValuePerKind)
{
    const struct {
        std::string Document; // none: no skills.xml
        std::string Head;     // the report's first line
    } Cases[] = {
        {"", "Exception Exception in module driver-test at 00402000.\n"},        // unexpected end
        {"<a>", "Exception Exception in module driver-test at 00402000.\n"},     // the same kind
        {" ", "Exception Exception in module driver-test at 00402010.\n"},       // missing element
        {"<a x></a>", "Exception Exception in module driver-test at 00402040.\n"}, // equals missing
        {"<a><s name='x' useable='y'/></a>", "Exception Exception in module driver-test at 00402140.\n"},
        {"<a><s name='xxxx'/></a>", "Exception Exception in module driver-test at 00401000.\n"}, // data size
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Document);
        TScratchDir Dir;
        Dir.Write("skills.xml", Case.Document);
        const TDriverResult Run = RunDriver(Dir, 3);
        EXPECT_EQ(Run.ExitStatus, 1);
        EXPECT_NE(Run.Output.find("\r\n" + Case.Head), std::string::npos) << Run.Output;
    }
    TScratchDir Empty;
    EXPECT_NE(RunDriver(Empty, 3).Output.find("Exception EFileOpenError in module driver-test at 00403010.\n"),
              std::string::npos);
}

// The skill list is the document's root element; a document without one (put
// together by hand: the reader never gives one) is refused, not misread.
TEST(Driver, SkillListIsTheRootElement)
{
    TXMLStringReader Reader("<?p x?><list/>");
    const TXMLNodePtr Document = Reader.ParseDocument();
    EXPECT_EQ(FindSkillList(*Document).Name, "list");

    TXMLNode HandMade;
    auto Instruction = std::make_unique<TXMLNode>();
    Instruction->NodeType = ntProcessingInstruction;
    HandMade.AddChild(std::move(Instruction));
    EXPECT_THROW(FindSkillList(HandMade), EXMLError);
}

} // namespace mkskills
