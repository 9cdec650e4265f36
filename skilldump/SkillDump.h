// Reading, checking and printing a pair of skill files held in memory. Every
// function here is safe on any bytes: the index and the data file may come from
// any tool, or from no tool at all.
#pragma once

#include "SkillFiles/SkillRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace mkskills {

// The bytes of skills.idx and skills.mul.
struct TSkillFiles {
    std::string_view Index;
    std::string_view Data;
};

enum class TFaultKind {
    IncompleteRecord, // skills.idx ends inside a record
    WrongExtra,       // Extra is not "ZEB" and a zero byte
    LengthTooSmall,   // Length below 1: no room for the useable byte
    NegativeOffset,
    Gap,              // Offset after the end of the record before it (or after 0)
    Overlap,          // shares bytes with the record before it, or starts inside it
    OutOfOrder,       // lies wholly before the record before it
    PastDataEnd,      // the record reaches past the end of skills.mul
    DataSize,         // skills.mul's size is not the sum of the Lengths
    DataTooLarge,     // skills.mul is larger than an Offset can reach
};

// A fault and the numbers its message names; FaultText words it.
struct TFault {
    TFaultKind Kind = TFaultKind::IncompleteRecord;
    std::optional<std::uint64_t> Record; // none for the faults of skills.mul as a whole
    TIndexRecord Entry{};                // the record as the index holds it (record faults)
    std::int64_t PreviousStart = 0;      // the record before it (Gap, Overlap, OutOfOrder)
    std::int64_t PreviousEnd = 0;
    std::uint64_t FileSize = 0;          // skills.idx's (IncompleteRecord), else skills.mul's
    std::uint64_t LengthSum = 0;         // what the Lengths add up to (DataSize)
};

// One line: "record 3: ..." or "skills.mul: ...".
std::string FaultText(const TFault& Fault);

// Checks every record and both files' sizes against what mkskills writes, and
// hands each fault to Report, in record order, file-wide faults last. Gives the
// number of faults.
std::uint64_t CheckSkillFiles(const TSkillFiles& Files, const std::function<void(const TFault&)>& Report);

// What a listing or an XML export could not show.
struct TDumpGaps {
    std::uint64_t UnreadableRecords = 0; // index records whose data could not be read
    std::size_t IncompleteBytes = 0;     // bytes of skills.idx after the last whole record
    bool Complete() const { return UnreadableRecords == 0 && IncompleteBytes == 0; }
};

// One line per index record, a header line before them and a summary line after.
TDumpGaps WriteListing(const TSkillFiles& Files, std::ostream& Out);

// A skills.xml from which mkskills writes the same records, in the encoding
// that XmlEncodingOf chooses. A record that cannot be read becomes an empty
// skill after a comment that says so, so that every later skill keeps its index.
TDumpGaps WriteSkillsXml(const TSkillFiles& Files, std::ostream& Out);

// The encoding a skills.xml export declares; mkskills reads the bytes of
// either the same way, so it only tells other readers and editors what the
// bytes mean.
enum class TXmlEncoding {
    Utf8,   // UTF-8 names as their text; the bytes above 127 of other names as references
    Latin1, // every name's bytes as they are (ISO-8859-1: each byte is one character)
};

// Latin1 when some readable name has a byte above 127 and none of those names
// is UTF-8 text (IsXmlUtf8Text), else Utf8 (pure ASCII included).
TXmlEncoding XmlEncodingOf(const TSkillFiles& Files);

// Bytes that are well-formed UTF-8 and hold only characters an XML document
// may hold as text: no U+FFFE or U+FFFF (the control characters below 32 are
// written as references, which give the same byte).
bool IsXmlUtf8Text(std::string_view Bytes);

// The size of the skills.mul that mkskills writes from WriteSkillsXml's output:
// per whole index record its Length when the record can be read, else 1 for
// the empty skill in its place. mkskills refuses more than MaxSkillDataSize.
// Reads no name bytes, only Files.Data's size and each record's useable byte.
std::uint64_t ExportedDataSize(const TSkillFiles& Files);

// Number and the noun in the form that fits it: "1 byte", "3 bytes".
std::string Plural(std::uint64_t Number, const char* Singular, const char* PluralForm);

// Bytes as a listing shows them: printable ASCII as it is, the backslash and the
// double quote as \\ and \", every other byte as \xNN with upper-case digits.
std::string EscapeBytes(std::string_view Bytes);

// Bytes as an attribute value between double quotes in a file of Encoding:
// "&amp;", "&lt;" and "&quot;"; every byte below 32, and 127, as a character
// reference &#N;, which mkskills reads as the byte N. Bytes above 127 stand as
// they are when Encoding carries them: under Utf8 those of a name that is
// IsXmlUtf8Text, under Latin1 160 to 255; the others (control characters in
// Latin-1) are references as well.
std::string XmlAttributeText(std::string_view Bytes, TXmlEncoding Encoding);

// The same texts written to Out a few KiB at a time as they are made, so that a
// name of any size costs no escaped copy of itself. They stop when Out fails.
void WriteEscapedBytes(std::ostream& Out, std::string_view Bytes);
void WriteXmlAttributeText(std::ostream& Out, std::string_view Bytes, TXmlEncoding Encoding);

} // namespace mkskills
