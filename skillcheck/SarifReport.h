// skillcheck's report for machines (--format=sarif): every FILE of a run as one
// SARIF 2.1.0 run, for code-scanning services, editors and CI. Each diagnostic
// is a result named by its kind, at its line and column, with its notes as
// related locations; every kind is a rule of the tool.
//
// Columns count UTF-16 code units (columnKind "utf16CodeUnits"), as the
// editors and web views that show such reports count them, and each region
// also gives its bytes (byteOffset, byteLength) as skillcheck counts them. The
// file is taken as UTF-8: a byte that is not is one U+FFFD there, as a viewer
// decoding the file shows it. A message shows such bytes, and control bytes,
// as \xNN, as the text report does: the report is always valid UTF-8.
#pragma once

#include "skillcheck/Report.h"
#include "skillcheck/SkillCheck.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace mkskills {

// The log of one run, written as it goes: its head at once, each result when
// the check finds its diagnostic, the artifacts and the invocation at the end.
// It keeps a file's name and length, not its diagnostics.
class TSarifLog final : public TReport {
public:
    // With WarningsAsErrors the warnings count as errors: their level is "error".
    TSarifLog(std::ostream& Out, bool WarningsAsErrors);
    ~TSarifLog() override;
    TSarifLog(const TSarifLog&) = delete;
    TSarifLog& operator=(const TSarifLog&) = delete;

    void Start(const TFileCheck& Check) override;
    void Fixed(const TFileCheck&, std::size_t) override {} // the log tells what remains
    void Add(const TFileCheck& Check, const TDiagnostic& D) override;
    void Done(const TFileCheck& Check) override;
    void OutOfMemory(std::string_view FileName) noexcept override;
    // The log's end, ending with a line feed; ExitStatus is skillcheck's.
    void Finish(int ExitStatus) override;

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};

// The log of one collected check, as the log writes it.
std::string SarifLogText(const TFileCheck& Check, int ExitStatus, bool WarningsAsErrors = false);

// How a path names its directories: only Windows takes "\" and "C:".
enum class TPathStyle { Posix, Windows };
#ifdef _WIN32
inline constexpr TPathStyle NativePathStyle = TPathStyle::Windows;
#else
inline constexpr TPathStyle NativePathStyle = TPathStyle::Posix;
#endif

// A FILE as the report names it: a relative URI reference for a relative
// path, a file: URI for an absolute one; every byte other than letters, digits,
// "-._~" and the "/" between directories percent-encoded.
std::string FileUri(std::string_view FileName, TPathStyle Style = NativePathStyle);

// Text for a SARIF message: UTF-8, with control bytes and bytes that are not
// UTF-8 as \xNN.
std::string MessageText(std::string_view Text);

} // namespace mkskills
