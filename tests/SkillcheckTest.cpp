// skillcheck: where each mistake is shown (the error, its notes and the
// warnings, as LINE:COLUMN), what the report looks like, the command's options
// and exit statuses, and its verdict against mkskills' own on many documents.
#include "skillcheck/Fix.h"
#include "skillcheck/Report.h"
#include "skillcheck/SkillCheck.h"
#include "skillcheck/SkillcheckCommand.h"
#include "Host/LoadFile.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace mkskills {

namespace {

std::string Place(const TLineIndex& Lines, std::int64_t Offset)
{
    // A negative offset stands for a diagnostic or note with no place in the text, which Places
    // prints as "-", as in "note -" in the expected strings below.
    if (Offset < 0)
        return "-";
    const TLineColumn At = Lines.At(Offset);
    return std::to_string(At.Line) + ":" + std::to_string(At.Column);
}

// The diagnostics in short: "error syntax 3:13 note 3:3; warning unknown-field 4:10".
std::string Places(const TFileCheck& Check)
{
    // The index is built once from the checked text and serves every diagnostic and note of the
    // file, so all places are counted against the same bytes the checker read.
    const TLineIndex Lines(Check.Text);
    std::string Text;
    for (const TDiagnostic& D : Check.Diagnostics) {
        if (!Text.empty())
            Text += "; ";
        // Each diagnostic gives its severity, its kind name and its place, followed by one " note
        // PLACE" per note in the order they are held; diagnostics are joined by "; ", so the order
        // of the whole string is the order of Check.Diagnostics.
        Text += (D.Severity() == TSeverity::Error ? "error " : "warning ") + std::string(D.Name()) + " " + Place(Lines, D.Offset);
        for (const TDiagnosticNote& Note : D.Notes)
            Text += " note " + Place(Lines, Note.Offset);
    }
    return Text;
}

// Every message and every note message is formatted onto a line of its own, so a test can look for
// a phrase without knowing whether it lands in the diagnostic or in one of its notes.
std::string AllText(const TFileCheck& Check)
{
    std::string Text;
    for (const TDiagnostic& D : Check.Diagnostics) {
        Text += FormatMessage(D.Message) + "\n";
        for (const TDiagnosticNote& Note : D.Notes)
            Text += FormatMessage(Note.Message) + "\n";
    }
    return Text;
}

// One checker case: a label for the failure trace, the whole document, the places expected, and a
// phrase that must appear in some message.
struct TCase {
    // Shown by SCOPED_TRACE, so a failing expectation names the case it came from.
    const char* Mistake;
    std::string Document;
    std::string Expected; // as Places gives it
    std::string Says = {}; // a piece of a message or note
};

// Each document is checked under the file name "skills.xml". The places must match exactly, while
// the phrase need only occur somewhere in AllText's output, which is printed when it does not.
void ExpectCases(const std::vector<TCase>& Cases)
{
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Mistake);
        const TFileCheck Check = CheckSkillsText("skills.xml", Case.Document);
        EXPECT_EQ(Places(Check), Case.Expected);
        EXPECT_NE(AllText(Check).find(Case.Says), std::string::npos) << AllText(Check);
    }
}

const std::string Head = "<skills>\n";  // line 1
const std::string Tail = "</skills>\n";

} // namespace

