// The five lines mkskills prints before anything else, as the tests expect
// them and as the peer builders (bench/peers) print them; the program's own
// are its own. Header only, so that a peer needs no test library.
#pragma once

#include <cstddef>
#include <string>

namespace mkskills {

inline constexpr const char* BannerLines[] = {
    "mkskills " MKSKILLS_VERSION " - skill file builder, (c) 2026 the mkskills authors",
    "Contact: mkskills@example.org",
    "Web: https://mkskills.example.org/",
    "=================================",
    "Creating skill files...",
};
inline constexpr std::size_t BannerLineCount = sizeof BannerLines / sizeof BannerLines[0];

// The banner as the console shows it, each line ended by CR LF.
inline std::string MakeBannerText()
{
    std::string Text;
    for (const char* Line : BannerLines)
        Text += std::string(Line) + "\r\n";
    return Text;
}

inline const std::string BannerText = MakeBannerText();

} // namespace mkskills
