// The built mkskills, run in scratch directories: both files byte for byte, the
// console, the error report and the exit status.
#include "tests/support/Banner.h"
#include "tests/support/ExpectReport.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/Skills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mkskills {

using namespace std::string_literals;

namespace {

const std::string Sentinel = "left by an earlier run";

// Runs Document and expects a complete run that stored exactly Skills.
void ExpectSkills(const std::string& Document, const TSkills& Skills)
{
    SCOPED_TRACE(Document);
    TScratchDir Dir;
    Dir.Write("skills.xml", Document);
    const TRunResult Run = RunProgram(Dir);
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Output, BannerText + LinesOf(Skills));
    EXPECT_EQ(Dir.Read("skills.idx"), IndexFileOf(Skills));
    EXPECT_EQ(Dir.Read("skills.mul"), DataFileOf(Skills));
}

// An entry of a scratch directory: a file and its bytes, or a directory.
struct TEntry {
    std::string Name;
    std::optional<std::string> Bytes; // none for a directory
};

void Make(const TScratchDir& Dir, const TEntry& Entry)
{
    if (Entry.Bytes)
        Dir.Write(Entry.Name, *Entry.Bytes);
    else
        std::filesystem::create_directory(Dir.Path() / Entry.Name);
}

void ExpectEntry(const TScratchDir& Dir, const TEntry& Entry)
{
    if (Entry.Bytes)
        EXPECT_EQ(Dir.Read(Entry.Name), *Entry.Bytes) << Entry.Name;
    else
        EXPECT_TRUE(std::filesystem::is_directory(Dir.Path() / Entry.Name)) << Entry.Name;
}

} // namespace

TEST(Program, OneSkill)
{
    TScratchDir Dir;
    Dir.Write("skills.xml", "<skills><skill name=\"abc\" useable=\"1\"/></skills>");
    const TRunResult Run = RunProgram(Dir);
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Output, BannerText + "abc (Useable: 1\r\n");
    EXPECT_EQ(Dir.Read("skills.idx"), std::string("\0\0\0\0\4\0\0\0ZEB\0", 12));
    EXPECT_EQ(Dir.Read("skills.mul"), "\1abc");
}

TEST(Program, SecondSkillStartsWhereTheFirstEnds)
{
    TScratchDir Dir;
    Dir.Write("skills.xml", "<skills><skill name=\"abc\" useable=\"1\"/>"
                            "<skill name=\"de\" useable=\"2\"/></skills>");
    const TRunResult Run = RunProgram(Dir);
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Output, BannerText + "abc (Useable: 1\r\nde (Useable: 2\r\n");
    EXPECT_EQ(Dir.Read("skills.idx"), "\0\0\0\0\4\0\0\0ZEB\0"
                                      "\4\0\0\0\3\0\0\0ZEB\0"s);
    EXPECT_EQ(Dir.Read("skills.mul"), "\1abc\2de");
}

TEST(Program, Documents)
{
    const struct {
        std::string Document;
        TSkills Skills;
    } Cases[] = {
        {"<skills><skill useable=\"5\"/></skills>", {{"", 5}}},
        {"<skills><skill name=\"abc\"/></skills>", {{"abc", 0}}},
        {"<skills><skill name=\"a\" useable=\"300\"/><skill name=\"b\" useable=\"-1\"/>"
         "<skill name=\"c\" useable=\"65535\"/></skills>",
         {{"a", 300}, {"b", -1}, {"c", -1}}},
        {"<skills><skill name=\"x\" useable=\"32768\"/><skill name=\"y\" useable=\"$1FF\"/></skills>",
         {{"x", -32768}, {"y", 511}}},
        // The attribute comes first among the skill's children, so it wins.
        {"<skills><skill name=\"attr\"><name>child</name></skill></skills>", {{"attr", 0}}},
        {"<skills><skill Name=\"x\" useable=\"2\"><NAME>y</NAME></skill></skills>", {{"", 2}}},
        {"<skills>\n <skill>\n  <name> Fire ball\t</name>\n  <useable> 7 </useable>\n </skill>\n</skills>",
         {{"Fire ball", 7}}},
        {"<skills><skill name=\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xFF\" useable=\"1\"/></skills>",
         {{"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xFF", 1}}},
        {"<skills><skill name=\"a&amp;b &lt;&#65;&#x42;&gt;\"/></skills>", {{"a&b <AB>", 0}}},
        {"<skills><skill name=\"a\0b\0\" useable=\"1\"/></skills>"s, {{"a\0b\0"s, 1}}},
        {"<skills><skill name=\"a\" useable=\" 7\0junk\"/></skills>"s, {{"a", 7}}},
        {"<skills></skills>", {}},
        {"<skills/>", {}},
        {"<skills>\n  just text\n</skills>", {}},
        // Every element child of the root is a skill, whatever its name.
        {"<list><one name=\"a\"/><two name=\"b\"/></list>", {{"a", 0}, {"b", 0}}},
        // Root attributes, processing instructions and comments are not skills;
        // an empty element is.
        {"<skills version=\"2\" count=\"3\"><?note not a skill?><skill name=\"a\" useable=\"1\"/>"
         "<!-- nor this --><?x?><skill/><skill name=\"c\"/></skills>",
         {{"a", 1}, {"", 0}, {"c", 0}}},
        {"<!-- before --><?style sheet?>\n<skills><skill name=\"a\" useable=\"3\"/></skills>\n"
         "<?after it?><!-- after -->",
         {{"a", 3}}},
        {"<?xml version=\"1.0\"?><skills><skill name=\"a\"/></skills>", {{"a", 0}}},
    };
    for (const auto& Case : Cases)
        ExpectSkills(Case.Document, Case.Skills);
}