// What mkskills refuses: the error where the reader stopped, the notes at the cause.
TEST(Skillcheck, ErrorsAndTheirCauses)
{
    ExpectCases({
        {"end tag misspelt", Head + " <skill>\n  <name>Fire</nmae>\n </skill>\n" + Tail,
         "error syntax 3:13 note 3:3", "End tag name \"nmae\" does not match start tag name \"name\"."},
        {"end tag of another field", Head + " <skill><name>a</name>\n  <useable>1</name></skill>\n" + Tail,
         "error syntax 3:13 note 3:3"},
        {"a stray start tag", Head + " <skill>\n <skill name=\"a\"/>\n" + Tail, "error syntax 4:1 note 2:2",
         "End tag name \"skills\" does not match start tag name \"skill\"."},
        {"a closing quote left out", Head + " <skill name=\"Cooking useable=\"0\"/>\n" + Tail,
         "error syntax 2:32 note 2:14 note 2:2", "\"Cooking useable=\": is a closing quote missing?"},
        {"an & in element text", Head + " <skill><name>Fish & Chips</name></skill>\n" + Tail,
         "error syntax 2:20 note 3:10 note -", "write \"&amp;\""},
        {"an & in a value", Head + " <skill name=\"Fish & Chips\"/>\n" + Tail, "error syntax 2:20 note 3:10 note -"},
        {"an unknown entity", Head + " <skill name=\"&eacute;\"/>\n" + Tail, "error syntax 2:15 note -",
         "Unrecognized reference."},
        {"a < taken for a tag", Head + " <skill><name>Level <5 Magic</name></skill>\n" + Tail,
         "error syntax 2:21 note 2:21 note 2:9", "this \"<\" begins no tag"},
        {"a < in a value", Head + " <skill name=\"a<b\"/>\n" + Tail, "error syntax 2:16 note 2:9", "&lt;"},
        {"a value not closed", Head + " <skill name=\"abc/>\n" + Tail, "error syntax 3:1 note 2:9",
         "close the value with its quote"},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + Head + Tail, "error syntax 1:1 note 1:1",
         "byte-order mark (bytes EF BB BF)"},
        {"UTF-16 text", std::string("\xFF\xFE<\0s\0>\0", 8), "error syntax 1:1 note 1:1", "UTF-16"},
        {"UTF-16 text without a mark", std::string("<\0s\0/\0>\0", 8), "error syntax 1:1 note 1:1",
         "looks like UTF-16"},
        {"text before the root", "skills\n" + Head + Tail, "error syntax 1:1 note -", "Missing element."},
        {"an empty file", "", "error syntax 1:1 note -", "the file is empty"},
        {"a value without quotes", Head + " <skill name=\"a\" useable=1/>\n" + Tail, "error syntax 2:26 note - note 2:2",
         "an attribute value stands in quotes: write useable=\"1\""},
        {"a comment not closed", Head + " <!-- old skills\n <skill name=\"a\"/>\n" + Tail,
         "error syntax 2:2 note 4:10 note 1:1 note -", "this comment is not closed"},
        {"a CDATA section not closed", Head + " <skill><name><![CDATA[a]]</name></skill>\n" + Tail,
         "error syntax 2:15 note 3:10 note -", "not closed with \"]]>\""},
        {"a processing instruction not closed", Head + " <?note a\n" + Tail,
         "error syntax 2:2 note 3:10 note -", "Unterminated processing instruction."},
        {"a document type", "<!DOCTYPE skills>\n" + Head + Tail, "error syntax 1:10 note -"},
        // The file ends inside a construct: the note points at where it began.
        {"a value running to the end", Head + " <skill name=\"abc", "error syntax 2:9 note 2:17 note -",
         "the value of this attribute is not closed with its quote"},
        {"an instruction's name running to the end", Head + " <?note", "error syntax 2:2 note 2:7 note -",
         "this processing instruction is not closed"},
        {"a declaration running to the end", "<?xml version=\"1.0", "error syntax 1:1 note 1:18 note -",
         "this processing instruction is not closed"},
        {"a useable value that is no number",
         Head + " <skill name=\"a\" useable=\"1\"/>\n <skill name=\"b\" useable=\"yes\"/>\n"
                " <skill name=\"c\"><useable>x</useable></skill>\n" + Tail,
         "error useable-not-integer 3:27 note 3:2; error useable-not-integer 4:27 note 4:2",
         "in skill 1 (\"b\"), whose useable value \"yes\""},
        {"a useable value out of range", Head + " <skill name=\"a\" useable=\"2147483648\"/>\n" + Tail,
         "error useable-not-integer 2:27 note 2:2", "a whole number outside -2147483648 to 2147483647"},
        {"a tab before a useable value", Head + " <skill name=\"a\" useable=\"\t7\"/>\n" + Tail,
         "error useable-not-integer 2:27 note 2:2", "without the tab or line break before it"},
        // The skill's warnings too, beside its error.
        {"warnings of a skill that has an error", Head + " <skill name=\"a\"/>\n <skill name=\"a \" useable=\"x\" nmae=\"z\"/>\n" + Tail,
         "warning name-whitespace 3:15; error useable-not-integer 3:28 note 3:2; warning unknown-field 3:31"},
    });
}

// What mkskills accepts, though the files then hold something else than the
// text seems to say.
TEST(Skillcheck, WarningsForWhatIsAcceptedSilently)
{
    // Each case here is accepted by mkskills, so it yields warnings and no error. As a worked
    // number, useable 300 keeps only its low byte, 300 - 256 = 44, and 65535 keeps 255, which
    // reads back as -1 when taken as a signed byte.
    ExpectCases({
        {"useable above a byte", Head + " <skill name=\"a\" useable=\"300\"/>\n" + Tail,
         "warning useable-range 2:27", "stored as the byte 44"},
        {"useable beyond 16 bits", Head + " <skill name=\"a\" useable=\"65535\"/>\n" + Tail,
         "warning useable-range 2:27", "stored as the byte 255 and shown as -1"},
        {"a misspelt field", Head + " <skill name=\"a\" usable=\"1\"/>\n" + Tail, "warning unknown-field 2:18",
         "did you mean \"useable\"?"},
        {"a field in capitals", Head + " <skill Useable=\"1\"><Name>a</Name></skill>\n" + Tail,
         "warning unnamed-skill 2:2; warning unknown-field 2:9; warning unknown-field 2:21", "did you mean \"name\"?"},
        {"letters swapped", Head + " <skill><nmae>a</nmae></skill>\n" + Tail,
         "warning unnamed-skill 2:2; warning unknown-field 2:9", "did you mean \"name\"?"},
        {"an unknown field", Head + " <skill name=\"a\" level=\"3\"/>\n" + Tail, "warning unknown-field 2:18"},
        {"a namespaced attribute is no field", Head + " <skill name=\"a\" xml:lang=\"en\"/>\n" + Tail, ""},
        {"a field twice", Head + " <skill name=\"a\" name=\"b\"/>\n" + Tail,
         "warning duplicate-field 2:18 note 2:9", "only the first is read"},
        {"a name twice", Head + " <skill name=\"a\"/>\n <skill><name>a</name></skill>\n" + Tail,
         "warning duplicate-name 3:2 note 2:2", "skill 1 (\"a\") has the name of skill 0 (\"a\")"},
        {"a name three times, among others and a non-skill",
         Head + " <skill name=\"a\"/>\n <skill name=\"b\"/>\n <?p x?><skill name=\"a\" useable=\"x\"/>\n"
                " <skill name=\"b\"/>\n <skill name=\"a\"/>\n" + Tail,
         "warning duplicate-name 4:9 note 2:2; error useable-not-integer 4:34 note 4:9; "
         "warning duplicate-name 5:2 note 3:2; warning duplicate-name 6:2 note 2:2",
         "skill 4 (\"a\") has the name of skill 0 (\"a\")"},
        {"a gap on purpose", Head + " <skill/>\n <skill></skill>\n" + Tail, ""},
        {"a skill without a name", Head + " <skill useable=\"1\"/>\n" + Tail, "warning unnamed-skill 2:2"},
        {"skills in a wrapper", Head + " <group>\n  <skill name=\"a\"/>\n  <skill name=\"b\"/>\n </group>\n" + Tail,
         "warning unnamed-skill 2:2; warning wrapped-skills 3:3", "\"group\" is read as one skill"},
        {"a skill's own text", Head + " <skill name=\"a\">Alchemy</skill>\n" + Tail, "warning unread-text 2:18"},
        {"text in the root", Head + " Alchemy\n" + Tail, "warning unread-text 2:2"},
        // Each run of stray text at its first byte that is not white space.
        {"runs of text in the root", Head + " <skill name=\"a\"/> oops\n <!-- c --> <![CDATA[x]]>\n" + Tail,
         "warning unread-text 2:20; warning unread-text 3:13"},
        {"text between a skill's fields",
         Head + " <skill><name>Smithy</name> extra <useable>1</useable>&amp;</skill>\n" + Tail,
         "warning unread-text 2:29; warning unread-text 2:55"},
        {"a second list", Head + Tail + "<skills/>\n", "warning unread-text 3:1", "a second root element"},
        {"text after the root", Head + Tail + "done\n", "warning unread-text 3:1"},
        {"a reference above a byte", Head + " <skill name=\"Caf&#233;\"/>\n <skill name=\"&#1234;\"/>\n" + Tail,
         "warning byte-reference 2:18; warning wide-char-reference 3:15", "stored as one byte, 0xD2"},
        {"white space around a name", Head + " <skill name=\" Archery\"/>\n <skill><name> Fencing </name></skill>\n" + Tail,
         "warning name-whitespace 2:15", "white space at its start"},
        {"a line break in a name", Head + " <skill name=\"a&#10;b\"/>\n" + Tail, "warning name-control-char 2:9",
         "0x0A"},
        {"an instruction read as a field", Head + " <skill useable=\"1\"><?name Fog?><?note x?></skill>\n" + Tail,
         "warning instruction-as-field 2:21", "read as the field \"name\", its text \"Fog\""},
        {"a comment not closed after the root", Head + Tail + "<!-- end\n", "warning unclosed-comment 3:1"},
        // A file that is UTF-8 by its declaration or by default.
        {"Latin-1 bytes in a UTF-8 file", Head + " <skill name=\"f\xFCr Anf\xE4nger\"/>\n" + Tail,
         "warning not-utf8 2:16 note -", "1 more such place follows"},
        {"a reference to a byte above 127", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Head + " <skill name=\"f&#xFC;r\"/>\n" + Tail,
         "warning byte-reference 2:16", "stored as the one byte 0xFC, not as the UTF-8 of \"\xC3\xBC\""},
        {"such references where the reader does not read them", Head + " <!-- &#252; --><skill><name><![CDATA[&#252;]]></name></skill>\n" + Tail, ""},
        {"an 8-bit file that says so", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Head + " <skill name=\"f\xFCr &#252;\"/>\n" + Tail, ""},
        // The reader stops on its last byte, inside the comment: nothing there is unread text.
        {"a comment not closed after the root, its last byte not blank", "<a/><!-- x",
         "warning unclosed-comment 1:5"},
    });
}

