// skilldump: the checker, the listing and the XML export on bytes in memory,
// then the built program against files that mkskills wrote.
#include "Host/LoadFile.h"
#include "skillcheck/SkillCheck.h"
#include "skilldump/SkillDump.h"
#include "skilldump/SkilldumpCommand.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/Skills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/mman.h>
#include <utility>
#include <vector>

namespace mkskills {

namespace {

// ---------------------------------------------------------------------------
// Hand-made files.

std::string Index(std::initializer_list<TIndexRecord> Records)
{
    // Concatenates the records in the order given, each written by AppendIndexRecord, so a test
    // can lay out any index, sound or not; an empty list gives an empty index.
    std::string Bytes;
    for (const TIndexRecord& Record : Records)
        AppendIndexRecord(Bytes, Record);
    return Bytes;
}

// Extra defaults to IndexExtra, the value the checker accepts; passing anything else makes that
// record a WrongExtra fault.
TIndexRecord Rec(std::int32_t Offset, std::int32_t Length, std::array<char, 4> Extra = IndexExtra)
{
    return TIndexRecord{Offset, Length, Extra};
}

using TFaultList = std::vector<std::pair<TFaultKind, std::optional<std::uint64_t>>>;

// Runs the checker and keeps each fault as its kind plus its record number, the number being empty
// for faults about a whole file such as DataSize; with Texts given it also collects each fault's
// message, appending to whatever Texts already holds.
TFaultList CheckFaults(const std::string& IndexBytes, const std::string& DataBytes,
                       std::vector<std::string>* Texts = nullptr)
{
    TFaultList Faults;
    const std::uint64_t Count = CheckSkillFiles({IndexBytes, DataBytes}, [&](const TFault& Fault) {
        Faults.emplace_back(Fault.Kind, Fault.Record);
        if (Texts)
            Texts->push_back(FaultText(Fault));
    });
    // The count CheckSkillFiles returns must match the number of faults it passed to the callback,
    // so every case checks both.
    EXPECT_EQ(Count, Faults.size());
    return Faults;
}

// Two sound records: "abc" with useable 1 and "de" with useable 2.
const std::string SoundIndex = Index({Rec(0, 4), Rec(4, 3)});
// Each data record is its useable byte followed by the name, and Length counts that byte: "abc"
// takes Offset 0, Length 4 and "de" Offset 4, Length 3, 7 bytes in all.
const std::string SoundData = "\1abc\2de";

// Zero bytes that cost no memory however many: an anonymous mapping whose
// pages, never written, all read the one page of zeros. For data files of up
// to the most an Offset reaches.
class TZeroBytes {
public:
    // MAP_NORESERVE with PROT_READ lets a mapping of nearly 2 GiB succeed without reserving that
    // much memory, and every read of it gives zeros.
    explicit TZeroBytes(std::size_t Size)
        : Size(Size), Bytes(::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0))
    {
        // A failed mmap returns MAP_FAILED, not null, so that is what is tested; throwing here
        // means the destructor never runs on a failed mapping.
        if (Bytes == MAP_FAILED)
            throw std::runtime_error("mmap failed");
    }
    // Unmaps with the same Size the mapping was made with.
    ~TZeroBytes() { ::munmap(Bytes, Size); }
    // Copying is deleted so that the one mapping is unmapped exactly once.
    TZeroBytes(const TZeroBytes&) = delete;
    TZeroBytes& operator=(const TZeroBytes&) = delete;

    // Count must not exceed the Size given to the constructor; the view points into the mapping
    // and is valid only while this object lives.
    std::string_view First(std::size_t Count) const { return {static_cast<const char*>(Bytes), Count}; }

private:
    std::size_t Size;
    void* Bytes;
};

// mkskills on Xml, skilldump --xml on its files, mkskills on that: both runs of
// mkskills must give the same files, which skilldump --check finds sound.
void ExpectRoundTrip(const std::string& Xml)
{
    TScratchDir First, Second;
    First.Write("skills.xml", Xml);
    ASSERT_EQ(RunProgram(First).ExitStatus, 0);

    // The files mkskills just wrote must pass --check; its output is printed on failure to name
    // the fault.
    const TRunResult Check = RunSkilldump(First, {"--check"});
    EXPECT_EQ(Check.ExitStatus, 0) << Check.Output;
    const TRunResult Export = RunSkilldump(First, {"--xml"});
    ASSERT_EQ(Export.ExitStatus, 0);
    // Nothing at all on standard error, so not even a warning for these files.
    EXPECT_EQ(Export.Errors, "");

    // The export goes to mkskills again in a second directory; an ASSERT failing here leaves only
    // this helper, and a caller's loop goes on with its next case.
    Second.Write("skills.xml", Export.Output);
    ASSERT_EQ(RunProgram(Second).ExitStatus, 0) << Export.Output;
    // EXPECT_TRUE on == rather than EXPECT_EQ keeps gtest from printing both files, which can be
    // large, when they differ.
    EXPECT_TRUE(First.Read("skills.idx") == Second.Read("skills.idx"));
    EXPECT_TRUE(First.Read("skills.mul") == Second.Read("skills.mul"));
}

std::string RandomBytes(std::mt19937& Random, std::size_t Length)
{
    // uniform_int_distribution does not accept char types, so bytes are drawn as int in 0 to 255
    // and narrowed.
    std::uniform_int_distribution<int> Byte(0, 255);
    std::string Bytes(Length, '\0');
    for (char& C : Bytes)
        C = static_cast<char>(Byte(Random));
    return Bytes;
}

} // namespace

