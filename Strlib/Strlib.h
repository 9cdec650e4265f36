// String helpers used by the XML reader. Texts are byte strings: every byte is
// one character, NUL included; counts are in characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mkskills {

// A set of byte values, kept as a table so that a test is one load: the reader
// tests every character of a document against one.
class TCharSet {
public:
    bool operator[](std::size_t C) const { return Has[C]; }
    TCharSet& set(std::size_t C)
    {
        Has[C] = true;
        return *this;
    }
    TCharSet operator~() const
    {
        TCharSet Result;
        for (std::size_t C = 0; C < Has.size(); ++C)
            Result.Has[C] = !Has[C];
        return Result;
    }
    TCharSet operator|(const TCharSet& Other) const
    {
        TCharSet Result;
        for (std::size_t C = 0; C < Has.size(); ++C)
            Result.Has[C] = Has[C] || Other.Has[C];
        return Result;
    }
    bool operator==(const TCharSet&) const = default;

private:
    std::array<bool, 256> Has{};
};

// The set holding exactly the bytes of Chars.
TCharSet MakeCharSet(std::string_view Chars);

inline bool InSet(const TCharSet& Set, unsigned char C) { return Set[C]; }

// The first Count characters of S (all of S when Count >= its length, none when Count <= 0).
std::string LeftStr(std::string_view S, std::int64_t Count);

// The last Count characters of S (all of S when Count >= its length, none when Count <= 0).
std::string RightStr(std::string_view S, std::int64_t Count);

// S without the characters of Chars at its start and at its end.
std::string TrimSet(std::string_view S, const TCharSet& Chars);

// The part of S that TrimSet gives, without a copy. Inline: the reader trims
// every element's text with it.
inline std::string_view TrimSetView(std::string_view S, const TCharSet& Chars)
{
    std::size_t First = 0;
    std::size_t Last = S.size();
    while (First < Last && InSet(Chars, static_cast<unsigned char>(S[First])))
        ++First;
    while (Last > First && InSet(Chars, static_cast<unsigned char>(S[Last - 1])))
        --Last;
    return S.substr(First, Last - First);
}

} // namespace mkskills