// Each record takes 12 bytes of skills.idx, so two records give 24. In skills.mul each record
// takes one byte more than its name: "abc" takes 4 and "de" takes 3, 7 in all.
TEST(Skillcheck, WhatMkskillsWouldWrite)
{
    const TFileCheck Complete = CheckSkillsText("s", Head + " <skill name=\"abc\"/>\n <skill name=\"de\"/>\n" + Tail);
    EXPECT_TRUE(Complete.Outcome.Completes);
    EXPECT_EQ(Complete.Skills, 2);
    EXPECT_EQ(Complete.Outcome.IndexBytes, 24);
    EXPECT_EQ(Complete.Outcome.DataBytes, 7);
    EXPECT_EQ(SummaryText(Complete, false),
              "s: 2 skills, no errors, no warnings: mkskills would write 2 records (skills.idx 24 bytes, "
              "skills.mul 7 bytes)\n");

    // Skill 1's useable "x" is the one error. The summary counts the records written before it:
    // one record, 12 index bytes and the 4 data bytes of "abc".
    const TFileCheck Stops =
        CheckSkillsText("s", Head + " <skill name=\"abc\"/>\n <skill useable=\"x\"/>\n <skill/>\n" + Tail);
    EXPECT_EQ(SummaryText(Stops, false), "s: 3 skills, 1 error, 1 warning: mkskills would stop at skill 1, after "
                                         "writing 1 record (skills.idx 12 bytes, skills.mul 4 bytes)\n");

    // The data limit, as mkskills checks it: the second record would end past 6 bytes.
    const TFileCheck Large = CheckSkillsText("s", Head + " <skill name=\"abc\"/>\n <skill name=\"de\"/>\n" + Tail, 6);
    EXPECT_EQ(Places(Large), "error data-too-large 3:2 note -");
    EXPECT_EQ(FormatMessage(Large.Diagnostics[0].Message), "Skill data exceeds 6 bytes.");

    // The root is never closed, so the one syntax error comes before any record, and the summary
    // says no file would be created.
    const TFileCheck Refused = CheckSkillsText("s", "<skills>");
    EXPECT_EQ(SummaryText(Refused, false),
              "s: 1 error, no warnings: mkskills would stop before creating skills.idx and skills.mul\n");
}