// ---------------------------------------------------------------------------
// The checker.

TEST(SkilldumpCheck, NamesEachFaultWithItsRecord)
{
    // Differs from the accepted Extra only in its last byte, so only the Extra check can notice
    // it.
    const std::array<char, 4> WrongExtra = {'Z', 'E', 'B', '1'};
    using K = TFaultKind;
    // An empty record number, expected for the faults about a whole file.
    const std::optional<std::uint64_t> File;
    const struct {
        const char* Case;
        std::string IndexBytes;
        std::string DataBytes;
        // Faults are expected record by record in record order, with the file-wide DataSize last;
        // a 12-byte record is implied, so "truncated index" at 19 bytes holds record 0 whole and 7
        // bytes of record 1.
        TFaultList Expected;
    } Cases[] = {
        {"sound", SoundIndex, SoundData, {}},
        {"no skills", "", "", {}},
        {"truncated index", SoundIndex.substr(0, 19), SoundData, {{K::IncompleteRecord, 1}, {K::DataSize, File}}},
        {"gap", Index({Rec(0, 4), Rec(5, 3)}), "\1abcX\2de", {{K::Gap, 1}, {K::DataSize, File}}},
        {"first record not at 0", Index({Rec(1, 4)}), "X\1abc", {{K::Gap, 0}, {K::DataSize, File}}},
        {"overlap", Index({Rec(0, 4), Rec(3, 3)}), "\1abc\2d", {{K::Overlap, 1}, {K::DataSize, File}}},
        {"reordered", Index({Rec(4, 3), Rec(0, 4)}), SoundData, {{K::Gap, 0}, {K::OutOfOrder, 1}}},
        {"overlapping the start", Index({Rec(4, 3), Rec(2, 4)}), SoundData, {{K::Gap, 0}, {K::Overlap, 1}}},
        {"wrong Extra", Index({Rec(0, 4), Rec(4, 3, WrongExtra)}), SoundData, {{K::WrongExtra, 1}}},
        {"short data file", SoundIndex, "\1abc\2d", {{K::PastDataEnd, 1}, {K::DataSize, File}}},
        {"long data file", SoundIndex, "\1abc\2deX", {{K::DataSize, File}}},
        {"Length 0", Index({Rec(0, 0), Rec(0, 4)}), "\1abc", {{K::LengthTooSmall, 0}}},
        {"negative Offset and Length",
         Index({Rec(0, 4), Rec(-1, -5), Rec(4, 3)}),
         SoundData,
         {{K::LengthTooSmall, 1}, {K::NegativeOffset, 1}}},
        {"largest Offset and Length",
         Index({Rec(2147483647, 2147483647)}),
         "",
         {{K::Gap, 0}, {K::PastDataEnd, 0}, {K::DataSize, File}}},
        {"smallest Offset and Length",
         Index({Rec(-2147483647 - 1, -2147483647 - 1)}),
         "",
         {{K::LengthTooSmall, 0}, {K::NegativeOffset, 0}}},
    };
    // Traced: in "gap" record 0 ends at 4 and record 1 starts at 5, and Lengths 4 + 3 = 7 against
    // 8 data bytes add DataSize; in "reordered" the first record starts at 4, a Gap, and the
    // second (0 to 4) ends where it starts, OutOfOrder; in "overlapping the start" the second (2
    // to 6) runs into 4 to 7, Overlap; "largest Offset and Length" ends at 4294967294, past what
    // int32 holds.
    for (const auto& Case : Cases)
        EXPECT_EQ(CheckFaults(Case.IndexBytes, Case.DataBytes), Case.Expected) << Case.Case;
}

TEST(SkilldumpCheck, MessagesSayWhatIsWrong)
{
    std::vector<std::string> Texts;
    // Three 12-byte records plus "12345" make 41 bytes, a partial record 3 of 5 bytes; record 1
    // ends at 5 + 3 = 8 against 7 data bytes, and record 2 (Offset 6, Length 0) both has too small
    // a Length and starts inside record 1's 5 to 8.
    CheckFaults(Index({Rec(0, 4, {'Z', 'E', 'B', '\n'}), Rec(5, 3), Rec(6, 0)}) + "12345", "\1abcX\2d",
                &Texts);
    // Appends to the same Texts: 9 data bytes against Lengths 4 + 3 = 7 gives "2 more".
    CheckFaults(SoundIndex, SoundData + "XY", &Texts);
    const std::vector<std::string> Expected = {
        "record 0: Extra is \"ZEB\\x0A\", not \"ZEB\\x00\"",
        "record 1: gap of 1 byte before it: Offset 5, record 0 ends at 4",
        "record 1: reaches past the end of skills.mul: Offset 5 and Length 3 end at 8, the file has 7 bytes",
        "record 2: Length 0 is below 1",
        "record 2: overlaps record 1, which starts at 5 and ends at 8: Offset 6, Length 0",
        "record 3: incomplete: skills.idx ends 5 bytes into it (its size, 41, is not a multiple of 12)",
        "skills.mul: 9 bytes, but the Lengths add up to 7 (2 more)",
    };
    EXPECT_EQ(Texts, Expected);

    std::vector<std::string> More;
    // Lengths 3 + 2 + 2 + 1 = 8 against 7 data bytes give "1 fewer"; record 3 (0 to 1) ends before
    // record 2 starts at 5, so it lies before it rather than overlapping it.
    CheckFaults(Index({Rec(1, 3), Rec(-3, 2), Rec(5, 2), Rec(0, 1)}), "\1abc\2de", &More);
    const std::vector<std::string> ExpectedMore = {
        "record 0: gap of 1 byte before it: Offset 1, the first record must start at 0",
        "record 1: Offset -3 is negative",
        "record 3: lies before record 2, which starts at 5 and ends at 7: Offset 0, Length 1",
        "skills.mul: 7 bytes, but the Lengths add up to 8 (1 fewer)",
    };
    EXPECT_EQ(More, ExpectedMore);
}

