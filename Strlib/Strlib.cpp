/*
 * Builds byte sets and copies out the left, right or trimmed part of a string.
 */
#include "Strlib/Strlib.h"

namespace mkskills {

TCharSet MakeCharSet(std::string_view Chars)
{
    TCharSet Set;
    for (unsigned char C : Chars)
        Set.set(C);
    return Set;
}

std::string LeftStr(std::string_view S, std::int64_t Count)
{
    if (Count <= 0)
        return {};
    return std::string(S.substr(0, static_cast<std::size_t>(Count)));
}

std::string RightStr(std::string_view S, std::int64_t Count)
{
    if (Count <= 0)
        return {};
    // Checked first so that S.size() - Count cannot wrap: RightStr("skills", 2) gives "ls", and a
    // Count of 9 gives all of it.
    if (static_cast<std::uint64_t>(Count) >= S.size())
        return std::string(S);
    return std::string(S.substr(S.size() - static_cast<std::size_t>(Count)));
}

std::string TrimSet(std::string_view S, const TCharSet& Chars)
{
    return std::string(TrimSetView(S, Chars));
}

} // namespace mkskills
