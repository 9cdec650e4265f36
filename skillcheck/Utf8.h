// The file's bytes taken as UTF-8, as viewers decode them: one character, or
// one maximal run of bytes that begins as one but is not (which a viewer shows
// as one U+FFFD). The text report and the SARIF log both count by it, so that
// the caret and the SARIF column show the same character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mkskills {

struct TUtf8Char {
    std::size_t Bytes = 0;
    char32_t Point = 0xFFFD;
    bool Valid = false;
    std::int64_t Units() const { return Valid && Point >= 0x10000 ? 2 : 1; } // in UTF-16
};

// The character that begins at At (At < Text.size()).
TUtf8Char NextUtf8Char(std::string_view Text, std::size_t At);

inline bool IsUtf8Continuation(char C)
{
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

void AppendUtf8(std::string& Out, char32_t Point);

// Text as a viewer shows it: valid UTF-8 throughout, each run that is not
// UTF-8 one U+FFFD.
std::string DecodedUtf8(std::string_view Text);

// UTF-16 text (without its byte-order mark) as UTF-8; a code unit that pairs
// with none, and an odd last byte, as U+FFFD.
std::string Utf16ToUtf8(std::string_view Bytes, bool BigEndian);

} // namespace mkskills