// Any bytes at all: nothing is read out of bounds (the sanitizer build sees to
// that), and the pair is sound exactly when writing its records again the way
// mkskills does gives the same bytes.
TEST(SkilldumpCheck, SoundExactlyWhenMkskillsWouldWriteTheSameBytes)
{
    // A fixed seed makes the 3000 rounds the same on every run, so a failing round number can be
    // reproduced.
    std::mt19937 Random(7);
    for (int Round = 0; Round < 3000; ++Round) {
        std::string IndexBytes, DataBytes;
        const int Skills = static_cast<int>(Random() % 5);
        for (int I = 0; I < Skills; ++I) {
            const std::string Name = RandomBytes(Random, Random() % 4);
            // Laid out as mkskills does: Offset is the data written so far and Length the name
            // plus its useable byte.
            AppendIndexRecord(IndexBytes, Rec(static_cast<std::int32_t>(DataBytes.size()),
                                              static_cast<std::int32_t>(Name.size() + 1)));
            AppendDataRecord(DataBytes, static_cast<std::int16_t>(Random()), Name);
        }
        // Half the rounds damage the index, half the data file, in one of four ways; a changed
        // byte may keep its value or still leave a sound pair, so the expectation comes from
        // RewrittenFiles, not from the case taken.
        std::string& Target = Random() % 2 ? IndexBytes : DataBytes;
        switch (Random() % 4) {
        case 0:
            break; // left sound
        case 1:
            if (!Target.empty())
                Target[Random() % Target.size()] = static_cast<char>(Random());
            break;
        case 2:
            // Drops 0 to 2 bytes, never more than the string holds, so the size passed to resize
            // cannot wrap.
            Target.resize(Target.size() - std::min<std::size_t>(Target.size(), Random() % 3));
            break;
        case 3:
            // Appends 0 to 12 random bytes, which can leave a partial index record or surplus
            // data.
            Target += RandomBytes(Random, Random() % 13);
            break;
        }
        const TSkillFiles Files{IndexBytes, DataBytes};
        const auto Again = RewrittenFiles(Files);
        // Sound here means RewrittenFiles gave a pair and both files match it byte for byte; no
        // pair counts as not sound.
        const bool Same = Again && Again->first == IndexBytes && Again->second == DataBytes;
        EXPECT_EQ(CheckSkillFiles(Files, [](const TFault&) {}) == 0, Same) << "round " << Round;

        std::ostringstream Listing, Xml;
        const TDumpGaps ListingGaps = WriteListing(Files, Listing);
        const TDumpGaps XmlGaps = WriteSkillsXml(Files, Xml);
        // The listing and the export are complete exactly when RewrittenFiles can produce files.
        EXPECT_EQ(ListingGaps.Complete(), Again.has_value());
        EXPECT_EQ(XmlGaps.Complete(), Again.has_value());
        if (Again) {
            // For such files, the size the export would need from mkskills equals the data file
            // the rewrite produced.
            EXPECT_EQ(ExportedDataSize(Files), Again->second.size()) << "round " << Round;
        }
    }
}

// ---------------------------------------------------------------------------
// Listing and export on bytes in memory.

TEST(SkilldumpListing, EscapesNamesAndMarksUnreadableRecords)
{
    // Record 3 (Length 0) and record 4 (11 + 99 past 11 data bytes) cannot be read; "xy" leaves 2
    // bytes after 5 whole records, so the index has 5 × 12 + 2 = 62 bytes.
    const std::string IndexBytes = Index({Rec(0, 4), Rec(4, 1), Rec(5, 6), Rec(11, 0), Rec(11, 99)}) + "xy";
    // Lengths are passed because the bytes hold \0. Record 1 is only the byte \xff: an empty name,
    // Useable -1 signed and 255 unsigned; record 2 starts with \x80, -128 and 128, then 5 name
    // bytes, so 3 + 0 + 5 = 8 name bytes.
    const std::string DataBytes = std::string("\1abc\xff", 5) + std::string("\x80q\\\"\0\x7f", 6);
    std::ostringstream Out;
    const TDumpGaps Gaps = WriteListing({IndexBytes, DataBytes}, Out);
    // In names a backslash and a double quote get a backslash in front, and \0 and \x7f are
    // written as \x with two upper-case hex digits.
    EXPECT_EQ(Out.str(), "Index  Offset  Length  Useable  Byte  Name\n"
                         "    0       0       4        1     1  \"abc\"\n"
                         "    1       4       1       -1   255  \"\"\n"
                         "    2       5       6     -128   128  \"q\\\\\\\"\\x00\\x7F\"\n"
                         "    3      11       0        -     -  (unreadable: Length below 1)\n"
                         "    4      11      99        -     -  (unreadable: past the end of skills.mul)\n"
                         "5 skills (2 unreadable), 8 name bytes; skills.idx 62 bytes (2 after the last "
                         "whole record), skills.mul 11 bytes\n");
    // UnreadableRecords counts records 3 and 4; IncompleteBytes counts the 2 index bytes after the
    // last whole record.
    EXPECT_EQ(Gaps.UnreadableRecords, 2u);
    EXPECT_EQ(Gaps.IncompleteBytes, 2u);
}

