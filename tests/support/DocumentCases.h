// The tests' tables of documents and the trees they must give, or where
// reading them stops (GoogleTest; the tree text itself is in XMLTreeText.h).
#pragma once

#include "tests/support/XMLTreeText.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace mkskills {

// One row of a table: an input document and what it must give.
struct TDocumentCase {
    std::string Input;
    std::string Expected; // tree text, or "! " and the message
};

// Runs every row and names the failing ones by their escaped input.
inline void CheckDocuments(std::initializer_list<TDocumentCase> Cases)
{
    for (const TDocumentCase& Case : Cases)
        EXPECT_EQ(ParseOutcome(Case.Input), Case.Expected) << "input: " << EscapedText(Case.Input);
}

// One row of a table of stops: an input document and where reading it ends.
struct TStopCase {
    std::string Input;
    TReadStop Stop;
};

// Runs every row and names the failing ones by the start of their escaped input.
inline void CheckStops(std::initializer_list<TStopCase> Cases)
{
    for (const TStopCase& Case : Cases)
        EXPECT_EQ(ReadToStop(Case.Input), Case.Stop) << "input: " << EscapedText(Case.Input.substr(0, 80));
}

} // namespace mkskills
