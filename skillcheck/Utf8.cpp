/*
 * Turns bytes into UTF-8 as a viewer would show it. NextUtf8Char reads one character, or one
 * maximal run of bytes that starts one but fails; each such run becomes a single U+FFFD.
 * DecodedUtf8 walks the text with it and copies each valid character's own bytes, while
 * Utf16ToUtf8 joins surrogate pairs; both encode through AppendUtf8.
 */
#include "skillcheck/Utf8.h"

namespace mkskills {

TUtf8Char NextUtf8Char(std::string_view Text, std::size_t At)
{
    const auto Lead = static_cast<unsigned char>(Text[At]);
    if (Lead < 0x80)
        return {1, Lead, true};
    std::size_t Follow = 0;
    unsigned char Low = 0x80, High = 0xBF; // the range of the byte after the lead
    char32_t Point = 0;
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Follow = 1;
        Point = Lead & 0x1Fu;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Follow = 2;
        Point = Lead & 0x0Fu;
        if (Lead == 0xE0)
            Low = 0xA0; // no overlong forms
        else if (Lead == 0xED)
            High = 0x9F; // no surrogates
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Follow = 3;
        Point = Lead & 0x07u;
        if (Lead == 0xF0)
            Low = 0x90;
        else if (Lead == 0xF4)
            High = 0x8F; // nothing above U+10FFFF
    } else {
        // Bytes 80 to C1 and F5 to FF begin no character, so each one is a one-byte invalid run.
        return {1, 0xFFFD, false};
    }
    std::size_t Length = 1;
    for (; Length <= Follow; ++Length) {
        // A sequence cut short by the end of Text is one run of the bytes read so far: E2 82 as
        // the last two bytes gives Bytes 2.
        if (At + Length >= Text.size())
            return {Length, 0xFFFD, false};
        const auto Next = static_cast<unsigned char>(Text[At + Length]);
        if (Next < Low || Next > High)
            return {Length, 0xFFFD, false};
        // Only the byte right after the lead has a narrowed range; every later byte may be any
        // continuation byte.
        Low = 0x80;
        High = 0xBF;
        Point = (Point << 6) | (Next & 0x3Fu);
    }
    // Length is now Follow + 1: E2 82 AC gives Point 2, then 0x82, then 0x20AC, in 3 bytes.
    return {Length, Point, true};
}

void AppendUtf8(std::string& Out, char32_t Point)
{
    if (Point < 0x80) {
        Out += static_cast<char>(Point);
    } else if (Point < 0x800) {
        Out += static_cast<char>(0xC0 | (Point >> 6));
        Out += static_cast<char>(0x80 | (Point & 0x3F));
    } else if (Point < 0x10000) {
        Out += static_cast<char>(0xE0 | (Point >> 12));
        Out += static_cast<char>(0x80 | ((Point >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Point & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Point >> 18));
        Out += static_cast<char>(0x80 | ((Point >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Point >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Point & 0x3F));
    }
}

std::string DecodedUtf8(std::string_view Text)
{
    std::string Out;
    Out.reserve(Text.size());
    for (std::size_t At = 0; At < Text.size();) {
        const TUtf8Char C = NextUtf8Char(Text, At);
        if (C.Valid)
            Out.append(Text.substr(At, C.Bytes));
        else
            AppendUtf8(Out, 0xFFFD);
        At += C.Bytes;
    }
    return Out;
}

std::string Utf16ToUtf8(std::string_view Bytes, bool BigEndian)
{
    std::string Out;
    Out.reserve(Bytes.size() / 2);
    const auto Unit = [&](std::size_t At) {
        const auto First = static_cast<unsigned char>(Bytes[At]);
        const auto Second = static_cast<unsigned char>(Bytes[At + 1]);
        return static_cast<char32_t>(BigEndian ? (First << 8) | Second : (Second << 8) | First);
    };
    std::size_t At = 0;
    for (; At + 1 < Bytes.size(); At += 2) {
        const char32_t U = Unit(At);
        // A high surrogate counts only with a low one after it: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = U+1F600.
        if (U >= 0xD800 && U < 0xDC00 && At + 3 < Bytes.size()) {
            const char32_t Low = Unit(At + 2);
            if (Low >= 0xDC00 && Low < 0xE000) {
                AppendUtf8(Out, 0x10000 + ((U - 0xD800) << 10) + (Low - 0xDC00));
                At += 2;
                continue;
            }
        }
        // A lone surrogate of either half becomes U+FFFD; a high surrogate without a low one after
        // it leaves the next unit to be read on its own.
        AppendUtf8(Out, U >= 0xD800 && U < 0xE000 ? 0xFFFD : U);
    }
    if (At < Bytes.size())
        AppendUtf8(Out, 0xFFFD);
    return Out;
}

} // namespace mkskills