// Each fix-it, by what --fix makes of the text: every mistake with one
// mechanical repair mended, one after another where a refusal hid the next,
// and nothing else changed.
TEST(Skillcheck, FixIts)
{
    // Turns ASCII into UTF-16 by giving each character a zero byte before it (big-endian) or after
    // it (little-endian), with the matching byte-order mark in front when Mark is set.
    const auto Utf16 = [](std::string_view Ascii, bool Big, bool Mark) {
        std::string Bytes = Mark ? (Big ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char C : Ascii)
            Bytes += Big ? std::string{'\0', C} : std::string{C, '\0'};
        return Bytes;
    };
    // When this declaration is given in UTF-16 with its mark, the fixed text is UTF-8 and its
    // declaration names UTF-8, as the case below expects.
    const std::string Declared = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><skills/>";
    // One fix case: its label, the text given and the exact text --fix must produce. A case whose
    // Fixed equals its Document expects no change.
    const struct {
        const char* Mistake;
        std::string Document;
        std::string Fixed;
    } Cases[] = {
        {"an & in text", Head + " <skill><name>Fish & Chips</name></skill>\n" + Tail,
         Head + " <skill><name>Fish &amp; Chips</name></skill>\n" + Tail},
        {"an & in a value", Head + " <skill name=\"Fish & Chips\"/>\n" + Tail,
         Head + " <skill name=\"Fish &amp; Chips\"/>\n" + Tail},
        {"a < in text", Head + " <skill><name>Level <5</name></skill>\n" + Tail,
         Head + " <skill><name>Level &lt;5</name></skill>\n" + Tail},
        {"a < in a value", Head + " <skill name=\"a<b\"/>\n" + Tail, Head + " <skill name=\"a&lt;b\"/>\n" + Tail},
        {"a misspelt attribute", Head + " <skill name=\"a\" usable=\"1\"/>\n" + Tail,
         Head + " <skill name=\"a\" useable=\"1\"/>\n" + Tail},
        {"a misspelt element, both its tags", Head + " <skill><Name>a</Name></skill>\n" + Tail,
         Head + " <skill><name>a</name></skill>\n" + Tail},
        {"a misspelt end tag", Head + " <skill>\n  <name>Fire</nmae>\n </skill>\n" + Tail,
         Head + " <skill>\n  <name>Fire</name>\n </skill>\n" + Tail},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + Head + Tail, Head + Tail},
        {"UTF-16 with its mark, and its declaration", Utf16(Declared, false, true),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><skills/>"},
        {"UTF-16 big-endian without a mark", Utf16(Head + Tail, true, false), Head + Tail},
        {"mistakes one after another", Head + " <skill name=\"A & B\" usable=\"1\"/>\n <skill name=\"C & D\"/>\n" + Tail,
         Head + " <skill name=\"A &amp; B\" useable=\"1\"/>\n <skill name=\"C &amp; D\"/>\n" + Tail},
        // No one repair, or one that would change what mkskills stores: left alone.
        {"a reference misspelt", Head + " <skill name=\"&eacute;\"/>\n" + Tail, Head + " <skill name=\"&eacute;\"/>\n" + Tail},
        {"an & before a name", Head + " <skill name=\"R&D\"/>\n" + Tail, Head + " <skill name=\"R&D\"/>\n" + Tail},
        {"the end tag of an outer element", Head + " <skill>\n <skill name=\"a\"/>\n" + Tail,
         Head + " <skill>\n <skill name=\"a\"/>\n" + Tail},
        {"a misspelt field beside the field itself", Head + " <skill name=\"a\" nmae=\"b\"/>\n" + Tail,
         Head + " <skill name=\"a\" nmae=\"b\"/>\n" + Tail},
        {"white space around a name", Head + " <skill name=\" a\"/>\n" + Tail, Head + " <skill name=\" a\"/>\n" + Tail},
        {"a closing quote left out before the next tag", Head + " <skill name=\"a/>\n <skill name=\"b\"/>\n" + Tail,
         Head + " <skill name=\"a/>\n <skill name=\"b\"/>\n" + Tail},
        // mkskills would stop on the renamed field's value: it reads the file now.
        {"a misspelt useable whose value is no number", Head + " <skill name=\"a\" usable=\"yes\"/>\n" + Tail,
         Head + " <skill name=\"a\" usable=\"yes\"/>\n" + Tail},
        {"two misspellings of one field", Head + " <skill nmae=\"a\" naem=\"b\"/>\n" + Tail,
         Head + " <skill nmae=\"a\" naem=\"b\"/>\n" + Tail},
        {"many stray ampersands, mended in one round", Head + " <skill name=\"" + std::string(100, '&') + "\"/>\n" + Tail,
         [&] {
             // Builds the expected text: each of the 100 bare "&" in the value becomes "&amp;",
             // all in a single fix run.
             std::string Amps;
             for (int I = 0; I < 100; ++I)
                 Amps += "&amp;";
             return Head + " <skill name=\"" + Amps + "\"/>\n" + Tail;
         }()},
    };
    // Only the fixed text is compared; the diagnostics FixSkillsText finds are not looked at here.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Mistake);
        EXPECT_EQ(FixSkillsText("f.xml", Case.Document).Text, Case.Fixed);
    }
}

