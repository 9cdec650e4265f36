#include "XMLReader/XMLReader.h"
#include "tests/support/DocumentCases.h"

#include <gtest/gtest.h>

#include <string>

namespace mkskills {

using namespace std::string_literals;

TEST(XMLGrammar, DocumentsAndTheirTrees)
{
    CheckDocuments({
        {"<a/>", "a"},
        {"<a/>\n", "a"},
        {"<a></a>", "a"},
        {"<a></a >", "a"},
        {"<a></a\r\n\t>", "a"},
        {"<a></a>\n\n", "a"},
        {"  <a></a>  ", "a"},
        // Whatever follows the root element and its Misc items is not examined.
        {"<a></a>garbage", "a"},
        {"<a></a><b></b>", "a"},
        {"<a/>\0<b/>"s, "a"},
        // Attributes: written order, repeats kept, optional blanks, quotes inside values.
        {"<a x='1'y='2'/>\n", "a{@x=\"1\" @y=\"2\"}"},
        {"<a x='1' x='2'/>\n", "a{@x=\"1\" @x=\"2\"}"},
        {"<a\tx\r\n=\t'1'\n/>\n", "a{@x=\"1\"}"},
        {"<a x = '1' />\n", "a{@x=\"1\"}"},
        {"<a x=''/>", "a{@x=\"\"}"},
        {"<a x='say \"hi\">' y=\"it's\r\n>\"/>", "a{@x=\"say \\\"hi\\\">\" @y=\"it's\\r\\n>\"}"},
        {"<a x=' 1 '>t</a>", "a=\"t\"{@x=\" 1 \"}"},
        {"<a x='1\0 2'/>"s, "a{@x=\"1\\0 2\"}"}, // a NUL inside a value is collected
        {"<a x='\xE9\xFF'/>"s, "a{@x=\"\\xE9\\xFF\"}"},
        // Element text: trimmed at both ends only, joined around child elements.
        {"<a>  x y \n</a>", "a=\"x y\""},
        {"<a>x\n\ty</a>", "a=\"x\\n\\ty\""},
        {"<a>x <b/> y</a>", "a=\"x  y\"{b}"},
        {"<a>x<b>y</b>z</a>", "a=\"xz\"{b=\"y\"}"},
        {"<a>\n <b/>\n <c/>\n</a>", "a{b c}"},
        {"<a> \r\n\t </a>", "a"},
        {"<a>\v\f</a>", "a=\"\\x0B\\x0C\""},
        {"<a>x]]</a>", "a=\"x]]\""},
        {"<a>]>x]</a>", "a=\"]>x]\""},
        {"<a>\xE9\xB7\xFF</a>", "a=\"\\xE9\\xB7\\xFF\""},
        {"<r><a><b/></a><c x='1'><d>t</d></c></r>", "r{a{b} c{@x=\"1\" d=\"t\"}}"},
        // Names: ":" and "_" may start one; ".", "-", digits and byte 183 may follow.
        {"<:a_b.c-d9\xB7/>\n", ":a_b.c-d9\\xB7"},
        {"<_:x y.z-1='v'></_:x>", "_:x{@y.z-1=\"v\"}"},
        {"<A></A>", "A"},
    });
}

TEST(XMLGrammar, DocumentsAndTheirErrors)
{
    CheckDocuments({
        {"", "! Unexpected end of data"},
        {" ", "! Missing element"},
        {"x", "! Missing element"},
        {"\0<a/>"s, "! Missing element"},
        {"</a>", "! Missing element"},
        {"<1a/>\n", "! Missing element"},
        {"<\xE9/>", "! Missing element"},
        // The declaration's "<?xml" matches early when its second character is the last.
        {"<>", "! XML declaration not terminated with \"?>\""},
        {"<?xml version=\"1.0\"><a/>", "! XML declaration not terminated with \"?>\""},
        // Start tags and empty-element tags.
        {"<a", "! Unexpected end of data"},
        {"<a/", "! Unexpected end of data"},
        {"<a/ >\n", "! Tag not terminated properly"},
        {"<a ", "! Tag not terminated properly"},
        {"<a\xE9/>", "! Tag not terminated properly"},
        {"<a x='1'\0/>"s, "! Tag not terminated properly"},
        {"<a\0b/>"s, "! Tag not terminated properly"}, // a NUL ends the name
        {"<a x='1'!>", "! Tag not terminated properly"},
        {"<a>", "! Unexpected end of data"},
        {"<a><b>", "! Unexpected end of data"},
        // Attributes.
        {"<a x='1' y/>\n", "! Equals sign missing in attribute"},
        {"<a b>\n", "! Equals sign missing in attribute"},
        {"<a b\0='1'/>"s, "! Equals sign missing in attribute"},
        {"<a x=1/>\n", "! Attribute \"x\" missing value"},
        {"<a x=/>", "! Attribute \"x\" missing value"},
        {"<a x='a<b'/>\n", "! Invalid character \"<\" in attribute value"},
        {"<a x", "! Unexpected end of data"},
        {"<a x=", "! Unexpected end of data"},
        {"<a x='", "! Unexpected end of data"},
        {"<a x='1", "! Unexpected end of data"},
        {"<a x='1'", "! Unexpected end of data"},
        {"<a x='1\"/>", "! Unexpected end of data"},
        // Content and end tags.
        {"<a>\n", "! No ending tag for a"},
        {"<a>text", "! No ending tag for a"},
        {"<a><b></b>", "! No ending tag for a"},
        {"<a>x < y</a>", "! No ending tag for a"},
        {"<a>x\0y</a>"s, "! No ending tag for a"}, // a NUL ends the character data
        {"<a></ a>", "! No ending tag for a"},
        {"<a></>", "! No ending tag for a"},
        {"<a></1>", "! No ending tag for a"},
        {"<a></A>", "! End tag name \"A\" does not match start tag name \"a\""},
        {"<a><b></a></b>", "! End tag name \"a\" does not match start tag name \"b\""},
        {"<ab></a>", "! End tag name \"a\" does not match start tag name \"ab\""},
        {"<a>x</a b>", "! End tag missing \">\""},
        {"<a>x</a ", "! End tag missing \">\""},
        {"<a>x</a\0>"s, "! End tag missing \">\""},
        {"<a>x</a", "! Unexpected end of data"},
        {"<a></", "! Unexpected end of data"}, // "<![CDATA[" matches early on "</"
        {"<a>x]]>y</a>", "! Character data cannot contain \"]]>\""},
        {"<a><b>]]></b></a>", "! Character data cannot contain \"]]>\""},
        // Each "]" is looked at on its own: only "]]" directly before ">" is refused.
        {"<a>x]]]>y</a>", "! Character data cannot contain \"]]>\""},
        {"<a>]]]]></a>", "! Character data cannot contain \"]]>\""},
        {"<a>]]></a", "! Character data cannot contain \"]]>\""},
        {"<a>x] ]>y]>]</a>", "a=\"x] ]>y]>]\""},
        {"<a>x]]&amp;>y</a>", "a=\"x]]&>y\""},
        {"<a>]]<!-- c -->></a>", "a=\"]]>\""},
        {"<a>x]]", "! No ending tag for a"},
    });
}

TEST(XMLGrammar, RefusedAlternativesAreGivenBack)
{
    // A "<" that no name follows is given back whole, for the end tag or the
    // other productions of the content.
    CheckDocuments({
        {"<r></a>", "! End tag name \"a\" does not match start tag name \"r\""},
        {"<r><!x></r>", "! No ending tag for r"},
        {"<r><1></r>", "! No ending tag for r"},
        {"<r>< a></r>", "! No ending tag for r"},
        {"<r><?p?></r>", "r{?p=\"\"}"},
    });
    for (const std::string& Text : {"</a>"s, "<!x>"s, "<1>"s, "< a>"s})
        EXPECT_EQ(ReadToStop(Text), (TReadStop{"! Missing element", '<', false, 1, 0})) << Text;

    // The character in the place of "=" is consumed whatever it is: the error
    // is placed after it and the white space that follows.
    EXPECT_EQ(ReadToStop("<a x 'v'/>"), (TReadStop{"! Equals sign missing in attribute", 'v', false, 7, 6}));

    // An attribute value is put together from its runs and references.
    CheckDocuments({{"<a x='a&amp;b&#67;d'/>", "a{@x=\"a&bCd\"}"}});
}

namespace {

std::string Nested(int Depth, const std::string& Innermost)
{
    std::string Text;
    for (int I = 0; I < Depth; ++I)
        Text += "<e>";
    Text += Innermost;
    for (int I = 0; I < Depth; ++I)
        Text += "</e>";
    return Text;
}

int DepthOf(const TXMLNode& Node)
{
    int Depth = 0;
    for (const TXMLNode* Child = &Node; Child->ChildCount() > 0; Child = &Child->GetChild(0))
        ++Depth;
    return Depth;
}

} // namespace

TEST(XMLGrammar, NestingIsBoundedAtAThousandLevels)
{
    ASSERT_EQ(MaxElementDepth, 1000);
    for (const std::string& Text : {Nested(1000, "x"), Nested(999, "<e/>")}) {
        TXMLStringReader Deepest(Text);
        EXPECT_EQ(DepthOf(*Deepest.ParseDocument()), 1000);
    }
    EXPECT_EQ(ParseOutcome(Nested(1001, "x")), "! Elements nested too deeply");
    EXPECT_EQ(ParseOutcome(Nested(1000, "<e/>")), "! Elements nested too deeply");
    EXPECT_EQ(ParseOutcome(Nested(1000, "<e")), "! Elements nested too deeply");
    // Far deeper input still ends in the error, not in a stack overflow.
    EXPECT_EQ(ParseOutcome(Nested(200'000, "")), "! Elements nested too deeply");

    // Depth is counted along one path: long sibling chains are no deeper than one.
    const std::string Chain = Nested(MaxElementDepth - 1, "");
    TXMLStringReader Siblings("<r>" + Chain + Chain + "<p/></r>");
    EXPECT_EQ(Siblings.ParseDocument()->GetChild(0).ChildCount(), 3);
}

// Errors deep inside a tree, with elements, attributes and instructions open
// around them: the error is placed, and the reader stops, where it occurred;
// a missing end tag is the innermost open element's.
TEST(XMLGrammar, ErrorsInsideNestedElementsStopWhereTheyOccur)
{
    CheckStops({
        {"<a><b x='1'>text<c/>", {"! No ending tag for b", 0, true, 20, 20}},
        {"<a><b x='1'><c y='2'/>", {"! No ending tag for b", 0, true, 22, 22}},
        {"<?xml v='1'?><?p x?><a x='1'><?q?><b y='2'>t<c/><d z='3'>", {"! Unexpected end of data", '>', true, 57, 56}},
        {"<a x='1'><b y='2'><c/>text<d z='3' w/></b></a>", {"! Equals sign missing in attribute", '>', false, 38, 37}},
        {"<a x='1'><b y='2'><c/><d></e></d></b></a>",
         {"! End tag name \"e\" does not match start tag name \"d\"", '>', false, 29, 25}},
        {"<a><b><c x='1'><?p data", {"! Unterminated processing instruction", 'a', true, 23, 22}},
        {"<a><b x='1'><c>&bad;</c></b></a>", {"! Unrecognized reference", ';', false, 20, 19}},
        {"<a><b x='1'><c><![CDATA[x]]>", {"! Unexpected end of data", '>', true, 28, 27}},
        {"<a><b x='1' y='&#q;'/></a>", {"! Invalid integer in reference &#q;", ';', false, 19, 18}},
        {"<a><b><c/></b><d><!-- x ---></d></a>", {"! Comments cannot end in \"--->\"", '<', false, 29, 24}},
        // The start tag one too deep: its name is read, the error placed after it.
        {"<a x='1'>" + Nested(MaxElementDepth, ""), {"! Elements nested too deeply", '>', false, 3009, 3008}},
    });
}

} // namespace mkskills
