// Integer text: the one conversion of text to a 32-bit signed integer, for a
// node's value and for the number in a character reference alike.
#pragma once

#include <cstdint>
#include <string_view>

namespace mkskills {

// Leading spaces, then a signed decimal or a "$", "x", "X", "0x", "0X" prefixed
// hexadecimal number, and nothing after it. The text ends at its first NUL.
// Returns false, leaving Value alone, on any other text.
bool TryTextToInteger(std::string_view Text, std::int32_t& Value);

} // namespace mkskills