// A warning silenced by --disable, or by a comment directive for the element
// after it (the whole file before the root); a directive that silences
// nothing is a warning itself. Errors are never silenced.
TEST(Skillcheck, Suppressions)
{
    // The second skill repeats the name "a" and misspells "useable", giving a duplicate-name
    // warning at 3:2 and an unknown-field warning at 3:18, the two warnings these cases silence or
    // keep.
    const std::string Twice = " <skill name=\"a\"/>\n <skill name=\"a\" usable=\"1\"/>\n";
    // One suppression case: its label, the document, the kind names passed as with --disable, and
    // the places expected once silencing is applied.
    const struct {
        const char* What;
        std::string Document;
        std::vector<std::string> Disabled;
        std::string Expected; // as Places gives it
    } Cases[] = {
        {"nothing silenced", Head + Twice + Tail, {}, "warning duplicate-name 3:2 note 2:2; warning unknown-field 3:18"},
        {"--disable", Head + Twice + Tail, {"duplicate-name"}, "warning unknown-field 3:18"},
        {"a directive for the element after it", Head + " <skill name=\"a\"/>\n <!-- skillcheck: disable=duplicate-name -->\n"
                                                          " <skill name=\"a\"/>\n <skill name=\"a\"/>\n" + Tail,
         {}, "warning duplicate-name 5:2 note 2:2"},
        {"a directive naming two, before the root",
         "<!-- skillcheck: disable=duplicate-name, unknown-field -->\n" + Head + Twice + Tail, {}, ""},
        {"a directive inside the skill it means: nothing follows it", Head + " <skill name=\"a\"/>\n"
                                                                          " <skill name=\"a\"><!-- skillcheck: disable=duplicate-name --></skill>\n" + Tail,
         {}, "warning duplicate-name 3:2 note 2:2; warning bad-directive 3:18"},
        {"a directive in a value is no comment", Head + " <skill name=\"&lt;!-- skillcheck: disable=x --&gt;\"/>\n" + Tail, {}, ""},
        {"an unknown name, an error, and no rule", "<!-- skillcheck: disable=dupe,syntax -->\n<!-- skillcheck: off -->\n" + Head + Tail,
         {}, "warning bad-directive 1:1; warning bad-directive 1:1; warning bad-directive 2:1"},
        {"an error stays", "<!-- skillcheck: disable=unknown-field -->\n" + Head + " <skill useable=\"x\"/>\n" + Tail,
         {"unnamed-skill"}, "error useable-not-integer 3:18 note 3:2"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // The sink keeps every diagnostic it is handed, in order, so the test sees exactly what a
        // report would receive after suppression.
        struct TCollector : TDiagnosticSink {
            void Add(const TFileCheck&, const TDiagnostic& D) override { Diagnostics.push_back(D); }
            std::vector<TDiagnostic> Diagnostics;
        } Collector;
        TFileCheck Check;
        Check.FileName = "s.xml";
        Check.Disabled = Case.Disabled;
        CheckSkillsText(Check, Case.Document, Collector);
        // Places reads Check.Diagnostics, so the collected list is put there before the places are
        // compared.
        Check.Diagnostics = Collector.Diagnostics;
        EXPECT_EQ(Places(Check), Case.Expected);
        // The counts kept in Check must agree with the diagnostics the sink received: a warning
        // that was silenced must be neither reported nor counted.
        EXPECT_EQ(Check.Count(TSeverity::Warning) + Check.Count(TSeverity::Error), Check.Diagnostics.size());
    }
}

// A message template is filled as SARIF viewers fill one: {N} by argument N,
// {{ and }} by a brace, and an argument as it is, braces and all.
TEST(Skillcheck, MessageTemplates)
{
    // One template case: the template, its arguments, the text filled in, and the placeholder
    // count expected.
    const struct {
        std::string_view Template;
        std::vector<std::string> Arguments;
        std::string Filled;
        // One more than the highest {N} index: "a {2}" counts 3 even though only argument 0 is
        // given, and that placeholder is filled with nothing.
        std::size_t Count; // PlaceholderCount
    } Cases[] = {
        {"{0}.", {"End of data"}, "End of data.", 1},
        {"{1} and {0}, {1}", {"x", "y"}, "y and x, y", 2},
        {"{{0}} is {0}", {"a"}, "{0} is a", 1},
        {"\"{0}\" {1}", {"{1}}", "{0}"}, "\"{1}}\" {0}", 2}, // not read again
        {"a {2}", {"x"}, "a ", 3},                        // no such argument
        {"{x} {} { }} {{", {}, "{x} {} { } {", 0},            // no placeholders
        {"", {}, "", 0},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(FormatTemplate(Case.Template, Case.Arguments), Case.Filled) << Case.Template;
        EXPECT_EQ(PlaceholderCount(Case.Template), Case.Count) << Case.Template;
    }

    // Each template's name is the SARIF message id: one of its own. Every kind
    // has a message of its own.
    std::set<std::string_view> Names;
    // Collects the kinds that have a template in the diagnostic role. Its size matching
    // DiagnosticKinds' size means every kind has one.
    std::set<TKind> Said;
    for (const TMessageTemplate& Message : MessageTemplates()) {
        // insert's second member is false for a name already in the set, so a repeated template
        // name fails here and is printed.
        EXPECT_TRUE(Names.insert(Message.Name).second) << Message.Name;
        if (Message.Role == TMessageRole::Diagnostic)
            Said.insert(Message.Kind);
    }
    EXPECT_EQ(Said.size(), DiagnosticKinds().size());
}

// The form compilers use: the place, the source line under a numbered gutter,
// the caret under the column (a UTF-8 character and a tab each take one).
TEST(Skillcheck, ReportForm)
{
    // The line holds a tab, two 2-byte UTF-8 characters and a CR LF. The place 2:22 counts bytes,
    // so "usable" is at byte 22, while the caret stands under its 20th character. The tab is shown
    // as a space and the CR is dropped from the source line.
    const TFileCheck Check = CheckSkillsText("in.xml", Head + "\t<skill name=\"\xC3\xA9t\xC3\xA9\" usable=\"1\"/>\r\n" + Tail);
    EXPECT_EQ(ReportText(Check, false),
              "in.xml:2:22: warning: unknown attribute \"usable\" is not read: did you mean \"useable\"? "
              "[unknown-field]\n"
              "    2 |  <skill name=\"\xC3\xA9t\xC3\xA9\" usable=\"1\"/>\n"
              "      |                    ^\n"
              "      |                    useable\n"); // the fix-it under what it replaces
    // 27 characters cover the bold place "in.xml:2:22:" (4 + 12), the reset (3), a space (1) and
    // the 7-byte colour sequence that begins the severity.
    EXPECT_EQ(ReportText(Check, true).substr(0, 27), "\x1b[1min.xml:2:22:\x1b[m \x1b[1;35m");

    // The caret stands under the character that holds the place, as SARIF's
    // column names it; a run that is not UTF-8 shows as one U+FFFD.
    const struct {
        // One caret case: its label, a one-line document, and the source and caret lines expected
        // right after the report's first line.
        const char* What;
        std::string Document;
        std::string Shown; // the source line and the caret line
    } Carets[] = {
        {"a place inside a UTF-8 character", "<s><a b\xC3\xA9=\"1\"/></s>",
         "    1 | <s><a b\xC3\xA9=\"1\"/></s>\n      |        ^\n"},
        {"bytes that are not UTF-8 before the place", "<s name=\"\xE9\xE2\x82\" x=1/>",
         "    1 | <s name=\"\xEF\xBF\xBD\xEF\xBF\xBD\" x=1/>\n      |                ^\n"},
        {"the line feed of a CR LF", "<a></a\r\n", "    1 | <a></a\n      |       ^\n"},
        // A tab inside the text a diagnostic is about shows; elsewhere it is a space.
        {"a tab in a flagged value", "<s>\t<k name=\"a\" useable=\"\t7\"/></s>",
         "    1 | <s> <k name=\"a\" useable=\"\xE2\x86\x92" "7\"/></s>\n      |                          ^\n"},
    };
    for (const auto& Caret : Carets) {
        SCOPED_TRACE(Caret.What);
        const std::string Text = ReportText(CheckSkillsText("c.xml", Caret.Document), false);
        // Skips the heading line "file:line:col: ..." so only the source line and the caret line
        // are compared.
        const std::size_t Line = Text.find('\n') + 1;
        EXPECT_EQ(Text.substr(Line, Caret.Shown.size()), Caret.Shown) << Text;
    }

    // A long line is shown around the column only.
    const std::string Long = "<skills>" + std::string(5000, ' ') + "<skill name=\"a\" usable=\"1\"/></skills>";
    const std::string Report = ReportText(CheckSkillsText("long.xml", Long), false);
    // A report under 500 bytes for a line over 5000 bytes shows that the source line is cut down
    // to the part around the column.
    EXPECT_LT(Report.size(), 500u);
    EXPECT_NE(Report.find("long.xml:1:5025: warning"), std::string::npos) << Report;

    // Control bytes in a message cannot break the line.
    const TFileCheck Nul = CheckSkillsText("n.xml", std::string("<s>&#\n\0;</s>", 12));
    EXPECT_EQ(FormatMessage(Nul.Diagnostics.at(0).Message), std::string("Invalid integer in reference &#\n\0;.", 35));
    EXPECT_NE(ReportText(Nul, false).find("n.xml:1:4: error: Invalid integer in reference &#\\x0A\\x00;.\n"),
              std::string::npos);
}

namespace {

// The exit status, with -1 only before a run, and what the command wrote to each of its two
// streams.
struct TCommandRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the command in process, with string streams standing in for standard output and error.
// Setting defaults to value-initialised flags.
TCommandRun RunCommand(const std::vector<std::string>& Args, TSkillcheckSetting Setting = {})
{
    std::ostringstream Out, Err;
    const int Status = RunSkillcheck(Args, Setting, Out, Err);
    return {Status, Out.str(), Err.str()};
}

} // namespace

// Exit statuses as these cases expect them: 0 when every file passes, 1 when a check fails
// (including a file that cannot be read), and 2 for a usage mistake in the arguments.
TEST(Skillcheck, CommandLine)
{
    TScratchDir Dir;
    Dir.Write("skills.xml", Head + " <skill name=\"a\"/>\n" + Tail);
    Dir.Write("warned.xml", Head + " <skill name=\"a\" usable=\"1\"/>\n" + Tail);
    Dir.Write("broken.xml", Head);
    const std::string Good = (Dir.Path() / "skills.xml").string();
    const std::string Warned = (Dir.Path() / "warned.xml").string();
    const std::string Broken = (Dir.Path() / "broken.xml").string();

    const struct {
        std::vector<std::string> Args;
        int Status;
    } Cases[] = {
        {{Good}, 0},
        {{Warned}, 0},
        {{"--warnings-as-errors", Warned}, 1},
        {{Good, Broken}, 1},
        {{(Dir.Path() / "missing.xml").string()}, 1},
        {{"--", Good}, 0},
        {{"--color=sometimes", Good}, 2},
        {{"--frobnicate"}, 2},
        {{""}, 2}, // an empty FILE names nothing
        {{"--color=auto", "--color=never", Good}, 0},
        {{"--disable=unknown-field,duplicate-name", Good}, 0},
        {{"--disable=syntax", Good}, 2},   // errors cannot be silenced
        {{"--disable=dupe", Good}, 2},     // names no warning
        {{"--fix", "--diff", Good}, 2},    // --diff shows what --fix does
        {{"--stdin-filename=", Good}, 2},
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--list-diagnostics"}, 0},
    };
    for (const auto& Case : Cases) {
        const TCommandRun Run = RunCommand(Case.Args);
        EXPECT_EQ(Run.Status, Case.Status) << Case.Args.back() << "\n" << Run.Out << Run.Err;
        // Only a usage mistake writes to the error stream; a failed check, even of a missing file,
        // is reported on the output stream.
        EXPECT_EQ(Run.Err.empty(), Case.Status != 2) << Run.Err;
    }

    // Both files are reported, each with its summary.
    const TCommandRun Two = RunCommand({Good, Broken});
    EXPECT_NE(Two.Out.find(Good + ": 1 skill, no errors"), std::string::npos) << Two.Out;
    // broken.xml holds only "<skills>\n", so the error is placed at the unclosed start tag, 1:1.
    EXPECT_NE(Two.Out.find(Broken + ":1:1: error: No ending tag for skills."), std::string::npos) << Two.Out;

    // With no FILE, skills.xml in the current directory.
    TCommandRun Default;
    {
        // The command is run with no FILE while InDir exists, and its result is kept in Default,
        // which is declared outside the block.
        const TWorkingDir InDir(Dir);
        Default = RunCommand({});
    }
    EXPECT_EQ(Default.Status, 0);
    // rfind with a start position of 0 can match only at position 0, so this checks that the
    // output begins with the summary for skills.xml.
    EXPECT_EQ(Default.Out.rfind("skills.xml: 1 skill", 0), 0u) << Default.Out;

    // Colour: on a terminal unless NO_COLOR says otherwise, or when asked for.
    const auto Coloured = [&](std::vector<std::string> Args, TSkillcheckSetting Setting) {
        Args.push_back(Warned);
        return RunCommand(Args, Setting).Out.find('\x1b') != std::string::npos;
    };
    EXPECT_FALSE(Coloured({}, {false, false}));
    EXPECT_TRUE(Coloured({}, {true, false}));
    EXPECT_FALSE(Coloured({}, {true, true}));
    EXPECT_TRUE(Coloured({"--color=always"}, {false, true}));
    EXPECT_FALSE(Coloured({"--colour=never"}, {true, false}));
}

} // namespace mkskills

