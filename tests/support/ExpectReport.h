// The check of a run's console that ends in an error report, for the tests
// (GoogleTest; the fuzz targets' checks are in InputChecks).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

namespace mkskills {

// Output is Head followed by the error report of the given kind and message
// (Message as printed, its final "." included).
inline void ExpectReport(const std::string& Output, const std::string& Head, const std::string& Kind,
                         const std::string& Message, const std::string& Module = "mkskills")
{
    // Outputs may run to megabytes: show only where they part.
    const auto Parted = std::mismatch(Head.begin(), Head.end(), Output.begin(), Output.end());
    const auto At = static_cast<std::size_t>(Parted.first - Head.begin());
    ASSERT_EQ(At, Head.size()) << "output differs at byte " << At << ": expected \""
                               << Head.substr(At, 80) << "\", got \"" << Output.substr(At, 160) << '"';
    const std::string Report = Output.substr(Head.size());
    const std::regex Format("Exception ([A-Za-z]+) in module " + Module + " at [0-9A-F]{8}\\.\n");
    std::smatch Match;
    ASSERT_TRUE(std::regex_search(Report, Match, Format, std::regex_constants::match_continuous))
        << "report: " << Report.substr(0, 240);
    EXPECT_EQ(Match.str(1), Kind);
    EXPECT_EQ(Report.substr(static_cast<std::size_t>(Match.length(0))), Message + "\r\n");
}

} // namespace mkskills
