// Hexadecimal digits, as the error report, the listings and skillcheck's
// reports write bytes and numbers.
#pragma once

namespace mkskills {

// The digit of Value's low four bits: "0"-"9", then "A"-"F", or "a"-"f" where
// a format is written in lower case (JSON's \u escapes as the SARIF log has them).
constexpr char HexDigit(unsigned Value, bool Lower = false)
{
    return (Lower ? "0123456789abcdef" : "0123456789ABCDEF")[Value & 0xF];
}

// A byte that is not shown as itself: the four characters "\xNN" at Text.
inline void WriteHexEscape(unsigned char Byte, char* Text)
{
    Text[0] = '\\';
    Text[1] = 'x';
    Text[2] = HexDigit(Byte >> 4);
    Text[3] = HexDigit(Byte);
}

} // namespace mkskills