TEST(Program, DeclarationChangesNothing)
{
    const std::string Body = "<skills>\n  <skill name=\"Archery\" useable=\"1\"/>\n"
                             "  <skill name=\"Cooking\" useable=\"0\"/>\n</skills>\n";
    TScratchDir Plain;
    TScratchDir Declared;
    Plain.Write("skills.xml", Body);
    Declared.Write("skills.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + Body);
    const TRunResult PlainRun = RunProgram(Plain);
    const TRunResult DeclaredRun = RunProgram(Declared);
    EXPECT_EQ(PlainRun.ExitStatus, 0);
    EXPECT_EQ(DeclaredRun.ExitStatus, 0);
    EXPECT_EQ(DeclaredRun.Output, PlainRun.Output);
    EXPECT_EQ(Declared.Read("skills.idx"), Plain.Read("skills.idx"));
    EXPECT_EQ(Declared.Read("skills.mul"), Plain.Read("skills.mul"));
    EXPECT_EQ(Plain.Read("skills.mul"), "\1Archery\0Cooking"s);
}

TEST(Program, EveryByteValueInAName)
{
    std::string References;
    std::string Name;
    for (int Byte = 0; Byte < 256; ++Byte) {
        References += "&#" + std::to_string(Byte) + ";";
        Name += static_cast<char>(Byte);
    }
    ExpectSkills("<skills><skill name=\"" + References + "\" useable=\"9\"/>"
                 "<skill><name>" + References + "</name></skill></skills>",
                 {{Name, 9}, {Name, 0}});
}

TEST(Program, InputSizes)
{
    // Sizes around the reading blocks; the name cycles through letters and NUL
    // so that a lost, doubled or shifted block shows.
    const std::string Head = "<skills><skill useable=\"1\" name=\"";
    const std::string Tail = "\"/></skills>\n";
    for (const std::size_t Size : {1023u, 1024u, 1025u, 4097u, 65535u, 65536u, 65537u, 200003u}) {
        std::string Name;
        for (std::size_t I = 0; I < Size - Head.size() - Tail.size(); ++I)
            Name += I % 27 == 26 ? '\0' : static_cast<char>('a' + I % 27);
        SCOPED_TRACE(Size);
        ExpectSkills(Head + Name + Tail, {{Name, 1}});
    }
}

// Which document the reader refuses and with what message is the reader's
// (XMLGrammarTest and the tests beside it); here what the program makes of a
// refusal: the report with the message and one full stop, and the files as
// they were. The bytes reach the reader as the file holds them.
TEST(Program, RefusedDocumentLeavesFilesUntouched)
{
    const struct {
        std::string Document;
        std::string Address; // one for each kind of refusal
        std::string Message; // without its full stop
    } Cases[] = {
        {"", "00402000", "Unexpected end of data"},
        {"<skills><skill name=\"a\"/>", "00402100", "No ending tag for skills"},
        // A message that ends in "." (the name "skills.") gets no second one.
        {"<skills.></>", "00402100", "No ending tag for skills"},
        {"<skills><skill name=\"&#x;\"/></skills>", "00402120", "Invalid integer in reference &#x;"},
        // NUL ends character data and names as the end of the text would.
        {"<skills>\0<skill/></skills>"s, "00402100", "No ending tag for skills"},
        // A byte-order mark is not skipped.
        {"\xEF\xBB\xBF<skills/>", "00402010", "Missing element"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Document);
        TScratchDir Dir;
        Dir.Write("skills.xml", Case.Document);
        Dir.Write("skills.idx", Sentinel + " (index)");
        Dir.Write("skills.mul", Sentinel + " (data)");
        const TRunResult Run = RunProgram(Dir);
        EXPECT_EQ(Run.ExitStatus, 1);
        ExpectReport(Run.Output, BannerText, "Exception", Case.Address, Case.Message);
        EXPECT_EQ(Dir.Read("skills.idx"), Sentinel + " (index)");
        EXPECT_EQ(Dir.Read("skills.mul"), Sentinel + " (data)");
    }
}

TEST(Program, BadUseableKeepsEarlierSkills)
{
    TScratchDir Dir;
    Dir.Write("skills.xml", "<skills><skill name=\"abc\" useable=\"1\"/><skill name=\"de\" useable=\"-2\"/>"
                            "<skill name=\"bad\" useable=\"12x\"/><skill name=\"after\"/></skills>");
    const TSkills Kept = {{"abc", 1}, {"de", -2}};
    const TRunResult Run = RunProgram(Dir);
    EXPECT_EQ(Run.ExitStatus, 1);
    ExpectReport(Run.Output, BannerText + LinesOf(Kept), "Exception", "00402140",
                 "Node \"useable\" does not contain a valid integer");
    EXPECT_EQ(Dir.Read("skills.idx"), IndexFileOf(Kept));
    EXPECT_EQ(Dir.Read("skills.mul"), DataFileOf(Kept));
}

// A host failure before the first skill: the report names it, and the files
// are as far as the run got.
TEST(Program, HostFailuresAtStartUp)
{
    const TEntry Input{"skills.xml", SkillsXml({{"abc", 1}})};
    const struct {
        const char* Failure;
        std::vector<TEntry> Before;
        const char* Kind;
        const char* Address; // one for each kind
        const char* Message; // without its full stop
        std::vector<TEntry> After;
        std::vector<const char*> Absent; // names that the run must not create
    } Cases[] = {
        {"input missing", {}, "EFileOpenError", "00403010", "Cannot open file skills.xml", {},
         {"skills.idx", "skills.mul"}},
        {"input is a directory", {{"skills.xml", std::nullopt}}, "EReadError", "00403030", "Cannot read file skills.xml",
         {}, {"skills.idx", "skills.mul"}},
        // skills.mul is created first, so it is already truncated.
        {"index file cannot be created", {Input, {"skills.mul", Sentinel}, {"skills.idx", std::nullopt}},
         "EFileCreateError", "00403020", "Cannot create file skills.idx",
         {{"skills.mul", ""}, {"skills.idx", std::nullopt}}, {}},
        {"data file cannot be created", {Input, {"skills.idx", Sentinel}, {"skills.mul", std::nullopt}},
         "EFileCreateError", "00403020", "Cannot create file skills.mul",
         {{"skills.idx", Sentinel}, {"skills.mul", std::nullopt}}, {}},
        // The index file is the data file under another name: the run already
        // holds it, so writing one over the other is refused.
        {"index file is a symbolic link to the data file", {Input, {"skills.mul", Sentinel}},
         "EFileCreateError", "00403020", "Cannot create file skills.idx", {{"skills.mul", ""}}, {}},
        {"index file is a hard link to the data file", {Input, {"skills.mul", Sentinel}},
         "EFileCreateError", "00403020", "Cannot create file skills.idx", {{"skills.mul", ""}}, {}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Failure);
        TScratchDir Dir;
        for (const TEntry& Entry : Case.Before)
            Make(Dir, Entry);
        const std::string_view Failure = Case.Failure;
        if (Failure.ends_with("symbolic link to the data file"))
            std::filesystem::create_symlink("skills.mul", Dir.Path() / "skills.idx");
        if (Failure.ends_with("hard link to the data file"))
            std::filesystem::create_hard_link(Dir.Path() / "skills.mul", Dir.Path() / "skills.idx");
        const TRunResult Run = RunProgram(Dir);
        EXPECT_EQ(Run.ExitStatus, 1);
        ExpectReport(Run.Output, BannerText, Case.Kind, Case.Address, Case.Message);
        for (const TEntry& Entry : Case.After)
            ExpectEntry(Dir, Entry);
        for (const char* Name : Case.Absent)
            EXPECT_FALSE(Dir.Exists(Name)) << Name;
    }
}

// A skill file that is a device or a pipe is written as it is, neither held
// nor cut: the null device takes the records, a full one fails the write as a
// full disk does, and a pipe's reader gets the records. The other file is
// written as usual, or cut back to the records both files hold.
TEST(Program, SkillFileOnADeviceOrAPipe)
{
    const TSkills Skills = {{"abc", 1}, {"de", 2}};
    const std::string Data = DataFileOf(Skills), Index = IndexFileOf(Skills);
    const struct {
        const char* Name;   // the file that is not a regular one
        const char* Target; // a device it links to, or "fifo"
        std::string Other;  // what the other file holds afterwards
        const char* Failure; // the report's message without its full stop, or nullptr for a complete run
    } Cases[] = {
        {"skills.mul", "/dev/null", Index, nullptr},
        {"skills.idx", "/dev/null", Data, nullptr},
        {"skills.mul", "/dev/full", "", "Cannot write file skills.mul"},
        {"skills.idx", "/dev/full", "", "Cannot write file skills.idx"},
        {"skills.mul", "fifo", Index, nullptr},
        {"skills.idx", "fifo", Data, nullptr},
    };
    for (const auto& Case : Cases) {
        const std::string Name = Case.Name, Target = Case.Target;
        SCOPED_TRACE(Name + " -> " + Target);
        TScratchDir Dir;
        Dir.Write("skills.xml", SkillsXml(Skills));
        const std::filesystem::path Path = Dir.Path() / Name;
        int Reader = -1; // the pipe's read end, open before the run so that it does not wait
        if (Target == "fifo") {
            ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0);
            Reader = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(Reader, 0);
        } else {
            std::filesystem::create_symlink(Target, Path);
        }
        const TRunResult Run = RunProgram(Dir);
        const std::string OtherName = Name == "skills.mul" ? "skills.idx" : "skills.mul";
        EXPECT_EQ(Dir.Read(OtherName), Case.Other);
        if (Case.Failure != nullptr) {
            EXPECT_EQ(Run.ExitStatus, 1);
            ExpectReport(Run.Output, BannerText, "EWriteError", "00403040", Case.Failure);
        } else {
            EXPECT_EQ(Run.ExitStatus, 0);
            EXPECT_EQ(Run.Output, BannerText + LinesOf(Skills));
        }
        if (Reader >= 0) {
            char Bytes[256];
            const ssize_t Count = ::read(Reader, Bytes, sizeof Bytes);
            ::close(Reader);
            EXPECT_EQ(std::string(Bytes, static_cast<std::size_t>(std::max<ssize_t>(Count, 0))),
                      Name == "skills.mul" ? Data : Index);
        }
    }
}

