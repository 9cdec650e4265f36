#include "XMLReader/XMLReader.h"
#include "tests/support/DocumentCases.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace mkskills {

using namespace std::string_literals;

namespace {

// Where a reader stands: how many characters it has read, CurrentChar and AtEnd,
// as one comparable value.
struct TReaderSpot {
    std::int64_t NextIndex;
    int Char;
    bool AtEnd;
    bool operator==(const TReaderSpot&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TReaderSpot& Spot)
{
    return Out << "{Next " << Spot.NextIndex << ", Char " << Spot.Char << ", AtEnd "
               << Spot.AtEnd << "}";
}

TReaderSpot SpotOf(TXMLStringReader& Reader)
{
    return {Reader.NextIndex(), Reader.CurrentChar, Reader.AtEnd()};
}

// A reader over Text that has read Index characters: the Index-th (from 1) is current.
TXMLStringReader ReaderOn(std::string Text, int Index)
{
    TXMLStringReader Reader(std::move(Text));
    for (int I = 0; I < Index; ++I)
        Reader.NextChar();
    return Reader;
}

} // namespace

TEST(XMLStringReader, StatesFromFreshToUsedUp)
{
    TXMLStringReader Empty("");
    EXPECT_EQ(SpotOf(Empty), (TReaderSpot{0, 0, true}));
    Empty.NextChar();
    EXPECT_EQ(SpotOf(Empty), (TReaderSpot{0, 0, true}));

    // A NUL inside the text is current like any character; AtEnd tells it from the end.
    TXMLStringReader Reader("a\0"s);
    EXPECT_EQ(SpotOf(Reader), (TReaderSpot{0, 0, false}));
    Reader.NextChar();
    EXPECT_EQ(SpotOf(Reader), (TReaderSpot{1, 'a', false}));
    Reader.NextChar();
    EXPECT_EQ(SpotOf(Reader), (TReaderSpot{2, 0, true}));
    Reader.NextChar();
    EXPECT_EQ(SpotOf(Reader), (TReaderSpot{2, 0, true}));
    Reader.NextChar();
    EXPECT_EQ(SpotOf(Reader), (TReaderSpot{2, 0, true}));
}

// Advance never consumes the text's last character: the error leaves it current.
TEST(XMLReader, AdvanceRefusesToConsumeTheLastCharacter)
{
    CheckStops({
        {"", {"! Unexpected end of data", 0, true, 0, 0}},
        {"<a", {"! Unexpected end of data", 'a', true, 2, 1}},
        {"<a>", {"! Unexpected end of data", '>', true, 3, 2}},
        {"<a x='1'", {"! Unexpected end of data", '\'', true, 8, 7}},
        // Only NextChar moves past the last character: an empty-element tag may end the text.
        {"<a/>", {"a", 0, true, 4, -1}},
    });
}

TEST(XMLStringReader, SaveAndRestoreState)
{
    TXMLStringReader Reader("abc");
    Reader.NextChar();
    TXMLReaderState* State = Reader.SaveState();
    Reader.NextChar();
    Reader.NextChar();
    Reader.NextChar();
    Reader.RestoreState(State);
    EXPECT_EQ(SpotOf(Reader), (TReaderSpot{1, 'a', false}));
    Reader.NextChar();
    Reader.RestoreState(State); // a state stays valid after a restore
    EXPECT_EQ(SpotOf(Reader), (TReaderSpot{1, 'a', false}));
    Reader.FreeState(State);

    struct TForeignState : TXMLReaderState {};
    TForeignState Foreign;
    Reader.NextChar();
    EXPECT_NE(ErrorOf([&] { Reader.RestoreState(&Foreign); }), "(no error)");
    EXPECT_EQ(SpotOf(Reader), (TReaderSpot{2, 'b', false}));
}

// Every message is made from its kind in one place; the report shows it as it is.
TEST(XMLReader, ErrorMessagesByKind)
{
    using K = TXMLErrorKind;
    const struct {
        K Kind;
        std::string Name, Other, Message;
    } Cases[] = {
        {K::UnexpectedEnd, "", "", "Unexpected end of data"},
        {K::MissingElement, "", "", "Missing element"},
        {K::NestedTooDeeply, "", "", "Elements nested too deeply"},
        {K::TagNotTerminated, "", "", "Tag not terminated properly"},
        {K::EqualsMissing, "", "", "Equals sign missing in attribute"},
        {K::LessThanInValue, "", "", "Invalid character \"<\" in attribute value"},
        {K::CDATAEndInText, "", "", "Character data cannot contain \"]]>\""},
        {K::EndTagNotClosed, "", "", "End tag missing \">\""},
        {K::DeclarationNotClosed, "", "", "XML declaration not terminated with \"?>\""},
        {K::DocTypeRefused, "", "", "DocTypeDecl parsing not yet implemented"},
        {K::CommentEnd, "", "", "Comments cannot end in \"--->\""},
        {K::PITargetInvalid, "", "", "Processing instruction does not contain valid name"},
        {K::PITargetReserved, "", "", "Processing instruction cannot have the reserved name \"xml\""},
        {K::PINotClosed, "", "", "Unterminated processing instruction"},
        {K::UnknownReference, "", "", "Unrecognized reference"},
        {K::InvalidReaderState, "", "", "Invalid reader state"},
        {K::NoEndingTag, "name", "", "No ending tag for name"},
        {K::AttributeWithoutValue, "useable", "", "Attribute \"useable\" missing value"},
        {K::InvalidReference, std::string("#x\0", 3), "", std::string("Invalid integer in reference &#x\0;", 34)},
        {K::EndTagMismatch, "nmae", "name", "End tag name \"nmae\" does not match start tag name \"name\""},
        {K::NotAnInteger, "useable", "", "Node \"useable\" does not contain a valid integer"},
        {K::IndexOutOfBounds, "-1", "", "List index out of bounds (-1)"},
    };
    static_assert(std::size(Cases) == XMLErrorKinds);
    for (const auto& Case : Cases) {
        const EXMLError Error(Case.Kind, Case.Name, Case.Other);
        EXPECT_EQ(Error.Message(), Case.Message);
        EXPECT_STREQ(Error.KindName(), "Exception");
    }
}

TEST(XMLReader, CharacterSets)
{
    TCharSet Letters;
    for (int C = 'A'; C <= 'Z'; ++C)
        Letters.set(static_cast<std::size_t>(C)).set(static_cast<std::size_t>(C + 32));
    const TCharSet Digits = MakeCharSet("0123456789");

    EXPECT_EQ(WhitespaceChars, MakeCharSet("\t\n\r "));
    EXPECT_EQ(NameStartChars, Letters | MakeCharSet(":_"));
    EXPECT_EQ(NameChars, Letters | Digits | MakeCharSet("-.:_\xB7"));
}

namespace {

struct TMatchCase {
    std::string Text;
    int Start; // how many characters are read at the call (the current one is the last)
    std::string Literal;
    bool Matched;
    TReaderSpot After;
};

} // namespace

// The source's literal comparison, as the grammar asks it for "</", "<!--" and
// the like: a match is reported early once the text's last character has become
// current, and a mismatch gives everything back.
TEST(XMLStringReader, MatchLiteral)
{
    const TMatchCase Cases[] = {
        {"</a>", 1, "</", true, {3, 'a', false}},
        {"<a>", 1, "</", false, {1, '<', false}},   // restored after a mismatch
        {"ab<!-xy", 3, "<!--", false, {3, '<', false}},
        {"<x", 1, "</", true, {2, 'x', true}},      // stops once the last character is current
        {"<!-x", 1, "<!--", true, {4, 'x', true}},
        {"abc", 1, "abd", true, {3, 'c', true}},
        {"abcd", 1, "abd", false, {1, 'a', false}},
        {"<", 1, "<!--", true, {1, 0, true}},        // the last character current at the call
        {"<", 1, "?", false, {1, '<', true}},
        {"ab", 1, "a", true, {2, 'b', true}},
        {"abc", 1, "abc", true, {3, 'c', true}},
        {"abcd", 1, "abc", true, {4, 'd', true}},
        {"a", 2, "a", false, {1, 0, true}},          // used up
        {"a\0"s, 2, "\0"s, true, {2, 0, true}},
    };
    for (const TMatchCase& Case : Cases) {
        SCOPED_TRACE("text: " + EscapedText(Case.Text) + ", start " + std::to_string(Case.Start) +
                     ", literal: " + EscapedText(Case.Literal));
        TXMLStringReader Reader = ReaderOn(Case.Text, Case.Start);
        EXPECT_EQ(Reader.MatchLiteral(Case.Literal), Case.Matched);
        EXPECT_EQ(SpotOf(Reader), Case.After);
    }
}

// White space is the four characters of WhitespaceChars and nothing else.
TEST(XMLReader, WhitespaceBetweenTheParts)
{
    CheckDocuments({
        {" \t\r\n<a \t\r\nx \t\r\n= \t\r\n'1' \t\r\n/> \t\r\n", "a{@x=\"1\"}"},
        {"<a/> \t\r\n", "a"},
        {"<a/>  ", "a"},
    });
    for (const std::string& Other : {"\v"s, "\f"s, "\xA0"s, "\x85"s, "\0"s}) {
        SCOPED_TRACE(EscapedText(Other));
        EXPECT_EQ(ParseOutcome(Other + "<a/>"), "! Missing element");
        EXPECT_EQ(ParseOutcome("<a" + Other + "x='1'/>"), "! Tag not terminated properly");
        // After the root nothing is examined: the reader stops on the first other character.
        EXPECT_EQ(ReadToStop("<a/> " + Other + " "), (TReadStop{"a", static_cast<unsigned char>(Other[0]), false, 6, -1}));
    }
    // Trailing white space is read to the end.
    EXPECT_EQ(ReadToStop("<a/> \t\r\n"), (TReadStop{"a", 0, true, 8, -1}));
}

TEST(XMLReader, Names)
{
    CheckDocuments({
        {"<abc/>", "abc"},
        {"<:a_b.c-d9\xB7/>"s, ":a_b.c-d9\\xB7"},
        {"<_x y='1'/>", "_x{@y=\"1\"}"},
        {"<Ab cd='1'/>", "Ab{@cd=\"1\"}"},
        // A name stops at the first character outside NameChars.
        {"<a\xE9/>", "! Tag not terminated properly"},
        {"<a\0/>"s, "! Tag not terminated properly"},
        {"<a x\xE9='1'/>", "! Equals sign missing in attribute"},
    });

    // No name here: the "<" is given back, and the document has no element.
    for (const std::string& Text : {"1a"s, "-a"s, ".a"s, "\xB7"s "a", " a"s, "\0a"s}) {
        SCOPED_TRACE("text: " + EscapedText(Text));
        EXPECT_EQ(ReadToStop("<" + Text + "/>"), (TReadStop{"! Missing element", '<', false, 1, 0}));
    }

    // A name's characters are consumed with Advance, so it may not run to the end.
    for (const std::string& Text : {"<a"s, "<abc"s, "<x-1"s, "<a x"s, "<a></a"s}) {
        SCOPED_TRACE("text: " + EscapedText(Text));
        const TReadStop Stop = ReadToStop(Text);
        EXPECT_EQ(Stop.Outcome, "! Unexpected end of data");
        EXPECT_EQ(Stop.Char, Text.back());
    }
}

} // namespace mkskills
