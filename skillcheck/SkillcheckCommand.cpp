/*
 * The skillcheck command: reads its arguments into options, picks one report for the whole run
 * (text, SARIF, GitHub annotations, or a quiet one under --diff), then checks each FILE in turn.
 * CheckFile loads a file, mends it first under --fix or --diff, and runs the check, so that every
 * diagnostic goes straight to the report. The exit status comes from each file's error and warning
 * counts, and Finish is called once, after the last file. When --fix mends standard input,
 * standard output carries the mended text and the report moves to standard error.
 */
#include "skillcheck/SkillcheckCommand.h"

#include "skillcheck/Fix.h"
#include "skillcheck/Report.h"
#include "skillcheck/SarifReport.h"
#include "skillcheck/SkillCheck.h"
#include "SkillFiles/SkillRecords.h"
#include "Host/Host.h"

#include <algorithm>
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
    "  --fix                 apply the fix-its in place (FILE is replaced whole, every\n"
    "                        byte outside a fix kept), then report what remains; on\n"
    "                        standard input the mended text goes to standard output\n"
    "                        and the report to standard error\n"
    "  --diff                print the fix-its as a unified diff; write nothing\n"
    "  --stdin-filename=NAME the name to show for \"-\", standard input\n"
    "  --format=FORMAT       text (the default): the report above; sarif: every\n"
    "                        FILE in one SARIF 2.1.0 log, for code scanning and\n"
    "                        editors (its columns count UTF-16 code units), never\n"
    "                        coloured; github: GitHub Actions workflow commands,\n"
    "                        one annotation per diagnostic\n"
    "  --warnings-as-errors  fail the check on warnings too\n"
    "  --disable=NAME[,NAME] do not report these warnings (--list-diagnostics names\n"
    "                        them); a comment <!-- skillcheck: disable=NAME -->\n"
    "                        silences them in the element after it, or in the whole\n"
    "                        file before the root element\n"
    "  --color=WHEN          colour the report: auto (on a terminal, unless NO_COLOR\n"
    "                        is set), always or never; --colour is the same\n"
    "  --list-diagnostics    list every error and warning with its name, and exit\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n"
    "  --                    take the next arguments as FILEs even if they begin with \"-\"\n"
    "A FILE \"-\" is standard input.\n"
    "\n"
    "Exit status: 0 mkskills would complete every file; 1 it would stop on one (or a\n"
    "warning was found, with --warnings-as-errors); 2 usage error.\n";

