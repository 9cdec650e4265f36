// The edges of the compact tree: texts that are views into the input or copies
// in the document's blocks, element text joined across child elements, and
// documents that own their memory.
#include "XMLReader/XMLDocumentStore.h"
#include "XMLReader/XMLReader.h"
#include "tests/support/DocumentCases.h"

#include <gtest/gtest.h>

#include <string>

namespace mkskills {

using namespace std::string_literals;

namespace {

// Whether Text's bytes stand inside Input.
bool PointsInto(const TXMLText& Text, std::string_view Input)
{
    return !Text.empty() && Text.data() >= Input.data() && Text.data() + Text.size() <= Input.data() + Input.size();
}

} // namespace

TEST(XMLText, JoinedAndTrimmedValues)
{
    CheckDocuments({
        // Element text over several runs around child elements, trimmed as a whole.
        {"<a> x <b/> y </a>", "a=\"x  y\"{b}"},
        {"<a>\n  <b/>\n  <c/>\n</a>", "a{b c}"},
        {"<a>\n <b/>x<c/> </a>", "a=\"x\"{b c}"},
        {"<a>x<b/>\n</a>", "a=\"x\"{b}"},
        {"<a> <b>in</b> out<!-- c --> too <?p d?></a>", "a=\"out too\"{b=\"in\" ?p=\"d\"}"},
        // Verbatim runs mixed with references and CDATA sections, in values and text.
        {"<a v='x&amp;y&#65;z'/>\n", "a{@v=\"x&yAz\"}"},
        {"<a>&#32; x&lt;<![CDATA[ <y> ]]>&#9;</a>", "a=\"x< <y>\""},
        {"<a><![CDATA[ ]]>&#10;<b/>&#32;</a>", "a{b}"},
        {"<a>p<![CDATA[q]]>r<b/>s&amp;t</a>", "a=\"pqrs&t\"{b}"},
        // NUL bytes and empty texts.
        {"<a v='&#0;' w=''>&#0;</a>", "a=\"\\0\"{@v=\"\\0\" @w=\"\"}"},
        {"<a v='x\0y'/>\n"s, "a{@v=\"x\\0y\"}"},
        {"<a>x\0y</a>"s, "! No ending tag for a"},
        {"<a><?p?></a>", "a{?p=\"\"}"},
    });
}

TEST(XMLText, VerbatimTextsPointIntoTheInput)
{
    TXMLStringReader Reader("<r a='plain' b='x&amp;y'>\n  <s>text</s>\n  <t>a&lt;b</t> <?p data?></r>");
    const TXMLNodePtr Document = Reader.ParseDocument();
    const TXMLNode& R = Document->GetChild(0);
    EXPECT_TRUE(PointsInto(R.Name, Reader.Text));
    EXPECT_TRUE(PointsInto(R.GetChild(0).Value, Reader.Text));
    EXPECT_FALSE(PointsInto(R.GetChild(1).Value, Reader.Text)); // put together: a copy
    EXPECT_EQ(R.GetChild(1).Value, "x&y");
    EXPECT_TRUE(PointsInto(R.GetChild(2).Value, Reader.Text));
    EXPECT_EQ(R.GetChild(3).Value, "a<b");
    EXPECT_TRUE(PointsInto(R.GetChild(4).Value, Reader.Text));
    EXPECT_TRUE(R.Value.empty()); // white space around child elements only
}

TEST(XMLText, ValueOfTensOfMiB)
{
    const std::string Big(24 << 20, 'v');
    TXMLStringReader Reader("<a v='" + Big + "'>" + Big + "&amp;</a>");
    const TXMLNodePtr Document = Reader.ParseDocument();
    const TXMLNode& A = Document->GetChild(0);
    EXPECT_TRUE(A.GetChild(0).Value == Big);
    ASSERT_EQ(A.Value.size(), Big.size() + 1);
    EXPECT_TRUE(std::string_view(A.Value).starts_with(Big));
    EXPECT_EQ(A.Value[Big.size()], '&');
}

// A node keeps a text of up to MaxInlineSize bytes in its own eight bytes and
// a longer one through a record: in the document's blocks, or of its own for
// a standalone node (the sanitizer run checks that none is lost or freed
// twice as texts replace one another).
TEST(XMLText, NodeTextsOfEveryLength)
{
    const std::size_t Max = TXMLNodeText::MaxInlineSize;
    const std::size_t Lengths[] = {0, 1, Max - 1, Max, Max + 1, 3 * Max, 1 << 20};
    for (const std::size_t Length : Lengths) {
        SCOPED_TRACE(std::to_string(Length) + " bytes");
        const std::string Bytes(Length, 'n');
        const std::string Other(Length + 1, 'o');

        TXMLNode Standalone;
        Standalone.Value = Bytes;
        EXPECT_EQ(Standalone.Value.size(), Length);
        EXPECT_EQ(Standalone.Value.data(), Bytes.data()); // a view, long or short
        EXPECT_TRUE(Standalone.Value == Bytes);
        const TXMLText Kept = Standalone.Value; // stays right when the node's text changes
        Standalone.Value = Other;
        Standalone.Name = Standalone.Value; // one node text from another
        Standalone.Value = Standalone.Value;
        EXPECT_TRUE(Standalone.Name == Other);
        EXPECT_TRUE(Standalone.Value == Other);
        EXPECT_TRUE(Kept == Bytes);
        Standalone.Value = TXMLText();
        EXPECT_TRUE(Standalone.Value.empty());

        // Texts of a parsed document, verbatim and put together, and a text
        // given to one of its nodes afterwards.
        const std::string Text = "<r v='" + Bytes + "'>" + Bytes + "&amp;<?p " + Bytes + "?></r>";
        TXMLStringReader Reader(Text);
        const TXMLNodePtr Document = Reader.ParseDocument();
        TXMLNode& Root = Document->GetChild(0);
        EXPECT_TRUE(Root.GetChild(0).Value == Bytes);
        EXPECT_TRUE(Root.Value == Bytes + "&");
        EXPECT_TRUE(Root.GetChild(1).Value == Bytes);
        Root.Name = Other;
        Root.GetChild(0).Name = Root.Value;
        EXPECT_TRUE(Root.Name == Other);
        EXPECT_TRUE(Root.GetChild(0).Name == Bytes + "&");
    }
}

TEST(XMLText, LongerThanAShortView)
{
    // Only the view is made: its bytes are never read.
    TXMLDocumentStore Store;
    const char* const Somewhere = "x";
    const std::size_t Huge = std::size_t(5) << 30;
    const TXMLText Long = Store.View({Somewhere, Huge});
    EXPECT_EQ(Long.size(), Huge);
    EXPECT_EQ(Long.data(), Somewhere);
    EXPECT_THROW(TXMLText(Somewhere, Huge), std::length_error);
}

TEST(XMLDocument, DocumentsOneAfterAnother)
{
    TXMLStringReader Reader("<a x='1'>t</a>");
    TXMLNodePtr First = Reader.ParseDocument();
    TXMLStringReader Other("<b y='&amp;'/>");
    TXMLNodePtr Second = Other.ParseDocument();
    EXPECT_NE(&TXMLDocumentStore::Of(*First), &TXMLDocumentStore::Of(*Second));
    First.reset(); // the second document stands on its own
    EXPECT_EQ(ChildrenText(*Second), "b{@y=\"&\"}");

    TXMLNodePtr Third;
    {
        TXMLStringReader Gone("<c z='v'>w</c>");
        Third = Gone.ParseDocument();
    } // the reader is gone; the document keeps its text
    EXPECT_EQ(ChildrenText(*Third), "c=\"w\"{@z=\"v\"}");
}

// A parsed element keeps its first attributes right after its own node and
// the rest in its child array: either way they come first, in order, and
// every operation on children sees one list.
TEST(XMLDocument, AttributesBesideTheirElement)
{
    const std::size_t Counts[] = {0, 1, 2, TXMLDocumentStore::MaxInlineAttributes,
                                  TXMLDocumentStore::MaxInlineAttributes + 1, 450};
    for (const std::size_t Count : Counts) {
        for (const bool Content : {true, false}) { // with a child element and text, or empty
            SCOPED_TRACE(std::to_string(Count) + " attributes" + (Content ? ", content" : ""));
            std::string Text = "<r";
            for (std::size_t I = 0; I < Count; ++I)
                Text += " a" + std::to_string(I) + "='" + (I % 7 == 0 ? "&amp;" : "") + std::to_string(I) + "'";
            Text += Content ? "><c/>t</r>" : "/>";
            const std::size_t Children = Count + (Content ? 1 : 0);
            TXMLStringReader Reader(Text);
            const TXMLNodePtr Document = Reader.ParseDocument();
            TXMLNode& Root = Document->GetChild(0);
            ASSERT_EQ(Root.ChildCount(), static_cast<std::int32_t>(Children));
            std::size_t Index = 0;
            for (const TXMLNode* Child : Root.Children) {
                ASSERT_EQ(Child, &Root.GetChild(static_cast<std::int32_t>(Index)));
                if (Index < Count) {
                    const std::string Name = "a" + std::to_string(Index);
                    EXPECT_EQ(Child->NodeType, ntAttribute);
                    EXPECT_EQ(Child->Name, Name);
                    EXPECT_EQ(Child->Value, (Index % 7 == 0 ? "&" : "") + std::to_string(Index));
                    EXPECT_EQ(Root.FindChild(Name), Child);
                    EXPECT_EQ(Child->ChildCount(), 0);
                } else {
                    EXPECT_EQ(Child->Name, "c");
                }
                ++Index;
            }
            EXPECT_EQ(Index, Children);
            EXPECT_EQ(Root.Value, Content ? "t" : "");

            // Taking out an attribute keeps the others and their order; a child
            // added afterwards goes last.
            if (Count == 0)
                continue;
            TXMLNode& Taken = Root.GetChild(0);
            EXPECT_EQ(Root.RemoveChild(&Taken), 0);
            ASSERT_EQ(Root.ChildCount(), static_cast<std::int32_t>(Children - 1));
            if (Count > 1) {
                EXPECT_EQ(Root.GetChild(0).Name, "a1");
            }
            EXPECT_EQ(Root.FindChild("a0"), nullptr);
            TXMLNodePtr Added(new TXMLNode);
            Added->Name = "d";
            EXPECT_EQ(Root.AddChild(std::move(Added)), static_cast<std::int32_t>(Children - 1));
            EXPECT_EQ(Root.GetChild(static_cast<std::int32_t>(Children - 1)).Name, "d");
        }
    }
}

// A child array past 65,535 entries, and values with references, copied into
// the blocks one after another so that some begin or end at a segment's edge.
TEST(XMLDocument, ManyChildrenAndCopiesAcrossSegments)
{
    std::string Text = "<r>";
    for (int I = 0; I < 65536; ++I)
        Text += "<b/>";
    for (int I = 0; I < 3000; ++I)
        Text += "<c v='" + std::string(static_cast<std::size_t>(I % 37), 'x') + "&lt;" + std::to_string(I) + "'/>";
    Text += "</r>";
    TXMLStringReader Reader(Text);
    const TXMLNodePtr Document = Reader.ParseDocument();
    const TXMLNode& Root = Document->GetChild(0);
    ASSERT_EQ(Root.ChildCount(), 65536 + 3000);
    EXPECT_EQ(Root.GetChild(65535).Name, "b");
    EXPECT_EQ(Root.FindChild("b", 65535), &Root.GetChild(65535));
    for (int I = 0; I < 3000; ++I) {
        const TXMLNode& C = Root.GetChild(65536 + I);
        ASSERT_EQ(C.GetChild(0).Value, std::string(static_cast<std::size_t>(I % 37), 'x') + "<" + std::to_string(I))
            << I;
    }
}

} // namespace mkskills

