// What mkskills would do with a skills.xml, and where each problem is: the
// reader's refusal and every failing skill as errors, with notes at their
// causes; what mkskills accepts but that is probably not meant, as warnings.
// The file is read with mkskills' own reader and skill rules.
#pragma once

#include "SkillFiles/SkillRecords.h"
#include "skillcheck/Messages.h"

#include <cstdint>
#include <memory>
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
    TMessage Message;
};

// A mechanical repair: Length bytes at Offset replaced by Text.
struct TFixIt {
    std::int64_t Offset = 0;
    std::int64_t Length = 0;
    std::string Text;
    bool operator==(const TFixIt&) const = default;
};

// Every kind of diagnostic, in the order of the table that DiagnosticKinds
// gives: errors first. A diagnostic's name and severity come from the table.
enum class TKind : std::uint8_t {
    Syntax,
    UseableNotInteger,
    DataTooLarge,
    CannotRead,
    OutOfMemory,
    CannotWrite,
    UseableRange,
    UnknownField,
    DuplicateField,
    DuplicateName,
    UnnamedSkill,
    WrappedSkills,
    UnreadText,
    WideCharReference,
    NameWhitespace,
    NameControlChar,
    UnclosedComment,
    InstructionAsField,
    NotUtf8,
    ByteReference,
    BadDirective,
};

struct TDiagnostic {
    TKind Kind = TKind::Syntax;
    std::int64_t Offset = -1; // 0-based byte offset; -1 for the file as a whole
    TMessage Message;         // what it says; errors: mkskills' own message
    std::vector<TDiagnosticNote> Notes;
    std::vector<TFixIt> Fixes; // none, or the one repair that does what the notes say
    std::int64_t Length = 0;   // the bytes of the text it is about, from Offset; 0 for a place alone

    TSeverity Severity() const;
    std::string_view Name() const; // the stable name of its kind: "unknown-field", "syntax"
};

// One kind of diagnostic, for help texts and machine-readable reports.
struct TDiagnosticKind {
    std::string_view Name;
    TSeverity Severity;
    std::string_view Summary;
};
// Every kind skillcheck reports, errors first, indexed by TKind.
const std::vector<TDiagnosticKind>& DiagnosticKinds();
const TDiagnosticKind& KindOf(TKind Kind);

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
    std::vector<std::string> Disabled; // warnings not to report (--disable)
    std::string_view Text; // the bytes checked (empty when the file could not be read), held by Source
    std::shared_ptr<const std::string> Source;
    std::vector<TDiagnostic> Diagnostics; // collected (CheckSkillsText): in text order, the reader's error first
    std::int64_t Skills = 0;
    TWouldWrite Outcome;
    std::size_t Errors = 0; // of every diagnostic found, collected or given out
    std::size_t Warnings = 0;

    std::size_t Count(TSeverity Severity) const { return Severity == TSeverity::Error ? Errors : Warnings; }
};

// Where a check's diagnostics go: each in text order, as soon as nothing found
// later can come before it, so that a report need not keep them.
class TDiagnosticSink {
public:
    virtual ~TDiagnosticSink() = default;
    virtual void Add(const TFileCheck& Check, const TDiagnostic& D) = 0;
};

// Checks Text as mkskills would read it from a file called Check.FileName,
// giving each diagnostic to Sink; Check keeps the text and the outcome.
void CheckSkillsText(TFileCheck& Check, std::string Text, TDiagnosticSink& Sink,
                     std::int64_t MaxDataSize = MaxSkillDataSize);

// The same, with the diagnostics collected in the check.
TFileCheck CheckSkillsText(std::string FileName, std::string Text, std::int64_t MaxDataSize = MaxSkillDataSize);

// The FILE that stands for standard input.
inline constexpr std::string_view StandardInputName = "-";

// Loads the file at Path (standard input for "-") into Text; one that cannot
// be read gives Sink mkskills' message, naming Check.FileName, with the
// system's reason, and false.
bool LoadSkillsFile(TFileCheck& Check, TDiagnosticSink& Sink, const std::string& Path, std::string& Text);

// The out-of-memory diagnostic's message and note (the templates of
// TMessageId::OutOfMemory and MemoryRanOut, which the reports write without
// asking for memory): skillcheck's own memory ran out, which says nothing of
// the file or of what mkskills would do.
inline constexpr std::string_view OutOfMemoryMessage = "Out of memory.";
inline constexpr std::string_view OutOfMemoryNote =
    "skillcheck ran out of memory before it finished checking this file; what mkskills would do with it is not known";

} // namespace mkskills
