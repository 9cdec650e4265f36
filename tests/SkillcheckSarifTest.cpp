// skillcheck --format=sarif: the log read back with a JSON library. One run for
// every FILE, a result per diagnostic with its notes as related locations, the
// places in UTF-16 columns against the text report's byte columns, and text of
// any bytes (names, messages, file names) as valid UTF-8.
#include "skillcheck/Report.h"
#include "skillcheck/SarifReport.h"
#include "skillcheck/SkillCheck.h"
#include "skillcheck/SkillcheckCommand.h"
#include "tests/support/SarifMessages.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace mkskills {

namespace {

using nlohmann::json;

struct TSarifRun {
    int Status = -1;
    json Log; // parsed strictly: invalid UTF-8 fails the parse
    std::string Out;
    std::string Err;
};

TSarifRun RunSarif(std::vector<std::string> Args, TSkillcheckSetting Setting = {})
{
    Args.insert(Args.begin(), "--format=sarif");
    std::ostringstream Out, Err;
    TSarifRun Run;
    Run.Status = RunSkillcheck(Args, Setting, Out, Err);
    Run.Out = Out.str();
    Run.Err = Err.str();
    if (!Run.Out.empty())
        Run.Log = json::parse(Run.Out);
    return Run;
}

// The log of one checked text, as skillcheck writes it.
json LogOf(const TFileCheck& Check)
{
    return json::parse(SarifLogText(Check, Check.Count(TSeverity::Error) > 0 ? 1 : 0));
}

std::string Place(const json& Region)
{
    return std::to_string(Region.at("startLine").get<int>()) + ":" +
           std::to_string(Region.at("startColumn").get<int>());
}

// The results in short, as "syntax error 3:13 [3:3]; duplicate-name warning 4:2 [2:2]".
std::string Results(const json& Run)
{
    std::string Text;
    for (const json& Result : Run.at("results")) {
        if (!Text.empty())
            Text += "; ";
        const json& Physical = Result.at("locations").at(0).at("physicalLocation");
        Text += Result.at("ruleId").get<std::string>() + " " + Result.at("level").get<std::string>() + " " +
                (Physical.contains("region") ? Place(Physical.at("region")) : "-");
        if (Result.contains("relatedLocations")) {
            Text += " [";
            for (const json& Related : Result.at("relatedLocations"))
                Text += (Text.back() == '[' ? "" : " ") + Place(Related.at("physicalLocation").at("region"));
            Text += "]";
        }
    }
    return Text;
}

std::string Times(int Count, std::string_view Text)
{
    std::string Result;
    while (Count-- > 0)
        Result += Text;
    return Result;
}

const std::string Head = "<skills>\n"; // line 1
const std::string Tail = "</skills>\n";

// The log's rules in their order, with their default levels: the ids and the
// indexes are what a reader of the log keys on, so they are written out here.
struct TRule {
    const char* Id;
    const char* Level;
};
const TRule Rules[] = {
    {"syntax", "error"},
    {"useable-not-integer", "error"},
    {"data-too-large", "error"},
    {"cannot-read", "error"},
    {"out-of-memory", "error"},
    {"cannot-write", "error"},
    {"useable-range", "warning"},
    {"unknown-field", "warning"},
    {"duplicate-field", "warning"},
    {"duplicate-name", "warning"},
    {"unnamed-skill", "warning"},
    {"wrapped-skills", "warning"},
    {"unread-text", "warning"},
    {"wide-char-reference", "warning"},
    {"name-whitespace", "warning"},
    {"name-control-char", "warning"},
    {"unclosed-comment", "warning"},
    {"instruction-as-field", "warning"},
    {"not-utf8", "warning"},
    {"byte-reference", "warning"},
    {"bad-directive", "warning"},
};

} // namespace