namespace mkskills {

// --diff shows what --fix does and writes nothing; --fix replaces the file
// whole (through a link, with its permissions, nothing left beside it) and
// reports what no fix can mend.
TEST(Skillcheck, FixAndDiffFiles)
{
    // Three mistakes: a misspelt "usable" and a bare "&" each have a fix, but useable="yes" has
    // none, so the command fails after fixing.
    const std::string Broken = "<skills>\n"
                               "  <skill name=\"Basket Weaving\" usable=\"0\"/>\n"
                               "  <skill name=\"Cloud Reading\" useable=\"1\"/>\n"
                               "  <skill name=\"Tea & Biscuits\" useable=\"yes\"/>\n"
                               "</skills>\n";
    const std::string Fixed = "<skills>\n"
                              "  <skill name=\"Basket Weaving\" useable=\"0\"/>\n"
                              "  <skill name=\"Cloud Reading\" useable=\"1\"/>\n"
                              "  <skill name=\"Tea &amp; Biscuits\" useable=\"yes\"/>\n"
                              "</skills>\n";
    TScratchDir Dir;
    Dir.Write("skills.xml", Broken);
    const TWorkingDir InDir(Dir);

    // --diff prints a unified diff of the two changed lines with their context and must leave the
    // file's bytes as they were.
    const TCommandRun Diff = RunCommand({"--diff", "skills.xml"});
    EXPECT_EQ(Diff.Out, "--- a/skills.xml\n+++ b/skills.xml\n@@ -1,5 +1,5 @@\n <skills>\n"
                        "-  <skill name=\"Basket Weaving\" usable=\"0\"/>\n"
                        "+  <skill name=\"Basket Weaving\" useable=\"0\"/>\n"
                        "   <skill name=\"Cloud Reading\" useable=\"1\"/>\n"
                        "-  <skill name=\"Tea & Biscuits\" useable=\"yes\"/>\n"
                        "+  <skill name=\"Tea &amp; Biscuits\" useable=\"yes\"/>\n"
                        " </skills>\n");
    EXPECT_EQ(Diff.Status, CheckFailed); // the useable value stays for the user to mend
    EXPECT_EQ(Dir.Read("skills.xml"), Broken);

    std::string FixedFile = "skills.xml";
#ifndef _WIN32
    // An unusual set of permissions and a link to the file let the test check that --fix keeps the
    // permissions and writes through the link rather than replacing it.
    std::filesystem::permissions("skills.xml", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                   std::filesystem::perms::group_read);
    std::filesystem::create_symlink("skills.xml", "link.xml");
    FixedFile = "link.xml";
#endif
    const TCommandRun Fix = RunCommand({"--fix", FixedFile});
    EXPECT_EQ(Fix.Status, CheckFailed);
    EXPECT_TRUE(Fix.Out.starts_with(FixedFile + ": note: --fix applied 2 fixes\n" + FixedFile +
                                    ":4:45: error: Node \"useable\" does not contain a valid integer."))
        << Fix.Out;
    EXPECT_EQ(Dir.Read("skills.xml"), Fixed);
    // Counts what is in the directory after --fix: the file and its link on POSIX, the file alone
    // on Windows, so no temporary or backup file may remain.
    std::size_t Entries = 0;
    for ([[maybe_unused]] const auto& Entry : std::filesystem::directory_iterator(Dir.Path()))
        ++Entries;
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::is_symlink("link.xml"));
    EXPECT_EQ(std::filesystem::status("skills.xml").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
    EXPECT_EQ(Entries, 2u);
#else
    EXPECT_EQ(Entries, 1u);
#endif
    // Nothing left to fix: the file is not written again.
    const auto Written = std::filesystem::last_write_time("skills.xml");
    EXPECT_EQ(RunCommand({"--fix", "skills.xml"}).Out.find("--fix applied"), std::string::npos);
    EXPECT_EQ(std::filesystem::last_write_time("skills.xml"), Written);
}

} // namespace mkskills