TEST(SkilldumpXml, ReferencesOnlyWhereTheTextNeedsThem)
{
    // Record 2's negative Offset makes it unreadable; records 0 and 1 cover all 10 data bytes.
    const std::string IndexBytes = Index({Rec(0, 9), Rec(9, 1), Rec(-4, 1)});
    // The lone \xe9 is not UTF-8 text, so the file is ISO-8859-1 and the byte goes out raw; only
    // <, & and " become entity references inside the double-quoted attribute, ' and > stay, \0 and
    // \t become &#0; and &#9;, and useable \x80 is written unsigned, 128.
    const std::string DataBytes = std::string("\x80<&\"'>\0\t\xe9", 9) + "\x05";
    std::ostringstream Out;
    const TDumpGaps Gaps = WriteSkillsXml({IndexBytes, DataBytes}, Out);
    EXPECT_EQ(Out.str(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                         "<skills>\n"
                         "  <skill name=\"&lt;&amp;&quot;'>&#0;&#9;\xe9\" useable=\"128\"/>\n"
                         "  <skill name=\"\" useable=\"5\"/>\n"
                         "  <!-- record 2 cannot be read (negative Offset): an empty skill keeps the "
                         "later skills' indices -->\n"
                         "  <skill name=\"\" useable=\"0\"/>\n"
                         "</skills>\n");
    // The unreadable record becomes a comment plus an empty skill with useable 0, so the skill
    // after it would keep its index.
    EXPECT_EQ(Gaps.UnreadableRecords, 1u);
}

// One declaration per file: utf-8 when some name with bytes above 127 is UTF-8
// text (names that are not have those bytes as references) or when there are
// none, ISO-8859-1 when no such name is UTF-8 text. mkskills reads every
// export back to the same files.
TEST(SkilldumpXml, DeclaresTheEncodingItsNamesAreWrittenIn)
{
    // ü and ä as two-byte UTF-8 sequences.
    const std::string Utf8 = "Schmieden f\xc3\xbcr Anf\xc3\xa4nger";
    // é and è as single bytes, which are not UTF-8 text.
    const std::string Latin1 = "Caf\xe9 & cr\xe8me";
    const struct {
        const char* Case;
        TSkills Skills;
        std::string Encoding;
        std::vector<std::string> Names; // as the export writes them
        // Empty means skillcheck reports nothing on the export.
        std::string Warnings = {};      // skillcheck's on the export: only for a name that is not text
    } Cases[] = {
        {"no skills", {}, "utf-8", {}},
        {"ASCII", {{"Tea & <Biscuits> \"'", 1}}, "utf-8", {"Tea &amp; &lt;Biscuits> &quot;'"}},
        {"control characters, always references",
         {{std::string("\0\t\n\r\x1f\x7f", 6), 2}, {"\xe2\x82\xac\t", 3}},
         "utf-8",
         {"&#0;&#9;&#10;&#13;&#31;&#127;", "\xe2\x82\xac&#9;"},
         "name-control-char name-whitespace name-control-char"},
        {"UTF-8 names, as their text",
         {{Utf8, 1}, {"\xe2\x82\xac 5 & \xf0\x9f\x8e\xb2 \xc2\x85 \xf4\x8f\xbf\xbf", 255}},
         "utf-8",
         {Utf8, "\xe2\x82\xac 5 &amp; \xf0\x9f\x8e\xb2 \xc2\x85 \xf4\x8f\xbf\xbf"}},
        {"Latin-1 names, as their bytes but for the control characters 128 to 159",
         {{Latin1, 1}, {"\x80\x9f\xa0\xff", 300}},
         "ISO-8859-1",
         {"Caf\xe9 &amp; cr\xe8me", "&#128;&#159;\xa0\xff"}},
        {"a UTF-8 name among Latin-1 ones",
         {{Latin1, 1}, {Utf8, 2}, {"\xff", 3}},
         "utf-8",
         {"Caf&#233; &amp; cr&#232;me", Utf8, "&#255;"},
         "byte-reference byte-reference byte-reference"},
        {"bytes that are not UTF-8 text",
         {{"\xc0\xaf", 0}, {"\xed\xa0\x80", 0}, {"\xf4\x90\x80\x80", 0}, {"\xe2\x82", 0}, {"\xef\xbf\xbe", 0}},
         "ISO-8859-1",
         {"\xc0\xaf", "\xed\xa0&#128;", "\xf4&#144;&#128;&#128;", "\xe2&#130;", "\xef\xbf\xbe"}},
    };
    // Once any name is UTF-8 text the file is utf-8, and a Latin-1 name's high bytes become
    // references to the same values (\xe9 as &#233;), each drawing a byte-reference warning;
    // control characters become references under either declaration.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Case);
        std::string Expected = "<?xml version=\"1.0\" encoding=\"" + Case.Encoding + "\"?>\n<skills>\n";
        for (std::size_t I = 0; I < Case.Skills.size(); ++I)
            Expected += "  <skill name=\"" + Case.Names[I] + "\" useable=\"" +
                        std::to_string(Case.Skills[I].Useable & 0xFF) + "\"/>\n";
        Expected += "</skills>\n";
        std::ostringstream Out;
        // Builds the index and data files mkskills would write for Skills; Names must be in the
        // same order as Skills.
        WriteSkillsXml({IndexFileOf(Case.Skills), DataFileOf(Case.Skills)}, Out);
        EXPECT_EQ(Out.str(), Expected);
        // Each case also goes through mkskills, export and mkskills again.
        ExpectRoundTrip(SkillsXml(Case.Skills));
        std::string Warnings;
        // Joins the names of skillcheck's diagnostics on the export with spaces, to compare with
        // Warnings.
        for (const TDiagnostic& D : CheckSkillsText("skills.xml", Out.str()).Diagnostics)
            Warnings += (Warnings.empty() ? "" : " ") + std::string(D.Name());
        EXPECT_EQ(Warnings, Case.Warnings);
    }
}

