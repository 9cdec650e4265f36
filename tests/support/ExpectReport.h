// The check of a run's console that ends in an error report, for the tests
// (GoogleTest; the fuzz targets' checks are in InputChecks).
#pragma once

#include "tests/support/Skills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace mkskills {

// Output is Head followed by the error report of the given kind, address and
// message (as ReportAsShown takes them: Message without its full stop).
inline void ExpectReport(const std::string& Output, const std::string& Head, const std::string& Kind,
                         const std::string& Address, const std::string& Message,
                         const std::string& Module = "mkskills")
{
    // Outputs may run to megabytes: show only where they part.
    const auto Parted = std::mismatch(Head.begin(), Head.end(), Output.begin(), Output.end());
    const auto At = static_cast<std::size_t>(Parted.first - Head.begin());
    ASSERT_EQ(At, Head.size()) << "output differs at byte " << At << ": expected \""
                               << Head.substr(At, 80) << "\", got \"" << Output.substr(At, 160) << '"';
    EXPECT_EQ(Output.substr(Head.size()), ReportAsShown(Kind, Address, Message, Module));
}

} // namespace mkskills