namespace mkskills {

// --format=github: one workflow command per diagnostic at its line and
// column, its notes in its message, and what would end the command escaped.
TEST(Skillcheck, GithubAnnotations)
{
    // The comma and colon in this file name, and the "%" in the skill names, must be escaped in
    // the annotations as %2C, %3A and %25.
    TScratchDir Dir;
    Dir.Write("a,b:c.xml", Head + " <skill name=\"100%\" usable=\"1\"/>\n <skill name=\"100%\"/>\n" + Tail);
    Dir.Write("bad.xml", Head + " <skill name=\"Fish & Chips\"/>\n" + Tail);
    const TWorkingDir InDir(Dir);
    // Expects one annotation per diagnostic, its note folded into the message as "Note
    // (LINE:COLUMN): ...", and each file's summary on a plain line beginning "skillcheck: ". Two
    // names "100%" of 5 data bytes each give skills.mul 10 bytes.
    const TCommandRun Run = RunCommand({"--format=github", "a,b:c.xml", "bad.xml"});
    EXPECT_EQ(Run.Status, CheckFailed);
    EXPECT_EQ(Run.Out,
              "::warning file=a%2Cb%3Ac.xml,line=2,col=21,title=unknown-field::unknown attribute \"usable\" is not "
              "read: did you mean \"useable\"?\n"
              "::warning file=a%2Cb%3Ac.xml,line=3,col=2,title=duplicate-name::skill 1 (\"100%25\") has the name of "
              "skill 0 (\"100%25\"). Note (2:2): the name is first given here.\n"
              "skillcheck: a,b:c.xml: 2 skills, no errors, 2 warnings: mkskills would write 2 records (skills.idx 24 bytes, "
              "skills.mul 10 bytes)\n"
              "::error file=bad.xml,line=2,col=20,title=syntax::Unexpected end of data. Note (3:10): mkskills stops "
              "reading here. Note: this \"&\" begins a reference that is never ended with \";\": write \"&amp;\" for "
              "a \"&\" in text.\n"
              "skillcheck: bad.xml: 1 error, no warnings: mkskills would stop before creating skills.idx and skills.mul\n");
    // With --warnings-as-errors the warnings are errors, as the exit status says.
    EXPECT_EQ(RunCommand({"--format=github", "-Werror", "a,b:c.xml"}).Out.substr(0, 8), "::error ");
}

} // namespace mkskills

