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

TFileCheck CheckFile(const std::string& FileName)
{
    try {
        return CheckSkillsFile(FileName);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    TFileCheck Check;
    Check.FileName = FileName;
    Check.Diagnostics.push_back({TSeverity::Error, "out-of-memory", -1, "Out of memory.", {}});
    return Check;
}

} // namespace

int RunSkillcheck(const std::vector<std::string>& Args, const TSkillcheckSetting& Setting, std::ostream& Out,
                  std::ostream& Err)
{
    TOptions Options;
    try {
        if (ParseArguments(Args, Options, Out))
            return CheckPassed;
    } catch (const TUsageError& Error) {
        Err << Program << ": " << Error.what() << "\nTry 'skillcheck --help' for more information.\n";
        return CheckUsage;
    }
    const bool Colour = Options.Colour == TColour::Always ||
                        (Options.Colour == TColour::Auto && Setting.OutputIsColourTerminal && !Setting.NoColor);
    int Status = CheckPassed;
    TSarifLog Sarif(Options.WarningsAsErrors); // one log for every FILE, written at the end
    for (const std::string& FileName : Options.Files) {
        const TFileCheck Check = CheckFile(FileName);
        if (Check.Count(TSeverity::Error) > 0 ||
            (Options.WarningsAsErrors && Check.Count(TSeverity::Warning) > 0))
            Status = CheckFailed;
        if (Options.Format == TFormat::Sarif)
            Sarif.Add(Check);
        else
            Out << ReportText(Check, Colour) << SummaryText(Check, Colour) << std::flush; // each file as it is done
    }
    if (Options.Format == TFormat::Sarif)
        Out << Sarif.Text(Status);
    return Status;
}

} // namespace mkskills