// Every FILE in one run: the artifacts in the order given, each result pointing
// at its own, the rules every kind, and the invocation's outcome.
TEST(SkillcheckSarif, OneRunForAllFiles)
{
    TScratchDir Dir;
    Dir.Write("syntax.xml", Head + " <skill>\n  <name>Fire</nmae>\n </skill>\n" + Tail);
    Dir.Write("warned.xml", Head + " <skill name=\"a\" usable=\"1\"/>\n <skill name=\"a\"/>\n" + Tail);
    Dir.Write("good.xml", Head + " <skill name=\"a\"/>\n" + Tail);
    Dir.Write("entity.xml", Head + " <skill name=\"&eacute;\"/>\n" + Tail);
    TSarifRun Run, Good;
    {
        const TWorkingDir InDir(Dir);
        Run = RunSarif({"syntax.xml", "warned.xml", "missing.xml", "good.xml", "entity.xml"});
        Good = RunSarif({"good.xml", "warned.xml", "good.xml"});
    }

    EXPECT_EQ(Run.Status, CheckFailed);
    EXPECT_EQ(Run.Err, "");
    EXPECT_EQ(Run.Log.at("version"), "2.1.0");
    ASSERT_EQ(Run.Log.at("runs").size(), 1u);
    const json& Sarif = Run.Log.at("runs").at(0);
    EXPECT_EQ(Sarif.at("columnKind"), "utf16CodeUnits");

    const json& Driver = Sarif.at("tool").at("driver");
    EXPECT_EQ(Driver.at("name"), "skillcheck");
    EXPECT_EQ(Driver.at("version"), MKSKILLS_VERSION);
    EXPECT_EQ(Driver.at("informationUri"), "https://mkskills.example.org/");
    ASSERT_EQ(Driver.at("rules").size(), std::size(Rules));
    for (std::size_t Index = 0; Index < std::size(Rules); ++Index) {
        SCOPED_TRACE(Rules[Index].Id);
        const json& Rule = Driver.at("rules").at(Index);
        EXPECT_EQ(Rule.at("id"), Rules[Index].Id);
        EXPECT_EQ(Rule.at("defaultConfiguration").at("level"), Rules[Index].Level);
        // A name of its own and a description that is a sentence.
        EXPECT_NE(Rule.at("name"), Rule.at("id"));
        const std::string Description = Rule.at("shortDescription").at("text");
        EXPECT_TRUE(Description.size() > 1 && Description.ends_with(".")) << Description;
    }
    // A one-word id gets its level in its name; a longer one is its words run
    // together.
    EXPECT_EQ(Driver.at("rules").at(0).at("name"), "SyntaxError");
    EXPECT_EQ(Driver.at("rules").at(0).at("shortDescription").at("text"), "mkskills' reader refuses the text.");
    EXPECT_EQ(Driver.at("rules").at(9).at("name"), "DuplicateName");
    EXPECT_EQ(Driver.at("rules").at(9).at("shortDescription").at("text"), "a name an earlier skill already has.");

    const std::vector<std::string> Uris = {"syntax.xml", "warned.xml", "missing.xml", "good.xml", "entity.xml"};
    ASSERT_EQ(Sarif.at("artifacts").size(), Uris.size());
    for (std::size_t Index = 0; Index < Uris.size(); ++Index)
        EXPECT_EQ(Sarif.at("artifacts").at(Index).at("location").at("uri"), Uris[Index]);
    EXPECT_EQ(Sarif.at("artifacts").at(0).at("length"), 58);
    EXPECT_FALSE(Sarif.at("artifacts").at(2).contains("length"));

    EXPECT_EQ(Results(Sarif), "syntax error 3:13 [3:3]; unknown-field warning 2:18; duplicate-name warning 3:2 [2:2]; "
                              "cannot-read error -; syntax error 2:15");
    const struct {
        std::size_t Result;
        int Artifact;
        std::string Message;
        std::vector<std::string> Related;
    } Expected[] = {
        {0, 0, "End tag name \"nmae\" does not match start tag name \"name\".", {"the element \"name\" was opened here."}},
        {1, 1, "unknown attribute \"usable\" is not read: did you mean \"useable\"?", {}},
        {2, 1, "skill 1 (\"a\") has the name of skill 0 (\"a\").", {"the name is first given here."}},
        {3, 2, "Cannot open file missing.xml. Note: the system says: ", {}},
        // A note without a place of its own is part of the message.
        {4, 4, "Unrecognized reference. Note: a reference is \"&amp;\"", {}},
    };
    for (const auto& Case : Expected) {
        SCOPED_TRACE(Case.Message);
        const json& Result = Sarif.at("results").at(Case.Result);
        const json& Physical = Result.at("locations").at(0).at("physicalLocation");
        EXPECT_EQ(Physical.at("artifactLocation").at("index"), Case.Artifact);
        EXPECT_EQ(Physical.at("artifactLocation").at("uri"), Uris[static_cast<std::size_t>(Case.Artifact)]);
        EXPECT_EQ(Result.at("message").at("text").get<std::string>().rfind(Case.Message, 0), 0u)
            << Result.at("message").at("text");
        EXPECT_EQ(Driver.at("rules").at(Result.at("ruleIndex").get<std::size_t>()).at("id"), Result.at("ruleId"));
        EXPECT_EQ(Result.contains("relatedLocations"), !Case.Related.empty());
        for (std::size_t Index = 0; Index < Case.Related.size(); ++Index) {
            const json& Related = Result.at("relatedLocations").at(Index);
            EXPECT_EQ(Related.at("id"), Index + 1);
            EXPECT_EQ(Related.at("message").at("text"), Case.Related[Index]);
            EXPECT_EQ(Related.at("physicalLocation").at("artifactLocation").at("index"), Case.Artifact);
        }
    }
    // The file that cannot be read: its name, no place in it.
    EXPECT_FALSE(Sarif.at("results").at(3).at("locations").at(0).at("physicalLocation").contains("region"));

    const json& Invocation = Sarif.at("invocations").at(0);
    EXPECT_EQ(Invocation.at("exitCode"), CheckFailed);
    EXPECT_EQ(Invocation.at("executionSuccessful"), false); // missing.xml was not checked

    // Warnings only: exit status 0, every file read; a FILE given twice is one artifact.
    EXPECT_EQ(Good.Status, CheckPassed);
    const json& Passed = Good.Log.at("runs").at(0);
    EXPECT_EQ(Passed.at("artifacts").size(), 2u);
    EXPECT_EQ(Results(Passed), "unknown-field warning 2:18; duplicate-name warning 3:2 [2:2]");
    EXPECT_EQ(Passed.at("invocations").at(0).at("exitCode"), CheckPassed);
    EXPECT_EQ(Passed.at("invocations").at(0).at("executionSuccessful"), true);
}