TEST(SkilldumpXml, Utf8TextIsWhatAnXmlFileCarries)
{
    const struct {
        const char* Case;
        std::string Bytes;
        bool Expected;
    } Cases[] = {
        {"empty", "", true},
        {"ASCII, control characters included", std::string("a\0\x7f", 3), true},
        {"two bytes, the least and the most", "\xc2\x80\xdf\xbf", true},
        {"three bytes, either side of the surrogates, U+FFFD", "\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbd",
         true},
        {"four bytes, U+10000 and U+10FFFF", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", true},
        {"a continuation byte alone", "a\x80", false},
        {"lead bytes C0 and C1", "\xc1\xbf", false},
        {"three bytes where two do", "\xe0\x9f\xbf", false},
        {"four bytes where three do", "\xf0\x8f\xbf\xbf", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lead bytes F5 to FF", "\xf5\x80\x80\x80", false},
        {"cut short at the end", "a\xe2\x82", false},
        {"cut short by ASCII", "\xe2\x82" "a", false},
        {"cut short by a lead byte", "\xf0\x9f\x8e\xc3\xa9", false},
        {"U+FFFE", "\xef\xbf\xbe", false},
        {"U+FFFF", "\xef\xbf\xbf", false},
    };
    // Control characters count as text here; rejected are overlong forms, surrogates, code points
    // above U+10FFFF, lead bytes C0, C1 and F5 to FF, sequences cut short, and U+FFFE and U+FFFF.
    for (const auto& Case : Cases)
        EXPECT_EQ(IsXmlUtf8Text(Case.Bytes), Case.Expected) << Case.Case;
}

// Whatever the names, the file is what its declaration says: UTF-8 throughout
// under utf-8, no control character 128 to 159 under ISO-8859-1, and no raw
// control character but the line feeds between the lines.
TEST(SkilldumpXml, TheDeclarationTellsTheTruth)
{
    // ASCII, XML specials, control characters, UTF-8 of 2 to 4 bytes, single Latin-1 bytes, a lone
    // lead byte \xc3 and U+FFFF; joined at random, \xc3 can combine with the next piece into
    // UTF-8, so the test does not predict the declaration, only that the output agrees with it.
    const std::string Pieces[] = {"a", "&", "\"", "\t", "\x7f", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xb2",
                                  "\xe9", "\x85", "\xc3", "\xef\xbf\xbf", "\xa0"};
    std::mt19937 Random(11);
    for (int Round = 0; Round < 2000; ++Round) {
        // 0 to 3 skills, each of 0 to 5 pieces.
        TSkills Skills(Random() % 4);
        for (TSkill& Skill : Skills)
            for (std::uint32_t K = Random() % 6; K > 0; --K)
                Skill.Name += Pieces[Random() % std::size(Pieces)];
        std::ostringstream Out;
        WriteSkillsXml({IndexFileOf(Skills), DataFileOf(Skills)}, Out);
        const std::string Xml = Out.str();
        const bool Utf8 = Xml.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
        ASSERT_TRUE(Utf8 || Xml.starts_with("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n")) << Xml;
        if (Utf8) {
            EXPECT_TRUE(IsXmlUtf8Text(Xml)) << Xml;
        }
        // Counts forbidden raw bytes: below 32 except line feed, 127, and under ISO-8859-1 128 to
        // 159; all of them must have been written as references.
        EXPECT_EQ(std::count_if(Xml.begin(), Xml.end(),
                                [Utf8](char C) {
                                    const auto Byte = static_cast<unsigned char>(C);
                                    return (Byte < 32 && Byte != '\n') || Byte == 127 ||
                                           (!Utf8 && Byte >= 128 && Byte < 160);
                                }),
                  0)
            << Xml;
    }
}

// Names far longer than the buffer they are escaped in come out whole, each
// byte escaped as it is alone, whichever escape straddles a buffer's end.
TEST(SkilldumpListing, LongNamesComeOutWhole)
{
    std::string Name, Listed, Referenced, ReferencedInUtf8;
    // 7 is odd, so I * 7 taken as a byte runs through every value, 50000 bytes in all.
    for (int I = 0; I < 50000; ++I) {
        const std::string Byte(1, static_cast<char>(I * 7));
        Name += Byte;
        // Each byte is escaped alone and the whole name must give the concatenation, so an escape
        // may depend on no neighbouring byte.
        Listed += EscapeBytes(Byte);
        Referenced += XmlAttributeText(Byte, TXmlEncoding::Latin1);
        ReferencedInUtf8 += XmlAttributeText(Byte, TXmlEncoding::Utf8);
    }
    // Length 50001 covers the useable byte \1 and the 50000 name bytes.
    const std::string IndexBytes = Index({Rec(0, 50001)});
    const std::string DataBytes = "\1" + Name;
    std::ostringstream Listing, Xml;
    WriteListing({IndexBytes, DataBytes}, Listing);
    // The name is not UTF-8 text, so the export is ISO-8859-1 and its attribute must equal
    // Referenced.
    WriteSkillsXml({IndexBytes, DataBytes}, Xml);
    EXPECT_EQ(EscapeBytes(Name), Listed);
    EXPECT_EQ(XmlAttributeText(Name, TXmlEncoding::Latin1), Referenced);
    EXPECT_EQ(XmlAttributeText(Name, TXmlEncoding::Utf8), ReferencedInUtf8);
    // The row shows Index 0, Offset 0, Length 50001, Useable 1 and Byte 1, followed by the summary
    // for one skill.
    EXPECT_NE(Listing.str().find("\n    0       0   50001        1     1  \"" + Listed + "\"\n1 skill, "),
              std::string::npos);
    EXPECT_NE(Xml.str().find("\n  <skill name=\"" + Referenced + "\" useable=\"1\"/>\n</skills>\n"),
              std::string::npos);

    // A UTF-8 name stays text across the buffers' ends, characters and
    // references cut anywhere.
    std::string Text, Written;
    for (int I = 0; I < 5000; ++I) {
        // Each 12-byte repetition holds a 2-byte and a 4-byte character and an &, 60000 bytes in
        // all, so characters and &amp; fall across any buffer's end somewhere.
        Text += "f\xc3\xbcr & \xf0\x9f\x8e\xb2 ";
        Written += "f\xc3\xbcr &amp; \xf0\x9f\x8e\xb2 ";
    }
    const TSkills Skills = {{Text, 1}};
    std::ostringstream Utf8Xml;
    WriteSkillsXml({IndexFileOf(Skills), DataFileOf(Skills)}, Utf8Xml);
    // == inside EXPECT_TRUE keeps strings of some 60000 bytes out of a failure message.
    EXPECT_TRUE(Utf8Xml.str() == "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<skills>\n  <skill name=\"" + Written +
                                     "\" useable=\"1\"/>\n</skills>\n");
}

// What mkskills would have to write for the exported skills, which it refuses
// past MaxSkillDataSize: overlapping records can hold more than the data file.
TEST(SkilldumpXml, ExportedDataSizeIsWhatMkskillsWouldWrite)
{
    // The largest int32, the most mkskills writes.
    constexpr std::int32_t Max = 2147483647;
    // One mapping of Max zero bytes serves every case; each case views only its DataSize bytes of
    // it.
    const TZeroBytes Zeros(Max);
    const struct {
        const char* Case;
        std::string IndexBytes;
        std::size_t DataSize;
        std::uint64_t Expected;
    } Cases[] = {
        {"no skills", "", 0, 0},
        {"sound", SoundIndex, 7, 7},
        {"an empty skill for each unreadable record, nothing for an incomplete one",
         Index({Rec(0, 4), Rec(-1, 5), Rec(4, 0), Rec(4, 99)}) + "xy",
         7,
         7},
        {"overlapping records", Index({Rec(0, 1100000000), Rec(0, 1100000000)}), 1100000000, 2200000000},
        {"the most mkskills writes", Index({Rec(0, Max)}), Max, 2147483647},
        {"one more, from an unreadable record", Index({Rec(0, Max), Rec(0, 0)}), Max, 2147483648},
    };
    // Each unreadable record costs the one useable byte of its empty skill: Rec(0, 4) gives 4 and
    // Rec(-1, 5), Rec(4, 0), Rec(4, 99) one each, 7, while "xy" gives nothing; two records over
    // the same 1100000000 bytes need 2200000000; Max plus the unreadable Rec(0, 0) is 2147483648.
    for (const auto& Case : Cases)
        EXPECT_EQ(ExportedDataSize({Case.IndexBytes, Zeros.First(Case.DataSize)}), Case.Expected) << Case.Case;
}

// ---------------------------------------------------------------------------
// The round trip through both programs.

TEST(SkilldumpRoundTrip, GeneratedSkillLists)
{
    // A fixed seed gives the same random lists on every run.
    std::mt19937 Random(2026);
    std::vector<TSkills> Lists = {
        {},
        {{"", 0}},
        {{"", -1}, {"", 300}, {"", 65535}, {"", -32768}, {"", 32767}, {"", 128}},
    };
    TSkills EveryByte, AllBytesInOne(1);
    for (int Byte = 0; Byte < 256; ++Byte) {
        // Every byte value as a one-byte name, with useable running from -128 to 127.
        EveryByte.push_back({std::string(1, static_cast<char>(Byte)), Byte - 128});
        AllBytesInOne[0].Name += static_cast<char>(Byte);
    }
    Lists.push_back(EveryByte);
    Lists.push_back(AllBytesInOne);
    // Two long random names around an empty one.
    Lists.push_back({{RandomBytes(Random, 100000), 1}, {"", 0}, {RandomBytes(Random, 70000), -7}});
    TSkills Many;
    for (int I = 0; I < 5000; ++I)
        Many.push_back({RandomBytes(Random, Random() % 24), static_cast<std::int32_t>(Random() % 70000) - 35000});
    Lists.push_back(Many);
    for (int I = 0; I < 8; ++I) {
        TSkills List;
        for (std::uint32_t J = Random() % 40; J > 0; --J)
            List.push_back({RandomBytes(Random, Random() % 60), static_cast<std::int32_t>(Random())});
        Lists.push_back(List);
    }
    for (std::size_t I = 0; I < Lists.size(); ++I) {
        SCOPED_TRACE("list " + std::to_string(I));
        ExpectRoundTrip(SkillsXml(Lists[I]));
    }
}

TEST(SkilldumpRoundTrip, Example)
{
    std::string Xml;
    // ASSERT_NO_THROW turns an exception from LoadFile into a failure of this test and stops it
    // before the round trip.
    ASSERT_NO_THROW(Xml = LoadFile(EXAMPLES_DIR "/skills.xml"));
    ExpectRoundTrip(Xml);
}

// ---------------------------------------------------------------------------
// The command: arguments, files, output and exit status.

TEST(SkilldumpProgram, ListsChecksAndExportsFilesFromMkskills)
{
    TScratchDir Dir;
    // mkskills builds the files from this XML; "d\xe9" is a single Latin-1 byte after d.
    Dir.Write("skills.xml", "<skills><skill name=\"abc\" useable=\"1\"/><skill name=\"d\xe9\" useable=\"-1\"/></skills>");
    ASSERT_EQ(RunProgram(Dir).ExitStatus, 0);
    const struct {
        std::vector<std::string> Args;
        std::string Out;
    } Cases[] = {
        {{},
         "Index  Offset  Length  Useable  Byte  Name\n"
         "    0       0       4        1     1  \"abc\"\n"
         "    1       4       3       -1   255  \"d\\xE9\"\n"
         "2 skills, 5 name bytes; skills.idx 24 bytes, skills.mul 7 bytes\n"},
        {{"--check"}, "skills.idx and skills.mul are sound: 2 skills\n"},
        {{"--check", "--xml", "."},
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<skills>\n"
         "  <skill name=\"abc\" useable=\"1\"/>\n  <skill name=\"d\xe9\" useable=\"255\"/>\n</skills>\n"},
    };
    // The listing shows "d\xE9" with Length 3, its useable byte plus two, and -1 as Byte 255; the
    // 24-byte index is two 12-byte records. --check and --xml together on sound files print only
    // the XML, and "." names the directory.
    for (const auto& Case : Cases) {
        const TRunResult Run = RunSkilldump(Dir, Case.Args);
        EXPECT_EQ(Run.ExitStatus, 0);
        EXPECT_EQ(Run.Output, Case.Out);
        EXPECT_EQ(Run.Errors, "");
    }
    // DIR given from elsewhere, and after "--".
    TScratchDir Elsewhere;
    // Run from another directory, the path after "--" is the DIR.
    EXPECT_EQ(RunSkilldump(Elsewhere, {"--check", "--", Dir.Path().string()}).ExitStatus, 0);
}

TEST(SkilldumpProgram, BrokenFilesExitWithOne)
{
    TScratchDir Dir;
    // Record 1 claims 9 bytes from Offset 4, ending at 13 while skills.mul has 7.
    Dir.Write("skills.idx", Index({Rec(0, 4), Rec(4, 9)}));
    Dir.Write("skills.mul", SoundData);

    const TRunResult Check = RunSkilldump(Dir, {"--check"});
    EXPECT_EQ(Check.ExitStatus, 1);
    // --check prints each fault, then their count, on standard output and exits 1.
    EXPECT_EQ(Check.Output, "record 1: reaches past the end of skills.mul: Offset 4 and Length 9 end at 13, "
                         "the file has 7 bytes\n"
                         "skills.mul: 7 bytes, but the Lengths add up to 13 (6 fewer)\n"
                         "2 faults in skills.idx and skills.mul\n");

    // With --xml as well, a fault stops the export: standard output stays empty and the faults go
    // to standard error with the program's name in front.
    const TRunResult Strict = RunSkilldump(Dir, {"--xml", "--check"});
    EXPECT_EQ(Strict.ExitStatus, 1);
    EXPECT_EQ(Strict.Output, "");
    EXPECT_NE(Strict.Errors.find("skilldump: record 1: reaches past"), std::string::npos) << Strict.Errors;

    // The listing and the export show what they can and say what they could not.
    for (const std::vector<std::string>& Args : {std::vector<std::string>{"--xml"}, std::vector<std::string>{}}) {
        const TRunResult Run = RunSkilldump(Dir, Args);
        EXPECT_EQ(Run.ExitStatus, 1);
        EXPECT_NE(Run.Output.find("abc"), std::string::npos);
        EXPECT_EQ(Run.Errors.rfind("skilldump: 1 record could not be read", 0), 0u) << Run.Errors;
    }

    // Readable but laid out differently: exported with a warning.
    Dir.Write("skills.idx", Index({Rec(4, 3), Rec(0, 4)}));
    const TRunResult Export = RunSkilldump(Dir, {"--xml"});
    EXPECT_EQ(Export.ExitStatus, 0);
    EXPECT_NE(Export.Output.find("<skill name=\"de\" useable=\"2\"/>\n  <skill name=\"abc\""), std::string::npos);
    // rfind with position 0 returns 0 only when Errors starts with the text.
    EXPECT_EQ(Export.Errors.rfind("skilldump: warning: ", 0), 0u) << Export.Errors;
}

// Skills that add up to more than mkskills writes: no XML at all, status 1.
// Standard output is /dev/full, so that a single byte written would make the
// status 2 and add a message (and a failure writes no gigabytes to disk).
TEST(SkilldumpProgram, XmlThatMkskillsWouldRefuseIsNotWritten)
{
    constexpr std::int32_t MiB = 1 << 20;
    const struct {
        const char* Case;
        std::vector<TIndexRecord> Records;
        const char* Needed;
    } Cases[] = {
        {"2049 records of the same MiB", std::vector<TIndexRecord>(2049, Rec(0, MiB)), "2148532224"},
        {"2047 such records, one a byte shorter, then an unreadable one",
         [] {
             // 2047 × 1048576 + 1048575 = 2147483647, exactly the limit, and the unreadable
             // Rec(-1, 1) adds its empty skill's byte, 2147483648; the first case needs 2049 ×
             // 1048576 = 2148532224.
             std::vector<TIndexRecord> Records(2047, Rec(0, MiB));
             Records.push_back(Rec(0, MiB - 1));
             Records.push_back(Rec(-1, 1));
             return Records;
         }(),
         "2147483648"},
    };
    for (const auto& Case : Cases) {
        TScratchDir Dir;
        std::string IndexBytes;
        for (const TIndexRecord& Record : Case.Records)
            AppendIndexRecord(IndexBytes, Record);
        Dir.Write("skills.idx", IndexBytes);
        // One MiB of data serves every record, so the records overlap and together need far more
        // than the file holds.
        Dir.Write("skills.mul", std::string(MiB, 'a'));
        // Any write to /dev/full fails, so status 1 with just this message shows that nothing was
        // written.
        const TRunResult Run = RunSkilldump(Dir, {"--xml"}, TStdout::DevFull);
        EXPECT_EQ(Run.ExitStatus, 1) << Case.Case;
        EXPECT_EQ(Run.Errors, std::string("skilldump: the skills would need ") + Case.Needed +
                               " bytes of skills.mul, more than mkskills can write (2147483647), so no "
                               "skills.xml is written\n")
            << Case.Case;
    }
}

TEST(SkilldumpProgram, UsageAndFileErrorsExitWithTwo)
{
    TScratchDir Dir;
    // A plain file named skills.idx in Dir itself, so that "skills.idx" as DIR gives "Not a
    // directory".
    Dir.Write("skills.idx", "");
    std::filesystem::create_directory(Dir.Path() / "only_index");
    std::filesystem::create_directory(Dir.Path() / "index_is_dir");
    // skills.idx as a directory opens but cannot be read, giving "cannot read" instead of "cannot
    // open".
    std::filesystem::create_directory(Dir.Path() / "index_is_dir" / "skills.idx");
    Dir.Write("only_index/skills.idx", "");
    Dir.Write("index_is_dir/skills.mul", "");
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } Cases[] = {
        {{"--bogus"}, "skilldump: unknown option \"--bogus\"\n"},
        {{"-x"}, "skilldump: unknown option \"-x\"\n"},
        {{"a", "b"}, "skilldump: more than one DIR: \"a\" and \"b\"\n"},
        {{""}, "skilldump: DIR is empty\n"},
        {{"missing"}, "skilldump: cannot open missing/skills.idx: No such file or directory\n"},
        {{"only_index"}, "skilldump: cannot open only_index/skills.mul: No such file or directory\n"},
        {{"--check", "index_is_dir"}, "skilldump: cannot read index_is_dir/skills.idx: Is a directory\n"},
        {{"skills.idx"}, "skilldump: cannot open skills.idx/skills.idx: Not a directory\n"},
    };
    // "missing" reports skills.idx and "only_index" reports skills.mul, so the index is opened
    // before the data file.
    for (const auto& Case : Cases) {
        const TRunResult Run = RunSkilldump(Dir, Case.Args);
        EXPECT_EQ(Run.ExitStatus, 2);
        EXPECT_EQ(Run.Output, "");
        // Only the start of Errors is compared, so text after the expected message is allowed.
        EXPECT_EQ(Run.Errors.substr(0, Case.Err.size()), Case.Err);
    }

    // Output that cannot be written.
    TScratchDir Sound;
    Sound.Write("skills.idx", SoundIndex);
    Sound.Write("skills.mul", SoundData);
    // Sound files, listed to /dev/full: the failed write gives status 2 and the system's error
    // text.
    const TRunResult Full = RunSkilldump(Sound, {}, TStdout::DevFull);
    EXPECT_EQ(Full.ExitStatus, 2);
    EXPECT_EQ(Full.Errors, "skilldump: cannot write to standard output: No space left on device\n");
}

TEST(SkilldumpProgram, HelpAndVersion)
{
    TScratchDir Dir;
    for (const char* Help : {"--help", "-h"}) {
        // --help after --check and before --bogus still prints the help with status 0, so the
        // unknown option goes unreported.
        const TRunResult Run = RunSkilldump(Dir, {"--check", Help, "--bogus"});
        EXPECT_EQ(Run.ExitStatus, 0);
        EXPECT_EQ(Run.Output, SkilldumpHelp);
    }
    const TRunResult Version = RunSkilldump(Dir, {"--version"});
    EXPECT_EQ(Version.ExitStatus, 0);
    // MKSKILLS_VERSION is a string literal joined to the literals beside it.
    EXPECT_EQ(Version.Output, "skilldump " MKSKILLS_VERSION "\n");
    EXPECT_EQ(Version.Errors, "");
}

} // namespace mkskills
