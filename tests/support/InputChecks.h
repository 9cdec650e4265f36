// What must hold after the reader or the whole program has taken any input:
// shared by the fuzz targets and the tests, which replay the inputs they found.
// Each check gives an empty text when all holds, else what went wrong.
#pragma once

#include "SkillFiles/SkillRecords.h"
#include "XMLReader/XMLNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mkskills {

// The message the reader refuses Bytes with, or none when it accepts them.
std::optional<std::string> ReaderRefusal(std::string_view Bytes);

// The invariants of a tree the reader gave: no empty child entries, attributes
// before other children, only the kinds each parent may hold, well-formed
// names, and element text trimmed of white space at both ends.
std::string CheckDocumentTree(const TXMLNode& Document);

// The outcome of one run of the program over an input.
struct TRunOutcome {
    int ExitStatus = -1;
    std::string Console;                // everything written to standard output
    std::optional<std::string> Index;   // skills.idx, when it exists
    std::optional<std::string> Data;    // skills.mul, when it exists
    std::int64_t MaxDataSize = 0;       // the run's limit for skill data
    std::string ModuleName = "mkskills";
    std::optional<std::string> Refusal; // the reader's message for the input, if it refuses it
};

// The two files hold the same complete records, back to back, and the console
// shows the banner, one line per record and, after an error, the report; a run
// refused by the reader reports the reader's message and created neither file.
// Report receives the report's message (with its full stop) after a failed run.
std::string CheckRunOutcome(const TRunOutcome& Run, std::string* Report = nullptr);

// Parses Bytes as a document and checks the tree or the error.
std::string CheckReaderInput(std::string_view Bytes);

// skillcheck on Bytes: every place inside the text, notes included; the
// verdict, the counts and the summary agree with each other; the report shows
// one line per diagnostic and note, and renders without fault; the SARIF log is
// valid JSON and UTF-8, with a result per diagnostic at its place.
std::string CheckSkillcheckInput(std::string_view Bytes);

// Runs the whole program in-process in the current directory with Bytes as
// skills.xml and the console on ConsoleFd (a file it empties first), then
// checks the outcome, and that skillcheck agrees: an error exactly when the run
// fails, its first one with the report's message, and the same records. Inputs of odd length run with a small limit on skill
// data, so that inputs of a few bytes reach the refusal of oversized data.
std::string CheckDriverInput(std::string_view Bytes, int ConsoleFd);

} // namespace mkskills