// Each result also gives its message as data: the id of a message string of
// its rule and the arguments that fill it, which a viewer fills to the very
// text (braces in an argument are the file's own). A kind with notes takes
// one argument more, for what its notes without a place say.
TEST(SkillcheckSarif, MessagesAsIdAndArguments)
{
    const struct {
        const char* File; // with nothing written, a file that cannot be read
        std::string Document;
        std::vector<std::pair<std::string, std::vector<std::string>>> Messages; // the first results'
    } Cases[] = {
        {"end-tag.xml", Head + " <skill>\n  <name>Fire</nmae>\n </skill>\n" + Tail,
         {{"readerRefusal", {"End tag name \"nmae\" does not match start tag name \"name\"", ""}}}},
        {"doctype.xml", "<!DOCTYPE skills>\n" + Head + Tail,
         {{"readerRefusal",
           {"DocTypeDecl parsing not yet implemented", " Note: mkskills does not read document type declarations: remove it."}}}},
        {"braces.xml", Head + " <skill name=\"{0}}\" usable=\"1\"/>\n <skill name=\"{0}}\"/>\n" + Tail,
         {{"unknownAttributeNear", {"usable", "useable"}},
          {"duplicateName", {"skill 1 (\"{0}}\")", "skill 0 (\"{0}}\")", ""}}}},
        {"range.xml", Head + " <skill name=\"a\" useable=\"300\"/>\n" + Tail, {{"useableStored", {"300", "44"}}}},
        {"bytes.xml", Head + " <skill name=\"Caf\xE9\"/>\n <skill name=\"\xE9t\xE9\"/>\n" + Tail,
         {{"notUtf8ByDefault",
           {"; 2 more such places follow",
            " Note: save the file as UTF-8, or declare the encoding it is in (encoding=\"ISO-8859-1\", say)."}}}},
        {"missing.xml", "", {{"cannotRead", {"Cannot open file missing.xml"}}}},
    };
    TScratchDir Dir;
    std::vector<std::string> Files;
    for (const auto& Case : Cases) {
        if (!Case.Document.empty())
            Dir.Write(Case.File, Case.Document);
        Files.emplace_back(Case.File);
    }
    TSarifRun Run;
    {
        const TWorkingDir InDir(Dir);
        Run = RunSarif(Files);
    }
    ASSERT_FALSE(Run.Out.empty()) << Run.Err;
    EXPECT_EQ(CheckSarifMessages(Run.Out), "");
    const json& Sarif = Run.Log.at("runs").at(0);
    for (std::size_t File = 0; File < std::size(Cases); ++File) {
        SCOPED_TRACE(Cases[File].File);
        std::vector<json> Results;
        for (const json& Result : Sarif.at("results"))
            if (Result.at("locations").at(0).at("physicalLocation").at("artifactLocation").at("index") == File)
                Results.push_back(Result);
        ASSERT_GE(Results.size(), Cases[File].Messages.size());
        for (std::size_t Index = 0; Index < Cases[File].Messages.size(); ++Index) {
            const auto& [Id, Arguments] = Cases[File].Messages[Index];
            const json& Message = Results[Index].at("message");
            EXPECT_EQ(Message.at("id"), Id);
            ASSERT_GE(Message.at("arguments").size(), Arguments.size());
            for (std::size_t Argument = 0; Argument < Arguments.size(); ++Argument)
                EXPECT_EQ(Message.at("arguments").at(Argument), Arguments[Argument]) << Id << " " << Argument;
        }
    }
    // A rule's message string ends the sentence; a kind with notes leaves the
    // last argument to them.
    const json& Rules = Sarif.at("tool").at("driver").at("rules");
    EXPECT_EQ(Rules.at(0).at("messageStrings").at("readerRefusal").at("text"), "{0}.{1}");
    EXPECT_EQ(Rules.at(static_cast<std::size_t>(TKind::UnknownField)).at("messageStrings").at("unknownAttribute").at("text"),
              "unknown attribute \"{0}\" is not read: a skill has a name and a useable value.");
}

