// A reader over another character source, which implements only the five
// source operations, must read every text exactly as TXMLStringReader does:
// same tree, same error, same final position. TXMLStringReader takes runs and
// literals straight from its text; this compares it with the one-character-at-a-
// time defaults, on the scanning hooks alone and on whole documents.
#include "Strlib/Exception.h"
#include "XMLReader/XMLReader.h"
#include "tests/support/PlainReader.h"

#include <gtest/gtest.h>

#include <random>

namespace mkskills {

namespace {

void ExpectSameDocument(const std::string& Text)
{
    EXPECT_EQ(FastSourceOutcome(Text), PlainSourceOutcome(Text)) << "text: " << Text;
}

// Each text is read once through each source, and the two outcomes must compare equal.
TEST(ReaderSource, DocumentsReadAlikeOnEitherSource)
{
    const char* const Texts[] = {
        "", " ", "<a/>", "<a/", "<a>", "<a>\n", "<a>text", "<a></a>", "<a></a >", "<a></",
        "<a x='1'y=\"2\"/>\n", "<a x='1' x='2'/>\n", "<a x = '1' />\n", "<a x='a<b'/>\n",
        "<a x='&amp;&#65;&#x42;'/>\n", "<a x='1", "<a x='1'", "<a x=1/>\n", "<a b>\n",
        "<a>  x <b/> y </a>", "<a>x]]>y</a>", "<a>x]]</a>", "<a>x < y</a>", "<a>&#32;x</a>",
        "<?xml version='1.0'?><a/>", " <?xml version='1.0'?><a/>", "<?xml", "<?pi data?><a/>",
        "<a><!-- c -->u<?p d?><![CDATA[<x>]]></a>", "<!-- never closed", "<!-- a --->",
        "<a><![CDATA[x]]>", "<a><![CDATA[x", "<a>&amp", "<a>&amp;", "<abc", "<a:b.c-d9\xb7/>\n",
        "<a></A>", "<a></a", "<a>x</a ", "<!DOCTYPE a><a/>", "<a/>garbage", "<?t data",
        "<?t data?>", "<a><?t a?b?></a>\n", "<!---->", "<!-->",
    };
    for (const char* Text : Texts)
        ExpectSameDocument(Text);
    // The length is given so the embedded NUL stays in the text; built from a plain C string, the
    // text would stop at the NUL.
    ExpectSameDocument(std::string("<a>x\0y</a>", 10));
    ExpectSameDocument(std::string("<a x='\0'/>\n", 11));
}

// Random texts over the characters that matter to the grammar.
TEST(ReaderSource, RandomTextsReadAlikeOnEitherSource)
{
    const std::string Alphabet = std::string("<>/!?-[]&;#x'\"= \nab1", 21) + '\0';
    const char* const Pieces[] = {"<a", "</a>", "<!--", "-->", "<?p", "?>", "<![CDATA[", "]]>",
                                  "&amp;", "&#65;", "x='", "/>", "<?xml"};
    // The seed is fixed, so every run builds the same 20000 texts and a failing text shows up
    // again on the next run.
    std::mt19937 Random(42);
    for (int Round = 0; Round < 20000; ++Round) {
        // Odd rounds start inside an open element, so the random tail is read as element content
        // rather than as a prolog.
        std::string Text = Round % 2 ? "<a>" : "";
        const int Length = static_cast<int>(Random() % 24);
        for (int I = 0; I < Length; ++I) {
            // In one step of three, on average, a whole grammar piece is appended rather than a
            // single character, so multi-character constructs such as comments and CDATA turn up
            // often.
            if (Random() % 3 == 0)
                Text += Pieces[Random() % std::size(Pieces)];
            else
                Text += Alphabet[Random() % Alphabet.size()];
        }
        ExpectSameDocument(Text);
        // The test stops at the first text that differs, so the log shows that one text instead of
        // thousands of failures.
        if (HasFailure())
            return;
    }
}

// The hooks alone, from every position of a text and in every step kind.
TEST(ReaderSource, HooksMatchTheirDefaults)
{
    using TStep = TXMLReader::TRunStep;
    // An 8-byte text with a NUL at index 5, so that runs cross a zero byte as well as markup.
    const std::string Text("ab<c>\0d ", 8);
    const TCharSet Sets[] = {~MakeCharSet(">"), MakeCharSet("abc"), ~MakeCharSet(std::string_view("\0<", 2)),
                             ~TCharSet()};
    const char* const Literals[] = {"<", "<c", "<c>", "ab<c>x", "b", " ", " x"};
    // Start goes up to size + 1, so each hook is also tried at the end of the text and after one
    // NextChar past it.
    for (std::size_t Start = 0; Start <= Text.size() + 1; ++Start) {
        for (const TCharSet& Set : Sets) {
            for (const TStep Step : {TStep::Advance, TStep::NextChar, TStep::KeepLast}) {
                // Set[0] tests whether NUL is in the set: of the four sets, only
                // MakeCharSet("abc") and the one excluding "\0<" lack it, so NextChar runs only
                // with those two.
                if (Step == TStep::NextChar && Set[0])
                    continue; // would never end on a used-up text
                TXMLStringReader Fast(Text);
                TPlainReader Plain(Text);
                for (std::size_t I = 0; I < Start; ++I) {
                    Fast.NextChar();
                    Plain.NextChar();
                }
                TXMLTextCollector FastOut, PlainOut;
                // Both collectors start with the same text, so the comparison also covers how each
                // treats output already collected.
                FastOut.Append('x');
                PlainOut.Append('x');
                std::string FastResult, PlainResult;
                // A thrown error becomes its message, so a throw on one side and a result on the
                // other show as unequal strings instead of ending the test.
                try {
                    FastResult = Fast.TakeRun(Set, FastOut, Step) ? "true" : "false";
                } catch (const Exception& Error) {
                    FastResult = Error.Message();
                }
                try {
                    // The qualified call skips any override in TPlainReader and runs TXMLReader's
                    // own one-character default.
                    PlainResult = Plain.TXMLReader::TakeRun(Set, PlainOut, Step) ? "true" : "false";
                } catch (const Exception& Error) {
                    PlainResult = Error.Message();
                }
                EXPECT_EQ(FastResult, PlainResult) << Start;
                EXPECT_EQ(FastOut.View(), PlainOut.View()) << Start;
                // Positions come from a different helper for each reader, since the two keep their
                // place in different ways.
                EXPECT_EQ(Fast.CurrentChar, Plain.CurrentChar) << Start;
                EXPECT_EQ(StringPosition(Fast), PlainPosition(Plain)) << Start;
            }
        }
        for (const char* Literal : Literals) {
            TXMLStringReader Fast(Text);
            TPlainReader Plain(Text);
            for (std::size_t I = 0; I < Start; ++I) {
                Fast.NextChar();
                Plain.NextChar();
            }
            // Some literals run past the text's end or match only a prefix, such as "ab<c>x" from
            // Start 0.
            EXPECT_EQ(Fast.MatchLiteral(Literal), Plain.TXMLReader::MatchLiteral(Literal))
                << Start << " " << Literal;
            EXPECT_EQ(Fast.CurrentChar, Plain.CurrentChar) << Start << " " << Literal;
            EXPECT_EQ(StringPosition(Fast), PlainPosition(Plain)) << Start << " " << Literal;
        }
    }
}

} // namespace

} // namespace mkskills
