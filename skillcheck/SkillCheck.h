// What mkskills would do with a skills.xml, and where each problem is: the
// reader's refusal and every failing skill as errors, with notes at their
// causes; what mkskills accepts but that is probably not meant, as warnings.
// The file is read with mkskills' own reader and skill rules.
#pragma once

#include "SkillFiles/SkillRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mkskills {

enum class TSeverity { Error, Warning };

// A note without a place of its own: it is said at its diagnostic's place.
inline constexpr std::int64_t NoPlace = -1;

// A place in the checked text and what to say there.
struct TDiagnosticNote {
    std::int64_t Offset = NoPlace; // 0-based byte offset
    std::string Text;
};

struct TDiagnostic {
    TSeverity Severity = TSeverity::Error;
    std::string Name;         // the stable name of its kind: "unknown-field", "syntax"
    std::int64_t Offset = -1; // 0-based byte offset; -1 for the file as a whole
    std::string Message;      // errors: mkskills' own message, with its full stop
    std::vector<TDiagnosticNote> Notes;
};

// One kind of diagnostic, for help texts and machine-readable reports.
struct TDiagnosticKind {
    std::string_view Name;
    TSeverity Severity;
    std::string_view Summary;
};
// Every kind skillcheck reports, errors first.
const std::vector<TDiagnosticKind>& DiagnosticKinds();

// What mkskills would write: every record on a complete run, the records
// before the failing skill otherwise (none when the reader refuses the text).
struct TWouldWrite {
    bool Completes = false; // mkskills would end with exit status 0
    bool CreatesFiles = false;
    std::int64_t Records = 0;
    std::int64_t IndexBytes = 0;
    std::int64_t DataBytes = 0;
};

struct TFileCheck {
    std::string FileName;
    std::string Text; // the bytes checked (empty when the file could not be read)
    std::vector<TDiagnostic> Diagnostics; // in the order of the text, the reader's error first
    std::int64_t Skills = 0;
    TWouldWrite Outcome;

    std::size_t Count(TSeverity Severity) const;
};

// Checks Text as mkskills would read it from a file called FileName.
TFileCheck CheckSkillsText(std::string FileName, std::string Text, std::int64_t MaxDataSize = MaxSkillDataSize);

// Loads FileName and checks it; a file that cannot be read gives mkskills'
// message with the system's reason.
TFileCheck CheckSkillsFile(const std::string& FileName);

} // namespace mkskills
