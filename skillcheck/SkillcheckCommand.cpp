#include "skillcheck/SkillcheckCommand.h"

#include "skillcheck/Report.h"
#include "skillcheck/SarifReport.h"
#include "skillcheck/SkillCheck.h"
#include "SkillFiles/SkillRecords.h"

#include <new>
#include <optional>
#include <stdexcept>

namespace mkskills {

const char* const SkillcheckHelp =
    "Usage: skillcheck [OPTIONS] [FILE...]\n"
    "Checks each FILE (default: skills.xml in the current directory) as mkskills\n"
    "would read it, with mkskills' own reader, and shows where each problem is:\n"
    "errors are what would make mkskills stop, warnings what it accepts but is\n"
    "probably not meant. Each diagnostic is one line, FILE:LINE:COLUMN: error: MESSAGE\n"
    "(COLUMN counts bytes), then the source line and notes; then a summary per file.\n"
    "\n"
    "  --format=FORMAT       text (the default): the report above; sarif: every\n"
    "                        FILE in one SARIF 2.1.0 log, for code scanning and\n"
    "                        editors (its columns count UTF-16 code units), never\n"
    "                        coloured\n"
    "  --warnings-as-errors  fail the check on warnings too\n"
    "  --color=WHEN          colour the report: auto (on a terminal, unless NO_COLOR\n"
    "                        is set), always or never; --colour is the same\n"
    "  --list-diagnostics    list every error and warning with its name, and exit\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n"
    "  --                    take the next arguments as FILEs even if they begin with \"-\"\n"
    "\n"
    "Exit status: 0 mkskills would complete every file; 1 it would stop on one (or a\n"
    "warning was found, with --warnings-as-errors); 2 usage error.\n";

namespace {

const char* const Program = "skillcheck";

enum class TColour { Auto, Always, Never };
enum class TFormat { Text, Sarif };

struct TOptions {
    bool WarningsAsErrors = false;
    TColour Colour = TColour::Auto;
    TFormat Format = TFormat::Text;
    std::vector<std::string> Files;
};

class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::optional<TColour> ColourNamed(std::string_view When)
{
    if (When == "auto")
        return TColour::Auto;
    if (When == "always")
        return TColour::Always;
    if (When == "never")
        return TColour::Never;
    return std::nullopt;
}

// Gives true when the run is over (--help, --version, --list-diagnostics).
bool ParseArguments(const std::vector<std::string>& Args, TOptions& Options, std::ostream& Out)
{
    bool OptionsEnd = false;
    for (const std::string& Arg : Args) {
        if (OptionsEnd || Arg.size() < 2 || Arg[0] != '-') {
            if (Arg.empty())
                throw TUsageError("an empty FILE");
            Options.Files.push_back(Arg);
            continue;
        }
        const std::string_view Option = Arg;
        if (Option == "--") {
            OptionsEnd = true;
        } else if (Option == "--warnings-as-errors" || Option == "-Werror") {
            Options.WarningsAsErrors = true;
        } else if (Option == "--color" || Option == "--colour") {
            Options.Colour = TColour::Always;
        } else if (Option.starts_with("--color=") || Option.starts_with("--colour=")) {
            const std::optional<TColour> Colour = ColourNamed(Option.substr(Option.find('=') + 1));
            if (!Colour)
                throw TUsageError("--color takes auto, always or never, not \"" +
                                  std::string(Option.substr(Option.find('=') + 1)) + "\"");
            Options.Colour = *Colour;
        } else if (Option.starts_with("--format=")) {
            const std::string_view Format = Option.substr(Option.find('=') + 1);
            if (Format == "text")
                Options.Format = TFormat::Text;
            else if (Format == "sarif")
                Options.Format = TFormat::Sarif;
            else
                throw TUsageError("--format takes text or sarif, not \"" + std::string(Format) + "\"");
        } else if (Option == "--format") {
            throw TUsageError("--format takes text or sarif, as --format=sarif");
        } else if (Option == "--help" || Option == "-h") {
            Out << SkillcheckHelp;
            return true;
        } else if (Option == "--version") {
            Out << Program << " " << MKSKILLS_VERSION << '\n';
            return true;
        } else if (Option == "--list-diagnostics") {
            for (const TDiagnosticKind& Kind : DiagnosticKinds())
                Out << (Kind.Severity == TSeverity::Error ? "error   " : "warning ") << Kind.Name << ": "
                    << Kind.Summary << '\n';
            return true;
        } else {
            throw TUsageError("unknown option \"" + Arg + "\"");
        }
    }
    if (Options.Files.empty())
        Options.Files.push_back(InputFileName);
    return false;
}

// Checks one FILE into Report. Out of memory, whether checking or reporting,
// ends the file with the out-of-memory diagnostic: the check's own memory is
// given back first, so that the report can go on.
void CheckFile(const std::string& FileName, TReport& Report, TFileCheck& Check)
{
    try {
        Check.FileName = FileName;
        Report.Start(Check);
        CheckSkillsFile(Check, Report);
        Report.Done(Check);
        return;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    Check.Source.reset();
    Check.Text = {};
    Check.Diagnostics = {};
    ++Check.Errors;
    Check.Outcome.Completes = false;
    Report.OutOfMemory(FileName);
}

} // namespace

int RunSkillcheck(const std::vector<std::string>& Args, const TSkillcheckSetting& Setting, std::ostream& Out,
                  std::ostream& Err)
{
    TOptions Options;
    std::optional<TTextReport> Text;
    std::optional<TSarifLog> Sarif; // one log for every FILE
    TReport* Report = nullptr;
    try {
        if (ParseArguments(Args, Options, Out))
            return CheckPassed;
        const bool Colour = Options.Colour == TColour::Always ||
                            (Options.Colour == TColour::Auto && Setting.OutputIsColourTerminal && !Setting.NoColor);
        if (Options.Format == TFormat::Sarif)
            Report = &Sarif.emplace(Out, Options.WarningsAsErrors);
        else
            Report = &Text.emplace(Out, Colour);
    } catch (const TUsageError& Error) {
        Err << Program << ": " << Error.what() << "\nTry 'skillcheck --help' for more information.\n";
        return CheckUsage;
    } catch (const std::bad_alloc&) {
        // Before any FILE: there is no report to put it in yet.
        Err << Program << ": out of memory\n";
        return CheckFailed;
    }
    int Status = CheckPassed;
    for (const std::string& FileName : Options.Files) {
        TFileCheck Check;
        CheckFile(FileName, *Report, Check);
        if (Check.Count(TSeverity::Error) > 0 || (Options.WarningsAsErrors && Check.Count(TSeverity::Warning) > 0))
            Status = CheckFailed;
    }
    Report->Finish(Status);
    return Status;
}

} // namespace mkskills