namespace mkskills {

// Texts and child arrays past a segment's eighth are allocated one by one and
// linked; a child array that grows again among others must stay linked right,
// or the document would free the wrong memory when it goes (the sanitizer
// build checks that nothing is lost or freed twice).
TEST(XMLDocument, LargeChildArrayGrowsAmongOtherLargeTexts)
{
    const std::string Long(3000, 'v'); // with its reference, a copy of more than 2 KiB
    std::string Text = "<r><a x='" + Long + "&amp;'/>";
    for (int I = 0; I < 600; ++I) // the array of r becomes large
        Text += "<b/>";
    Text += "<a x='" + Long + "&lt;'/>";
    for (int I = 0; I < 600; ++I) // and grows again, with a large text on either side
        Text += "<b/>";
    Text += "</r>";
    TXMLStringReader Reader(Text);
    const TXMLNodePtr Document = Reader.ParseDocument();
    const TXMLNode& Root = Document->GetChild(0);
    ASSERT_EQ(Root.ChildCount(), 1202);
    EXPECT_EQ(Root.GetChild(0).GetChild(0).Value, Long + "&");
    EXPECT_EQ(Root.GetChild(601).GetChild(0).Value, Long + "<");
    EXPECT_EQ(Root.GetChild(1201).Name, "b");
}

} // namespace mkskills
