#include "XMLReader/XMLReader.h"
#include "tests/support/DocumentCases.h"

#include <gtest/gtest.h>

#include <string>

namespace mkskills {

using namespace std::string_literals;

TEST(XMLMarkup, DeclarationsCommentsAndInstructionsInTheTree)
{
    CheckDocuments({
        // The declaration: first child of the document, pseudo-attributes in order.
        {"<?xml version=\"1.0\"?><a/>", "#decl{@version=\"1.0\"} a"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a/>",
         "#decl{@version=\"1.0\" @encoding=\"utf-8\"} a"},
        {"<?xml?><a/>", "#decl a"},
        {"<?xml ?><a/>", "#decl a"},
        {"<?xmlversion=\"1.0\"?><a/>", "#decl{@version=\"1.0\"} a"},
        {"<?xml b='2'a=\"1\"  b = '3' ?><a/>", "#decl{@b=\"2\" @a=\"1\" @b=\"3\"} a"},
        {"<?xml v='&lt;&#x41;'?><a/>", "#decl{@v=\"<A\"} a"},
        // A "<?xml" anywhere after the first character is an instruction.
        {" <?xml-stylesheet href=\"a\"?><a/>", "?xml-stylesheet=\"href=\\\"a\\\"\" a"},
        {"<!-- c --><?xml-stylesheet x?><a/>", "?xml-stylesheet=\"x\" a"},
        {"<?p?><?xml-stylesheet x?><a/>", "?p=\"\" ?xml-stylesheet=\"x\" a"},
        {"<a><?xml-stylesheet x?><?XML x?><?xml-foo?><?xmlx?></a>",
         "a{?xml-stylesheet=\"x\" ?XML=\"x\" ?xml-foo=\"\" ?xmlx=\"\"}"},
        // Instruction data: white space after the target skipped, the rest verbatim.
        {"<?pi data?><a/>\n", "?pi=\"data\" a"},
        {"<a><?target data?><?t?><?t   a b  ?><?t/x?><?t a?b?><?t\n&amp;<b>?></a>",
         "a{?target=\"data\" ?t=\"\" ?t=\"a b  \" ?t=\"/x\" ?t=\"a?b\" ?t=\"&amp;<b>\"}"},
        {"<?t ?" "?><a/>", "?t=\"?\" a"},
        {"<?t \0?>"s "<a/>", "?t=\"\\0\" a"},
        {"<?xml version=\"1.0\"?><?p1 x?><a z=\"1\"><?p2?><b/><?p3?></a><?p4?>",
         "#decl{@version=\"1.0\"} ?p1=\"x\" a{@z=\"1\" ?p2=\"\" b ?p3=\"\"} ?p4=\"\""},
        {"<a/><?p x?>", "a ?p=\"x\""}, // "?>" at the very end of the text
        // Comments leave nothing, wherever they stand.
        {"<!----><a/>", "a"},
        {"<!-- a -- b --><a/>", "a"},
        {"<!--- x --><a/>", "a"},
        {"<!--<a/>--><b/>", "b"},
        {"<?xml version='1'?><!-- c --><a/><!-- d -->", "#decl{@version=\"1\"} a"},
        {"<a>t<!-- c -->u</a>", "a=\"tu\""},
        {"<a>t <!-- c --> <b/><!----> u</a>", "a=\"t   u\"{b}"},
        {"<a/><!-- runs to the end", "a"},
        {"<a/><!--", "a"},
        {"<a/><!-- x --", "a"},
        {"<a/><?", "a"}, // "<!--" matches early: a comment of one "?"
        // The document type is looked for in one place only.
        {"<a/><!DOCTYPE a>", "a"},
        {"<a/><?p?><!DOCTYPE a>", "a ?p=\"\""},
    });
}

TEST(XMLMarkup, Errors)
{
    CheckDocuments({
        // "<?xml" matches early at the end of a text of just "<".
        {"<", "! XML declaration not terminated with \"?>\""},
        {"<?xml-stylesheet href=\"a\"?><a/>", "! XML declaration not terminated with \"?>\""},
        {"<?xml version=\"1.0\" ?x><a/>", "! XML declaration not terminated with \"?>\""},
        {"<?xml version=\"1.0\"><a/>", "! XML declaration not terminated with \"?>\""},
        {"<?xml?", "! Missing element"}, // "?>" matches early too
        {"<?xmlns?><a/>", "! Equals sign missing in attribute"},
        {"<?xml v=1?><a/>", "! Attribute \"v\" missing value"},
        {"<?xml v='a<b'?><a/>", "! Invalid character \"<\" in attribute value"},
        {"<?xml v='&bad;'?><a/>", "! Unrecognized reference"},
        {"<?xml v='1'", "! Unexpected end of data"},
        // The declaration only at the first character of the text.
        {" <?xml version=\"1.0\"?><a/>", "! Processing instruction cannot have the reserved name \"xml\""},
        {"\n<?xml version=\"1.0\"?><a/>", "! Processing instruction cannot have the reserved name \"xml\""},
        {"<!-- c --><?xml version=\"1.0\"?><a/>",
         "! Processing instruction cannot have the reserved name \"xml\""},
        {"<?xml?><?xml?><a/>", "! Processing instruction cannot have the reserved name \"xml\""},
        {"<a><?xml x?></a>", "! Processing instruction cannot have the reserved name \"xml\""},
        {"<a/><?xml?>", "! Processing instruction cannot have the reserved name \"xml\""},
        // Document type.
        {"<!DOCTYPE skills><a/>", "! DocTypeDecl parsing not yet implemented"},
        {"<?xml version=\"1.0\"?><!DOCTYPE skills><a/>", "! DocTypeDecl parsing not yet implemented"},
        {"<!-- c --> <?p?>\n<!DOCTYPE skills><a/>", "! DocTypeDecl parsing not yet implemented"},
        {"<!DOC", "! DocTypeDecl parsing not yet implemented"}, // matches early at the end
        {"<!doctype a><a/>", "! Missing element"},
        {"<?p?><a><!DOCTYPE a></a>", "! No ending tag for a"},
        // Comments.
        {"<!-- a ---><a/>", "! Comments cannot end in \"--->\""},
        {"<!-----><a/>", "! Comments cannot end in \"--->\""},
        {"<a><!-- a ---></a>", "! Comments cannot end in \"--->\""},
        {"<a/><!-- a --->", "! Comments cannot end in \"--->\""},
        {"<!---><a/>-->", "! Missing element"}, // "<!--->" does not close the comment
        {"<!-- x", "! Missing element"},
        {"<a><!-- x</a>", "! No ending tag for a"},
        // Processing instructions.
        {"<? t?><a/>", "! Processing instruction does not contain valid name"},
        {"<?1t?><a/>", "! Processing instruction does not contain valid name"},
        {"<a><?" "?></a>", "! Processing instruction does not contain valid name"},
        {"<?t data", "! Unterminated processing instruction"},
        {"<a/><?t data?", "! Unterminated processing instruction"},
        {"<a/><?t ?", "! Unterminated processing instruction"},
        {"<a><?t data</a>", "! Unterminated processing instruction"},
        {"<?t", "! Unexpected end of data"},
        {"<a/><?target", "! Unexpected end of data"},
    });
}

namespace {

struct TScanCase {
    std::string Text; // read after a root element "<a/>"
    std::string Tree;
    int After;  // the current character afterwards
    bool AtEnd; // whether it is the text's last character (or the text is used up)
};

} // namespace

// Where a comment or instruction leaves the reader decides what the caller sees next.
TEST(XMLMarkup, TerminatorScanEndsOnTheRightCharacter)
{
    const TScanCase Cases[] = {
        {"<!-- x -->y", "a", 'y', true},
        {"<!-- x -->yz", "a", 'y', false},
        {"<!-- x -->", "a", '>', true}, // a terminator at the last character stays current
        {"<!-- x", "a", 'x', true},     // so does the last character of an unclosed comment
        {"<!---->", "a", '>', true},
        {"<!--", "a", '-', true},
        {"<!-", "a", '-', true},
        {"<!", "a", '!', true},
        {"<?t d?>y", "a ?t=\"d\"", 'y', true},
        {"<?t d?>", "a ?t=\"d\"", '>', true},
        {"<?t?>", "a ?t=\"\"", '>', true},
        {"<?t  ?>", "a ?t=\"\"", '>', true},
    };
    for (const TScanCase& Case : Cases) {
        const TReadStop Stop = ReadToStop("<a/>" + Case.Text);
        EXPECT_EQ(Stop.Outcome, Case.Tree) << Case.Text;
        EXPECT_EQ(Stop.Char, Case.After) << Case.Text;
        EXPECT_EQ(Stop.AtEnd, Case.AtEnd) << Case.Text;
    }

    // No opening literal: nothing is consumed, and the reader stops on the "<".
    for (const std::string& Text : {"<!-x-->"s, "<a>"s, "<!- -->"s, "<a?>"s})
        EXPECT_EQ(ReadToStop("<a/>" + Text), (TReadStop{"a", '<', false, 5, -1})) << Text;
}

// A failing declaration or instruction refuses the document (the fault sweep's
// program counts that its half-built node is freed).
TEST(XMLMarkup, FailuresRefuseTheDocument)
{
    CheckDocuments({
        {"<?xml a='1' b='2' c", "! Unexpected end of data"},
        {"<?xml a='1' b='2'>", "! XML declaration not terminated with \"?>\""},
        {"<?xml a='1' b='&x;'?>", "! Unrecognized reference"},
        {"<a><?t data</a>", "! Unterminated processing instruction"},
        {"<a><?t", "! Unexpected end of data"},
        {"<a><?xml ?></a>", "! Processing instruction cannot have the reserved name \"xml\""},
        {"<a><?1?></a>", "! Processing instruction does not contain valid name"},
    });
}

} // namespace mkskills
