/*
 * Tests the byte-string helpers and the integer parser. LeftStr and RightStr take a count of bytes
 * from one end, clamp it to the length and give an empty string for zero or negative counts.
 * TrimSet drops bytes of a set only at the two ends. NUL and bytes above 127 are ordinary bytes to
 * all three. A table of texts drives TryTextToInteger, checking which decimal and hexadecimal
 * forms it accepts and the 32-bit value each yields.
 */
#include "Strlib/IntegerText.h"
#include "Strlib/Strlib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace mkskills {

TEST(Strlib, LeftAndRightStr)
{
    EXPECT_EQ(LeftStr("abcdef", 2), "ab");
    EXPECT_EQ(LeftStr("abc", 3), "abc");
    EXPECT_EQ(LeftStr("abc", 99), "abc");
    EXPECT_EQ(LeftStr("abc", 0), "");
    // A negative count gives an empty result rather than counting from the other end.
    EXPECT_EQ(LeftStr("abc", -1), "");
    EXPECT_EQ(RightStr("abcdef", 2), "ef");
    EXPECT_EQ(RightStr("abc", 99), "abc");
    EXPECT_EQ(RightStr("abc", 0), "");
    EXPECT_EQ(RightStr("abc", -5), "");
    // Built with an explicit length of 3 so the NUL stays inside the string; a plain literal would
    // end at it.
    EXPECT_EQ(LeftStr(std::string("a\0b", 3), 2), std::string("a\0", 2));
}

TEST(Strlib, TrimSetStripsBothEndsOnly)
{
    const TCharSet Blanks = MakeCharSet(" \t");
    EXPECT_EQ(TrimSet("  a b\t", Blanks), "a b");
    EXPECT_EQ(TrimSet("a  b", Blanks), "a  b");
    EXPECT_EQ(TrimSet(" \t ", Blanks), "");
    EXPECT_EQ(TrimSet("", Blanks), "");
    // The newline is not in the set, so neither end is trimmed.
    EXPECT_EQ(TrimSet("\nx\n", Blanks), "\nx\n");
}

TEST(Strlib, BytesAreCharacters)
{
    using namespace std::string_literals;
    EXPECT_EQ(RightStr("a\0b"s, 2), "\0b"s);
    // A count far past the length is clamped to the three bytes present.
    EXPECT_EQ(LeftStr("abc", INT64_MAX), "abc");
    EXPECT_EQ(RightStr("abc", INT64_MAX), "abc");
    EXPECT_EQ(RightStr("abc", 3), "abc");
    // NUL and bytes above 127 are set members like any other byte.
    const TCharSet Odd = MakeCharSet("\0\xB7\xFF"s);
    EXPECT_EQ(TrimSet("\0\xFFx\0y\xB7"s, Odd), "x\0y"s);
    EXPECT_EQ(TrimSet("\xB7\xB7"s, Odd), "");
    // 0xFE is not a member, so only exact byte values match.
    EXPECT_EQ(TrimSet("\xFEx\xFE"s, Odd), "\xFEx\xFE"s);
}

namespace {

using namespace std::string_literals;

// One table row: the text, whether it is accepted, and the value expected when it is.
struct TIntegerCase {
    std::string Text;
    bool Valid;
    std::int32_t Expected;
};

const TIntegerCase IntegerCases[] = {
    // Decimal, leading spaces, signs, leading zeros, limits.
    {"42", true, 42},
    {"  42", true, 42},
    {"+7", true, 7},
    {"007", true, 7},
    {"0", true, 0},
    {"-0", true, 0},
    {"-12", true, -12},
    {"0000000000000000000000042", true, 42},
    {"2147483647", true, INT32_MAX},
    {"+2147483647", true, INT32_MAX},
    {"-2147483648", true, INT32_MIN},
    {"-00002147483648", true, INT32_MIN},
    // Hexadecimal: every prefix, either case, leading zeros, eight significant digits.
    {"$ff", true, 255},
    {"x1F", true, 31},
    {"X1f", true, 31},
    {"0x1F", true, 31},
    {"0X10", true, 16},
    {"$aBcD", true, 0xABCD},
    {" $0", true, 0},
    {"$000000001", true, 1},
    {"$00000000000000FFFFFFFF", true, -1},
    {"$7FFFFFFF", true, INT32_MAX},
    {"$80000000", true, INT32_MIN},
    {"$FFFFFFFF", true, -1},
    {"0x12345678", true, 0x12345678},
    // The text ends at its first NUL.
    {"12\0"s "34", true, 12},
    {"7\0 junk"s, true, 7},
    {"$1\0g"s, true, 1},
    {"\0"s "42", false, 0},
    {"  \0"s "1", false, 0},
    {"-\0"s "1", false, 0},
    // Refused.
    {"", false, 0},
    {"   ", false, 0},
    {"-", false, 0},
    {"+", false, 0},
    {"$", false, 0},
    {"x", false, 0},
    {"0x", false, 0},
    {"42 ", false, 0},
    {"\t42", false, 0},
    {"\n42", false, 0},
    {"\r42", false, 0},
    {"- 5", false, 0},
    {"+-1", false, 0},
    {"--1", false, 0},
    {"-$5", false, 0},
    {"+0x5", false, 0},
    {"-0x5", false, 0},
    {"00x5", false, 0},
    {"0x-5", false, 0},
    {"$ 5", false, 0},
    {"$$5", false, 0},
    {"0xx5", false, 0},
    {"1e3", false, 0},
    {"1.0", false, 0},
    {"12abc", false, 0},
    {"1 2", false, 0},
    {"$fg", false, 0},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"99999999999999999999999", false, 0},
    {"$100000000", false, 0},
    {"0x123456789", false, 0},
};

} // namespace

TEST(IntegerText, EveryAcceptedAndRefusedForm)
{
    for (const TIntegerCase& Case : IntegerCases) {
        SCOPED_TRACE("text: " + testing::PrintToString(Case.Text));
        // Preset to 12345 so a refused text can be shown to leave Value unchanged.
        std::int32_t Value = 12345;
        EXPECT_EQ(TryTextToInteger(Case.Text, Value), Case.Valid);
        EXPECT_EQ(Value, Case.Valid ? Case.Expected : 12345); // untouched when refused
    }
}

} // namespace mkskills
