#include "Strlib/IntegerText.h"

namespace mkskills {

namespace {

int HexDigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// One or more hex digits, any number of leading zeros, at most eight significant ones.
bool TryHexDigits(std::string_view Digits, std::int32_t& Value)
{
    if (Digits.empty())
        return false;
    std::uint32_t Result = 0;
    int Significant = 0;
    for (char C : Digits) {
        const int Digit = HexDigitValue(C);
        if (Digit < 0)
            return false;
        if (Significant > 0 || Digit != 0)
            ++Significant;
        if (Significant > 8)
            return false;
        Result = (Result << 4) | static_cast<std::uint32_t>(Digit);
    }
    Value = static_cast<std::int32_t>(Result); // the 32 bits read as two's complement
    return true;
}

// An optional sign directly before one or more decimal digits, within 32 bits.
bool TryDecimal(std::string_view Text, std::int32_t& Value)
{
    const bool Negative = !Text.empty() && Text[0] == '-';
    if (!Text.empty() && (Text[0] == '-' || Text[0] == '+'))
        Text.remove_prefix(1);
    if (Text.empty())
        return false;
    const std::uint64_t Limit = Negative ? 2147483648u : 2147483647u;
    std::uint64_t Magnitude = 0;
    for (char C : Text) {
        if (C < '0' || C > '9')
            return false;
        Magnitude = Magnitude * 10 + static_cast<std::uint64_t>(C - '0');
        if (Magnitude > Limit)
            return false;
    }
    Value = Negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(Magnitude))
                     : static_cast<std::int32_t>(Magnitude);
    return true;
}

} // namespace

bool TryTextToInteger(std::string_view Text, std::int32_t& Value)
{
    // Integer texts are short: plain loops cost less here than calls that search.
    std::size_t End = 0;
    while (End < Text.size() && Text[End] != '\0')
        ++End; // the text ends at its first NUL
    std::size_t First = 0;
    while (First < End && Text[First] == ' ')
        ++First;
    if (First == End)
        return false; // empty, or spaces only
    Text = Text.substr(First, End - First);
    if (Text[0] == '$' || Text[0] == 'x' || Text[0] == 'X')
        return TryHexDigits(Text.substr(1), Value);
    if (Text.size() >= 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X'))
        return TryHexDigits(Text.substr(2), Value);
    return TryDecimal(Text, Value);
}

} // namespace mkskills