// The same place as the text report, in the units SARIF viewers count: a
// character of two, three or four UTF-8 bytes is one UTF-16 unit, or two for
// one above U+FFFF; a run of bytes that is not UTF-8 is one U+FFFD. Lines end
// as in the text report (LF, CR LF, a CR alone). The region is the character
// at the place, also in bytes; its context is the line.
TEST(SkillcheckSarif, PlacesAgreeWithTheTextReport)
{
    const std::string Usable = " usable=\"1\"/>\n";
    const struct {
        const char* What;
        std::string Document;
        std::string TextPlace;  // LINE:COLUMN in bytes, as the text report shows it
        std::string SarifPlace; // LINE:COLUMN in UTF-16 code units
        std::string Snippet;    // the region's text
        std::string Context;    // the context region's text
    } Cases[] = {
        {"ASCII", Head + " <skill name=\"ab\"" + Usable + Tail, "2:19", "2:19", "u", " <skill name=\"ab\" usable=\"1\"/>"},
        {"two-byte characters", Head + " <skill name=\"\xC3\xA9t\xC3\xA9\"" + Usable + Tail, "2:22", "2:20", "u",
         " <skill name=\"\xC3\xA9t\xC3\xA9\" usable=\"1\"/>"},
        {"a character above U+FFFF", Head + " <skill name=\"\xF0\x9D\x84\x9E\"" + Usable + Tail, "2:21", "2:19", "u",
         " <skill name=\"\xF0\x9D\x84\x9E\" usable=\"1\"/>"},
        {"Latin-1 bytes", Head + " <skill name=\"\xE9t\xE9\"" + Usable + Tail, "2:20", "2:20", "u",
         " <skill name=\"\xEF\xBF\xBDt\xEF\xBF\xBD\" usable=\"1\"/>"},
        {"a UTF-8 sequence cut short", Head + " <skill name=\"\xE2\x82x\"" + Usable + Tail, "2:20", "2:19", "u",
         " <skill name=\"\xEF\xBF\xBDx\" usable=\"1\"/>"},
        {"a tab", Head + "\t<skill name=\"a\"" + Usable + Tail, "2:18", "2:18", "u", "\t<skill name=\"a\" usable=\"1\"/>"},
        {"CR LF and a CR alone", "<skills>\r <skill name=\"a\" usable=\"1\"/>\r\n</skills>\r\n", "2:18", "2:18", "u",
         " <skill name=\"a\" usable=\"1\"/>"},
        {"the place is a non-ASCII character", Head + " <skill name=\"\xC3\xA9\">\xC3\xA9</skill>\n" + Tail, "2:19",
         "2:18", "\xC3\xA9", " <skill name=\"\xC3\xA9\">\xC3\xA9</skill>"},
        {"a line longer than the columns kept", "<skills><skill name=\"" + Times(3000, "\xC3\xA9") + "z\"" + Usable + Tail,
         "1:6025", "1:3025", "u", Times(38, "\xC3\xA9") + "z\" usable=\"1\"/>"},
        // The end of a file that ends with a line end is on its last line, past its text.
        {"the end of the file", "<!-- a -->\n", "1:11", "1:11", "", "<!-- a -->"},
        {"the end of the file after an empty line: the line before is the context", "<!-- a -->\n\n", "2:1", "2:1",
         "", "<!-- a -->\n"},
        {"an empty file", "", "1:1", "1:1", "", ""},
        // Refused on the line feed of a final CR LF: the place is where the line's text ends.
        {"the line feed of a CR LF", "<a></a\r\n", "1:7", "1:7", "", "<a></a"},
        // Refused on the second byte of a character: the place is that character.
        {"a place inside a UTF-8 character", "<s><a b\xC3\xA9=\"1\"/></s>", "1:9", "1:8", "\xC3\xA9",
         "<s><a b\xC3\xA9=\"1\"/></s>"},
        {"a long line", "<skills>" + std::string(300, ' ') + "<skill name=\"a\" usable=\"1\"/></skills>", "1:325",
         "1:325", "u", std::string(64, ' ') + "<skill name=\"a\" usable=\"1\"/></skills>"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const TFileCheck Check = CheckSkillsText("f.xml", Case.Document);
        ASSERT_FALSE(Check.Diagnostics.empty());
        const std::string Report = ReportText(Check, false);
        EXPECT_NE(Report.find("f.xml:" + Case.TextPlace + ": "), std::string::npos) << Report;

        const json Log = LogOf(Check);
        // The last result: bytes that are not UTF-8 have a warning of their own before it.
        const json& Physical = Log.at("runs").at(0).at("results").back().at("locations").at(0).at("physicalLocation");
        const json& Region = Physical.at("region");
        EXPECT_EQ(Place(Region), Case.SarifPlace);
        // The region's bytes are its character's, which hold the place or end where it is.
        const auto ByteOffset = Region.at("byteOffset").get<std::int64_t>();
        EXPECT_LE(ByteOffset, Check.Diagnostics.back().Offset);
        EXPECT_LE(Check.Diagnostics.back().Offset, ByteOffset + std::max<std::int64_t>(Region.at("byteLength").get<std::int64_t>(), 1));
        EXPECT_EQ(Region.at("snippet").at("text"), Case.Snippet);
        EXPECT_EQ(Region.at("endLine"), Region.at("startLine"));
        // One character, or the empty place at a line's or the file's end.
        const auto Units = Region.at("endColumn").get<int>() - Region.at("startColumn").get<int>();
        EXPECT_EQ(Units, Case.Snippet.empty() ? 0 : Case.Snippet.size() == 4 ? 2 : 1);
        EXPECT_EQ(Region.at("byteLength"), Case.Snippet.size());
        if (Case.Context.empty()) {
            EXPECT_FALSE(Physical.contains("contextRegion"));
            continue;
        }
        // The context holds the region, in lines and columns as in bytes.
        const json& Context = Physical.at("contextRegion");
        EXPECT_EQ(Context.at("snippet").at("text"), Case.Context);
        const auto Point = [](const json& Of, const char* Line, const char* Column) {
            return std::pair(Of.at(Line).get<int>(), Of.at(Column).get<int>());
        };
        EXPECT_LE(Point(Context, "startLine", "startColumn"), Point(Region, "startLine", "startColumn"));
        EXPECT_GE(Point(Context, "endLine", "endColumn"), Point(Region, "endLine", "endColumn"));
        EXPECT_LE(Context.at("byteOffset"), Region.at("byteOffset"));
        EXPECT_GE(Context.at("byteOffset").get<int>() + Context.at("byteLength").get<int>(),
                  Region.at("byteOffset").get<int>() + Region.at("byteLength").get<int>());
    }
}

// Quotes, backslashes, control bytes and bytes that are not UTF-8, in file
// names and in what the messages quote from the file: the log is valid UTF-8
// (the strict parse above would fail otherwise), file names are URI references
// and messages show such bytes as the text report does.
TEST(SkillcheckSarif, AnyBytesInNamesAndMessages)
{
    const struct {
        std::string FileName;
        TPathStyle Style;
        std::string Uri;
    } Files[] = {
        {"skills.xml", TPathStyle::Posix, "skills.xml"},
        {"./data/skills.xml", TPathStyle::Posix, "./data/skills.xml"},
        {"../a b.xml", TPathStyle::Posix, "../a%20b.xml"},
        {"/srv/game/skills.xml", TPathStyle::Posix, "file:///srv/game/skills.xml"},
        {"c:skills#1?%.xml", TPathStyle::Posix, "c%3Askills%231%3F%25.xml"}, // no scheme, fragment or query
        {"\"quoted\" & 'single'.xml", TPathStyle::Posix, "%22quoted%22%20%26%20%27single%27.xml"},
        {"caf\xC3\xA9.xml", TPathStyle::Posix, "caf%C3%A9.xml"},
        {"caf\xE9.xml", TPathStyle::Posix, "caf%E9.xml"},
        {"line\nbreak\x7F.xml", TPathStyle::Posix, "line%0Abreak%7F.xml"},
        {"back\\slash.xml", TPathStyle::Posix, "back%5Cslash.xml"},
        {"data\\skills.xml", TPathStyle::Windows, "data/skills.xml"},
        {"C:\\Game Data\\skills.xml", TPathStyle::Windows, "file:///C:/Game%20Data/skills.xml"},
        {"c:/data/skills.xml", TPathStyle::Windows, "file:///c:/data/skills.xml"},
        {"\\\\server\\share\\skills.xml", TPathStyle::Windows, "file://server/share/skills.xml"},
    };
    for (const auto& File : Files)
        EXPECT_EQ(FileUri(File.FileName, File.Style), File.Uri) << File.FileName;

    const struct {
        std::string Text;
        std::string Shown;
    } Messages[] = {
        {"a \"quoted\" back\\slash", "a \"quoted\" back\\slash"},
        {std::string("new\nline, tab\t, nul\0, del\x7F", 26), "new\\x0Aline, tab\\x09, nul\\x00, del\\x7F"},
        {"caf\xC3\xA9 \xF0\x9D\x84\x9E", "caf\xC3\xA9 \xF0\x9D\x84\x9E"},
        {"caf\xE9", "caf\\xE9"},
        {"cut \xE2\x82!", "cut \\xE2\\x82!"},
        {"overlong \xC0\xAF, surrogate \xED\xA0\x80, too high \xF4\x90\x80\x80",
         "overlong \\xC0\\xAF, surrogate \\xED\\xA0\\x80, too high \\xF4\\x90\\x80\\x80"},
    };
    for (const auto& Message : Messages)
        EXPECT_EQ(MessageText(Message.Text), Message.Shown) << Message.Text;

    // The same in a real log: names and references quoted from the file, and a
    // message made of control bytes.
    const TFileCheck Names = CheckSkillsText(
        "odd \"name\"\\\xE9.xml",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Head +
            " <skill name=\"Caf\xE9\"/>\n <skill name=\"Caf\xE9\"/>\n <skill name=\"a\\b&#10;c\"/>\n" + Tail);
    const json Log = LogOf(Names);
    const json& Run = Log.at("runs").at(0);
#ifdef _WIN32
    // Windows gives file names in its ANSI code page: the URI holds the name's
    // UTF-8 ("\xE9" is "é" in Windows-1252, Wine's default).
    if (::GetACP() == 1252) {
        EXPECT_EQ(Run.at("artifacts").at(0).at("location").at("uri"), "odd%20%22name%22/%C3%A9.xml");
    }
#else
    EXPECT_EQ(Run.at("artifacts").at(0).at("location").at("uri"), "odd%20%22name%22%5C%E9.xml");
#endif
    EXPECT_EQ(Results(Run), "duplicate-name warning 3:2 [2:2]; name-control-char warning 4:9");
    EXPECT_EQ(Run.at("results").at(0).at("message").at("text"),
              "skill 1 (\"Caf\\xE9\") has the name of skill 0 (\"Caf\\xE9\").");
    const json& Duplicate = Run.at("results").at(0).at("locations").at(0).at("physicalLocation");
    EXPECT_EQ(Duplicate.at("contextRegion").at("snippet").at("text"),
              " <skill name=\"Caf\xEF\xBF\xBD\"/>");

    const TFileCheck Control = CheckSkillsText("n.xml", std::string("<s>&#\n\0;</s>", 12));
    EXPECT_EQ(LogOf(Control).at("runs").at(0).at("results").at(0).at("message").at("text").get<std::string>().rfind(
                  "Invalid integer in reference &#\\x0A\\x00;. Note: a reference is ", 0),
              0u);

    // A long name is cut between characters, not inside one.
    const std::string Long = std::string(39, 'a') + "\xC3\xA9" + "b";
    const std::string Skill = " <skill name=\"" + Long + "\"/>\n";
    const TFileCheck Cut = CheckSkillsText("c.xml", Head + Skill + Skill + Tail);
    EXPECT_EQ(LogOf(Cut).at("runs").at(0).at("results").at(0).at("message").at("text"),
              "skill 1 (\"" + std::string(39, 'a') + "...\") has the name of skill 0 (\"" + std::string(39, 'a') +
                  "...\").");

#ifndef _WIN32
    // A file whose name holds such bytes, through the command.
    TScratchDir Dir;
    const std::string Odd = "skills \"\\\n\xE9.xml";
    Dir.Write(Odd, Head + " <skill name=\"\xFF\" usable=\"1\"/>\n" + Tail);
    const TSarifRun Command = RunSarif({(Dir.Path() / Odd).string()});
    EXPECT_EQ(Command.Status, CheckPassed);
    EXPECT_EQ(Command.Log.at("runs").at(0).at("artifacts").at(0).at("location").at("uri"),
              FileUri((Dir.Path() / Odd).string()));
    EXPECT_EQ(Command.Log.at("runs").at(0).at("artifacts").at(0).at("location").at("uri").get<std::string>().rfind(
                  "file:///", 0),
              0u);
#endif
}

// The options: the exit statuses are those of the text report, usage errors
// stay on standard error, and no colour is ever written.
TEST(SkillcheckSarif, CommandLine)
{
    TScratchDir Dir;
    Dir.Write("good.xml", Head + " <skill name=\"a\"/>\n" + Tail);
    Dir.Write("warned.xml", Head + " <skill name=\"a\" usable=\"1\"/>\n" + Tail);
    Dir.Write("broken.xml", Head);
    const std::string Good = (Dir.Path() / "good.xml").string();
    const std::string Warned = (Dir.Path() / "warned.xml").string();
    const std::string Broken = (Dir.Path() / "broken.xml").string();

    const std::vector<std::vector<std::string>> Cases = {
        {Good}, {Warned}, {"--warnings-as-errors", Warned}, {"--warnings-as-errors", Good},
        {Good, Broken}, {(Dir.Path() / "missing.xml").string()}, {"--color=always", Warned},
    };
    for (const std::vector<std::string>& Args : Cases) {
        SCOPED_TRACE(Args.back());
        std::ostringstream Out, Err;
        const int TextStatus = RunSkillcheck(Args, {}, Out, Err);
        const TSarifRun Run = RunSarif(Args, {true, false});
        EXPECT_EQ(Run.Status, TextStatus);
        EXPECT_EQ(Run.Err, "");
        EXPECT_EQ(Run.Out.find('\x1b'), std::string::npos);
        const json& Sarif = Run.Log.at("runs").at(0);
        EXPECT_EQ(Sarif.at("invocations").at(0).at("exitCode"), Run.Status);
        // The check fails exactly when a result is an error.
        bool Errors = false;
        for (const json& Result : Sarif.at("results"))
            Errors = Errors || Result.at("level") == "error";
        EXPECT_EQ(Errors, Run.Status == CheckFailed);
    }

    // With --warnings-as-errors a warning is reported as an error, and the
    // run says so of every warning's rule, by its id and its index.
    const TSarifRun Strict = RunSarif({"--warnings-as-errors", Warned});
    const json& Invocation = Strict.Log.at("runs").at(0).at("invocations").at(0);
    std::string Overridden, Warnings;
    for (const json& Override : Invocation.at("ruleConfigurationOverrides")) {
        const json& Descriptor = Override.at("descriptor");
        Overridden += Descriptor.at("id").get<std::string>() + "@" + std::to_string(Descriptor.at("index").get<int>()) +
                      " " + Override.at("configuration").at("level").get<std::string>() + "; ";
    }
    for (std::size_t Index = 0; Index < std::size(Rules); ++Index)
        if (std::string_view(Rules[Index].Level) == "warning")
            Warnings += Rules[Index].Id + ("@" + std::to_string(Index)) + " error; ";
    EXPECT_EQ(Overridden, Warnings);
    EXPECT_FALSE(RunSarif({Warned}).Log.at("runs").at(0).at("invocations").at(0).contains("ruleConfigurationOverrides"));

    // A refused command line says why on standard error; an accepted one
    // reports in the format named last.
    const struct {
        std::vector<std::string> Args;
        int Status;
        std::string Says; // found on standard error when refused, else on standard output
    } Usage[] = {
        {{"--format=xml", Good}, CheckUsage, "--format takes text, sarif or github, not \"xml\""},
        {{"--format", "sarif", Good}, CheckUsage, "--format takes text, sarif or github"},
        {{"--format=text", Good}, CheckPassed, "good.xml: 1 skill, no errors"},
        {{"--format=sarif", "--format=text", Good}, CheckPassed, "good.xml: 1 skill, no errors"},
    };
    for (const auto& Case : Usage) {
        SCOPED_TRACE(Case.Args[0]);
        ASSERT_FALSE(Case.Says.empty()) << "a row must say what the run shows";
        std::ostringstream Out, Err;
        EXPECT_EQ(RunSkillcheck(Case.Args, {}, Out, Err), Case.Status);
        const std::string Shown = Case.Status == CheckPassed ? Out.str() : Err.str();
        EXPECT_NE(Shown.find(Case.Says), std::string::npos) << Shown;
        if (Case.Status == CheckPassed) {
            EXPECT_EQ(Err.str(), "");
        }
    }
    EXPECT_NE(std::string(SkillcheckHelp).find("--format=FORMAT"), std::string::npos);
}

} // namespace mkskills