// True once another process holds FileName as mkskills holds its skill files.
bool HeldElsewhere(const std::filesystem::path& FileName)
{
    const int Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return false;
    struct flock Lock {};
    Lock.l_type = F_WRLCK;
    Lock.l_whence = SEEK_SET;
    const bool Held = ::fcntl(Fd, F_OFD_GETLK, &Lock) == 0 && Lock.l_type != F_UNLCK;
    ::close(Fd);
    return Held;
}

// Two runs in one directory at once (two build jobs): the second is refused
// before it cuts anything, and the first writes exactly the files of a run alone.
TEST(Program, SecondRunAtOnceIsRefused)
{
    TSkills Skills;
    for (int I = 0; I < 8000; ++I)
        Skills.push_back({"skill number " + std::to_string(I), 1});
    TScratchDir Dir;
    Dir.Write("skills.xml", SkillsXml(Skills));
    // Its console lines fill the pipe, which is not read yet: it waits there
    // with both files open.
    const TStartedProgram First = StartProgram(Dir);
    for (int Tries = 0; !HeldElsewhere(Dir.Path() / "skills.idx"); ++Tries) {
        ASSERT_LT(Tries, 6000) << "the first run never held its files";
        ::usleep(10000);
    }
    const TRunResult Second = RunProgram(Dir);
    const TRunResult Run = FinishProgram(First);

    EXPECT_EQ(Second.ExitStatus, 1);
    ExpectReport(Second.Output, BannerText, "EFileCreateError", "00403020", "Cannot create file skills.mul");
    EXPECT_EQ(Run.ExitStatus, 0);
    EXPECT_EQ(Run.Output, BannerText + LinesOf(Skills));
    EXPECT_EQ(Dir.Read("skills.idx"), IndexFileOf(Skills));
    EXPECT_EQ(Dir.Read("skills.mul"), DataFileOf(Skills));
}

} // namespace mkskills