namespace {

// The prefix of usage and memory messages, and the name --version prints.
const char* const Program = "skillcheck";

enum class TColour { Auto, Always, Never };
enum class TFormat { Text, Sarif, Github };

// Filled by ParseArguments. StdinName is what "-" is shown as unless --stdin-filename replaces it.
struct TOptions {
    bool WarningsAsErrors = false;
    bool Fix = false;
    bool Diff = false;
    std::string StdinName = "<stdin>";
    std::vector<std::string> Disabled;
    TColour Colour = TColour::Auto;
    TFormat Format = TFormat::Text;
    std::vector<std::string> Files;
};

// Thrown by ParseArguments for any bad argument; RunSkillcheck turns it into a message, a hint
// line and the exit status CheckUsage.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Returns nullopt for any other word, which the caller reports as a usage error.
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
    // Set by "--": every later argument is a FILE, even "--fix".
    bool OptionsEnd = false;
    for (const std::string& Arg : Args) {
        // A one-byte argument such as "-" or "x" is a FILE. Only the empty string is refused.
        if (OptionsEnd || Arg.size() < 2 || Arg[0] != '-') { // "-" alone is standard input
            if (Arg.empty())
                throw TUsageError("an empty FILE");
            Options.Files.push_back(Arg);
            continue;
        }
        const std::string_view Option = Arg;
        if (Option == "--") {
            OptionsEnd = true;
        } else if (Option == "--fix") {
            Options.Fix = true;
        } else if (Option == "--diff") {
            Options.Diff = true;
        } else if (Option.starts_with("--stdin-filename=")) {
            // find gives the first '=', so "--stdin-filename=a=b" shows standard input as "a=b".
            Options.StdinName = Option.substr(Option.find('=') + 1);
            if (Options.StdinName.empty())
                throw TUsageError("--stdin-filename takes a name");
        } else if (Option.starts_with("--disable=")) {
            // Skips the 10 bytes of "--disable=". Each comma-separated name must equal a kind's
            // Name exactly, and the loop ends at the last name with no comma after it. A name
            // given twice is kept twice.
            for (std::string_view Names = Option.substr(10);;) {
                const std::size_t Comma = Names.find(',');
                const std::string_view Name = Names.substr(0, Comma);
                const auto Kind = std::find_if(DiagnosticKinds().begin(), DiagnosticKinds().end(),
                                               [&](const TDiagnosticKind& K) { return K.Name == Name; });
                if (Kind == DiagnosticKinds().end())
                    throw TUsageError("--disable names no warning: \"" + std::string(Name) + "\"");
                // Errors cannot be disabled: mkskills stops on them whatever skillcheck reports.
                if (Kind->Severity == TSeverity::Error)
                    throw TUsageError("--disable takes warnings: \"" + std::string(Name) +
                                      "\" is an error, which mkskills stops on");
                Options.Disabled.emplace_back(Name);
                if (Comma == std::string_view::npos)
                    break;
                Names.remove_prefix(Comma + 1);
            }
        } else if (Option == "--warnings-as-errors" || Option == "-Werror") {
            Options.WarningsAsErrors = true;
        } else if (Option == "--color" || Option == "--colour") {
            Options.Colour = TColour::Always;
        } else if (Option.starts_with("--color=") || Option.starts_with("--colour=")) {
            // The '=' found is the one after "color" or "colour", so both spellings take the same
            // words.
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
            else if (Format == "github")
                Options.Format = TFormat::Github;
            else
                throw TUsageError("--format takes text, sarif or github, not \"" + std::string(Format) + "\"");
        } else if (Option == "--format") {
            // The value is never taken from the next argument: "--format sarif" fails here instead
            // of checking a file called "sarif".
            throw TUsageError("--format takes text, sarif or github, as --format=sarif");
        } else if (Option == "--help" || Option == "-h") {
            // Returning at once leaves later arguments unread, so "--help --bogus" prints the
            // help, not a usage error.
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
    // Checked only after every argument, so "--" with nothing after it still falls back to the
    // default file.
    if (Options.Files.empty())
        Options.Files.push_back(InputFileName);
    // Tested after the loop, so the order of the two options does not matter.
    if (Options.Fix && Options.Diff)
        throw TUsageError("--fix and --diff do not go together: --diff shows what --fix would do");
    return false;
}

// Where a run's output goes besides the report: the mended text of standard
// input (--fix), the diff (--diff).
struct TRunOutput {
    // Held by reference: a TRunOutput must not outlive the options or the stream it names.
    const TOptions& Options;
    std::ostream& Out;
};

// Checks one FILE into Report, mending it first with --fix or --diff. Out of
// memory, whether checking or reporting, ends the file with the out-of-memory
// diagnostic: the check's own memory is given back first, so that the report
// can go on.
void CheckFile(const std::string& Path, TReport& Report, TFileCheck& Check, const TRunOutput& Run)
{
    // Decides whether the mended text is written to Out rather than replacing a file on disk.
    const bool Input = Path == StandardInputName;
    const std::string& Shown = Input ? Run.Options.StdinName : Path;
    try {
        // Set before Report.Start, so the report can name the file from its first line.
        Check.FileName = Shown;
        Check.Disabled = Run.Options.Disabled;
        Report.Start(Check);
        std::string Text;
        // When loading fails, LoadSkillsFile has already given the report its message, so the file
        // only gets Done.
        if (LoadSkillsFile(Check, Report, Path, Text)) {
            if (Run.Options.Fix || Run.Options.Diff) {
                // Fixes are made before the check, so the report describes what is left after
                // them.
                TFixed Fixed = FixSkillsText(Shown, Text, Run.Options.Disabled);
                if (Run.Options.Diff)
                    Run.Out << UnifiedDiff(Shown, Text, Fixed.Text);
                else if (Input)
                    Run.Out << Fixed.Text;
                else if (Fixed.Text != Text) {
                    // Here the error is counted by hand because the diagnostic goes straight to
                    // Report.Add and not through CheckSkillsText. Offset -1 places it on the file
                    // as a whole.
                    if (const int Error = HostReplaceFile(Path, Fixed.Text); Error != 0) {
                        ++Check.Errors;
                        const TDiagnostic Failed{TKind::CannotWrite, -1, {TMessageId::CannotWrite, {Shown}},
                                                 {{NoPlace, {TMessageId::SystemSaysNotWritten, {HostErrorText(Error)}}}},
                                                 {},
                                                 0};
                        Report.Add(Check, Failed);
                        // The file on disk is unchanged, so the check runs on the text as it was
                        // loaded.
                        Fixed.Text = Text;
                    } else {
                        Report.Fixed(Check, Fixed.Applied);
                    }
                }
                Text = std::move(Fixed.Text);
            }
            // Runs with the default MaxDataSize, MaxSkillDataSize.
            CheckSkillsText(Check, std::move(Text), Report);
        }
        Report.Done(Check);
        return;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Frees the check's text and diagnostics before reporting, so the report has memory to go on
    // with. The extra error makes the run fail, since what mkskills would do is unknown.
    Check.Source.reset();
    Check.Text = {};
    Check.Diagnostics = {};
    ++Check.Errors;
    Check.Outcome.Completes = false;
    Report.OutOfMemory(Shown);
}

} // namespace

int RunSkillcheck(const std::vector<std::string>& Args, const TSkillcheckSetting& Setting, std::ostream& Out,
                  std::ostream& Err)
{
    TOptions Options;
    // Only one of these is emplaced, and Report points into it. They live until the function
    // returns, past Finish.
    std::optional<TTextReport> Text;
    std::optional<TSarifLog> Sarif; // one log for every FILE
    std::optional<TGithubReport> Github;
    TQuietReport Quiet;
    TReport* Report = nullptr;
    try {
        if (ParseArguments(Args, Options, Out))
            return CheckPassed;
        // Auto colours only on a colour terminal with NO_COLOR unset. Example: --color=auto piped
        // to a file gives no colour.
        const bool Colour = Options.Colour == TColour::Always ||
                            (Options.Colour == TColour::Auto && Setting.OutputIsColourTerminal && !Setting.NoColor);
        // The report goes to standard error where standard output carries
        // text of its own: the mended standard input, or the diff.
        const bool FixesInput =
            Options.Fix && std::find(Options.Files.begin(), Options.Files.end(), StandardInputName) != Options.Files.end();
        // A text report that moves to standard error is never coloured: the third argument below
        // adds !FixesInput.
        std::ostream& ReportOut = FixesInput ? Err : Out;
        // Under --diff the diff is the only output, whatever --format asks for.
        if (Options.Diff)
            Report = &Quiet;
        else if (Options.Format == TFormat::Sarif)
            Report = &Sarif.emplace(ReportOut, Options.WarningsAsErrors);
        else if (Options.Format == TFormat::Github)
            Report = &Github.emplace(ReportOut, Options.WarningsAsErrors);
        else
            Report = &Text.emplace(ReportOut, Colour && !FixesInput, Options.WarningsAsErrors);
    } catch (const TUsageError& Error) {
        Err << Program << ": " << Error.what() << "\nTry 'skillcheck --help' for more information.\n";
        return CheckUsage;
    } catch (const std::bad_alloc&) {
        // Before any FILE: there is no report to put it in yet.
        Err << Program << ": out of memory\n";
        return CheckFailed;
    }
    // One failing file fails the run, but every file is still checked and reported.
    int Status = CheckPassed;
    for (const std::string& FileName : Options.Files) {
        // Fresh for each file, so counts and text never carry over between files.
        TFileCheck Check;
        CheckFile(FileName, *Report, Check, {Options, Out});
        // Example: one file with 0 errors and 2 warnings passes unless --warnings-as-errors is
        // given, and then it fails.
        if (Check.Count(TSeverity::Error) > 0 || (Options.WarningsAsErrors && Check.Count(TSeverity::Warning) > 0))
            Status = CheckFailed;
    }
    // Called once with the run's status, so a report covering every file, such as the single SARIF
    // log, can close itself.
    Report->Finish(Status);
    return Status;
}

} // namespace mkskills