namespace mkskills {

// A report keeps no place of a text it no longer reports: --fix says that the
// file cannot be written before the text it then checks is there.
TEST(Skillcheck, ReportAfterAFileLevelDiagnostic)
{
    // A file-level diagnostic with offset -1 is added before any text is checked. The diagnostic
    // found afterwards must still be shown with its own line and caret, taken from the text
    // checked later.
    std::ostringstream Out;
    TTextReport Report(Out, false);
    TFileCheck Check;
    Check.FileName = "f.xml";
    Report.Start(Check);
    Report.Add(Check, {TKind::CannotWrite, -1, {TMessageId::CannotWrite, {"f.xml"}}, {}, {}, 0});
    // "<skills>" takes 8 bytes and the run of spaces 100, so "usable" starts at column 125; the
    // line is shown from within the spaces, which puts the caret 83 columns after the gutter.
    const std::string Text = "<skills>" + std::string(100, ' ') + "<skill name=\"a\" usable=\"1\"/></skills>\n";
    CheckSkillsText(Check, Text, Report);
    Report.Done(Check);
    EXPECT_NE(Out.str().find("f.xml:1:125: warning: unknown attribute"), std::string::npos) << Out.str();
    EXPECT_NE(Out.str().find("    <skill name=\"a\" usable=\"1\"/></skills>\n      | " + std::string(83, ' ') + "^\n"),
              std::string::npos)
        << Out.str();
}

} // namespace mkskills

namespace mkskills {

// The bundled example with mistakes put in that each have a fix-it: --fix
// gives the example back byte for byte, and --diff shows just those lines.
TEST(Skillcheck, FixGivesTheExampleBack)
{
    // The example is read from the source tree. When it cannot be loaded the test is skipped, not
    // failed.
    std::string Example;
    try {
        Example = LoadFile(EXAMPLES_DIR "/skills.xml");
    } catch (const TLoadError&) {
        GTEST_SKIP() << "the source tree's example is not reachable from here (an emulated system)";
    }
    std::string Broken = Example;
    // Replaces the first occurrence of From in the copy. A failed ASSERT here ends only the
    // lambda, but the failure is still recorded against the test.
    const auto Break = [&](std::string_view From, std::string_view To) {
        const std::size_t At = Broken.find(From);
        ASSERT_NE(At, std::string::npos) << From;
        Broken.replace(At, From.size(), To);
    };
    // Four mistakes, each with a fix: a misspelt attribute, a bare "&", a misspelt end tag and,
    // below, a UTF-8 byte-order mark.
    Break("\"Cloud Reading\" useable=", "\"Cloud Reading\" usable=");
    Break("Tea &amp; Biscuit", "Tea & Biscuit");
    Break("Pairing</name>", "Pairing</nmae>");
    Broken.insert(0, "\xEF\xBB\xBF");
    TScratchDir Dir;
    Dir.Write("skills.xml", Broken);
    const TWorkingDir InDir(Dir);

    const TCommandRun Diff = RunCommand({"--diff"});
    std::size_t Changed = 0;
    // Counts lines that start with "-" after a line feed. The "--- a/" header begins the output
    // with no line feed before it and so is not counted.
    for (std::size_t At = Diff.Out.find("\n-"); At != std::string::npos; At = Diff.Out.find("\n-", At + 1))
        ++Changed;
    EXPECT_EQ(Changed, 3u) << Diff.Out; // the lines put wrong, one with two mistakes
    // Even though the mark is a syntax error in the file as written, the status is a pass: with
    // --diff the verdict is given on the fixed text.
    EXPECT_EQ(Diff.Status, CheckPassed);

    const TCommandRun Fix = RunCommand({"--fix"});
    EXPECT_EQ(Fix.Status, CheckPassed) << Fix.Out;
    // After --fix the file must equal the example byte for byte, so each fix changes only the
    // bytes of its own mistake.
    EXPECT_EQ(Dir.Read("skills.xml"), Example);
}

} // namespace mkskills
