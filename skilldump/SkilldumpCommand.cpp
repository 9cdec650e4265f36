/*
 * Parses skilldump's arguments, then reads skills.idx and skills.mul whole and does one of four
 * things: lists their records, checks them, prints them back as skills.xml, or checks them and
 * then prints. RunSkilldump turns the arguments into options and hands them to Run, which picks
 * the mode and returns its exit status. Usage and file problems are thrown as TUsageError or
 * TFileError. RunSkilldump is the only place that catches these and allocation failures; it prints
 * one message on Err and returns ExitUsageOrFile.
 */
#include "skilldump/SkilldumpCommand.h"

#include "Host/Host.h"
#include "Host/LoadFile.h"
#include "skilldump/SkillDump.h"

#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>

namespace mkskills {

const char* const SkilldumpHelp =
    "Usage: skilldump [--check] [--xml] [DIR]\n"
    "Shows, checks or turns back into XML the skill files skills.idx and skills.mul\n"
    "that mkskills writes, read from DIR (default: the current directory).\n"
    "\n"
    "  (no option)    list every record, then a summary line\n"
    "  --check        check both files against what mkskills writes and name each\n"
    "                 fault with its record's index\n"
    "  --xml          print a skills.xml from which mkskills writes the same records\n"
    "  --check --xml  print the skills.xml only when the check finds no fault; the\n"
    "                 faults go to standard error\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "  --             take the next argument as DIR even if it begins with \"-\"\n"
    "\n"
    "Names are listed between double quotes with \\\\, \\\" and \\xNN escapes for the\n"
    "backslash, the double quote and every byte outside printable ASCII.\n"
    "\n"
    "Exit status: 0 done (with --check: the files are sound); 1 the files are not\n"
    "sound (--check), some records could not be read, or (--xml) the skills hold\n"
    "more data than mkskills can write, so no XML is printed; 2 usage error, a file\n"
    "that cannot be read, or standard output cannot be written.\n";

namespace {

const char* const Program = "skilldump";

// An unset Dir means the current directory; RunSkilldump never sets it to an empty string.
struct TOptions {
    bool Check = false;
    bool Xml = false;
    std::optional<std::string> Dir;
};

// Kept apart from TFileError only so that RunSkilldump can add the usage line after it; both end
// with ExitUsageOrFile.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// With Dir "data", "skills.idx" becomes "data/skills.idx" on a system whose separator is "/"; with
// no Dir the bare name is resolved against the working directory.
std::string PathOf(const TOptions& Options, const char* FileName)
{
    if (!Options.Dir)
        return FileName;
    return (std::filesystem::path(*Options.Dir) / FileName).string();
}

// The whole file at Path; a failure ends the run with skilldump's own words.
std::string ReadSkillFile(const std::string& Path)
{
    try {
        return LoadFile(Path);
    } catch (const TLoadError& Error) {
        // The load step picks the wording: a failed open gives "cannot open", any later failure
        // "cannot read".
        throw TFileError(std::string(Error.Step == TLoadStep::Open ? "cannot open " : "cannot read ") +
                         Path + ": " + HostErrorText(Error.ErrorNumber));
    } catch (const std::bad_alloc&) {
        // A failed allocation while loading is reported as a problem with this file, not as the
        // general out-of-memory message.
        throw TFileError("cannot read " + Path + ": too large for memory");
    } catch (const std::length_error&) {
        throw TFileError("cannot read " + Path + ": too large for memory");
    }
}

// Reports on Err what a listing or an export could not show.
void ReportGaps(const TDumpGaps& Gaps, std::ostream& Err, const char* Consequence)
{
    // Consequence goes right after "could not be read": the listing passes an empty one, and the
    // export says what the XML holds instead.
    if (Gaps.UnreadableRecords > 0)
        Err << Program << ": " << Plural(Gaps.UnreadableRecords, "record", "records")
            << " could not be read" << Consequence << "; skilldump --check tells why\n";
    if (Gaps.IncompleteBytes > 0)
        Err << Program << ": " << IndexFileName << " ends with "
            << Plural(Gaps.IncompleteBytes, "byte", "bytes") << " of an incomplete record\n";
}

// The XML for Files, unless mkskills would refuse the skills it holds for their
// size: overlapping records can add up to more data than skills.mul may hold.
// Decided before the first byte, so that a refusal prints nothing on Out.
std::optional<TDumpGaps> ExportXml(const TSkillFiles& Files, std::ostream& Out, std::ostream& Err)
{
    // The check comes before WriteSkillsXml, so a refusal leaves Out empty; both sides are
    // compared as unsigned 64-bit values.
    if (const std::uint64_t Needed = ExportedDataSize(Files);
        Needed > static_cast<std::uint64_t>(MaxSkillDataSize)) {
        Err << Program << ": the skills would need " << Needed << " bytes of " << DataFileName
            << ", more than mkskills can write (" << MaxSkillDataSize << "), so no " << InputFileName
            << " is written\n";
        return std::nullopt;
    }
    return WriteSkillsXml(Files, Out);
}

int Run(const TOptions& Options, std::ostream& Out, std::ostream& Err)
{
    // Both files are read in full before anything is printed, so a file that cannot be read stops
    // the run with no partial output; the index is read first, so its error is the one shown.
    const std::string Index = ReadSkillFile(PathOf(Options, IndexFileName));
    const std::string Data = ReadSkillFile(PathOf(Options, DataFileName));
    const TSkillFiles Files{Index, Data};
    // Counted from the index size alone; only the sound message uses it.
    const std::uint64_t Skills = IndexRecordCount(Index.size());

    // Here the faults go to Err, so Out holds nothing but the XML, and the XML is printed only
    // when no fault is found.
    if (Options.Check && Options.Xml) {
        const std::uint64_t Faults = CheckSkillFiles(
            Files, [&](const TFault& Fault) { Err << Program << ": " << FaultText(Fault) << '\n'; });
        if (Faults > 0) {
            Err << Program << ": " << Plural(Faults, "fault", "faults") << ", so no " << InputFileName
                << " is written\n";
            return ExitFaults;
        }
        return ExportXml(Files, Out, Err) ? ExitSuccess : ExitFaults;
    }
    if (Options.Check) {
        // In the plain check the faults are the report itself, so they go to Out without the
        // program-name prefix.
        const std::uint64_t Faults =
            CheckSkillFiles(Files, [&](const TFault& Fault) { Out << FaultText(Fault) << '\n'; });
        if (Faults > 0) {
            Out << Plural(Faults, "fault", "faults") << " in " << IndexFileName << " and " << DataFileName
                << '\n';
            return ExitFaults;
        }
        Out << IndexFileName << " and " << DataFileName << " are sound: " << Plural(Skills, "skill", "skills")
            << '\n';
        return ExitSuccess;
    }
    if (Options.Xml) {
        const std::optional<TDumpGaps> Exported = ExportXml(Files, Out, Err);
        if (!Exported)
            return ExitFaults;
        const TDumpGaps& Gaps = *Exported;
        // The XML is already on Out at this point; the exit status still tells that records are
        // missing from it.
        if (!Gaps.Complete()) {
            ReportGaps(Gaps, Err, ", the XML holds an empty skill in place of each");
            return ExitFaults;
        }
        // A second pass whose callback drops each fault, run only for the count: any faults become
        // a single warning, and the exit status stays ExitSuccess.
        if (CheckSkillFiles(Files, [](const TFault&) {}) > 0)
            Err << Program
                << ": warning: the files are not laid out as mkskills writes them, so mkskills will"
                   " write these skills differently; skilldump --check tells where\n";
        return ExitSuccess;
    }
    const TDumpGaps Gaps = WriteListing(Files, Out);
    if (!Gaps.Complete()) {
        ReportGaps(Gaps, Err, "");
        return ExitFaults;
    }
    return ExitSuccess;
}

} // namespace

int RunSkilldump(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err)
{
    try {
        TOptions Options;
        bool OptionsEnd = false;
        for (const std::string& Arg : Args) {
            // Because of the length test, a lone "-" is taken as DIR rather than as an option.
            if (!OptionsEnd && Arg.size() > 1 && Arg[0] == '-') {
                if (Arg == "--") {
                    OptionsEnd = true;
                } else if (Arg == "--check") {
                    Options.Check = true;
                } else if (Arg == "--xml") {
                    Options.Xml = true;
                } else if (Arg == "--help" || Arg == "-h") {
                    Out << SkilldumpHelp;
                    return ExitSuccess;
                } else if (Arg == "--version") {
                    Out << Program << " " << MKSKILLS_VERSION << '\n';
                    return ExitSuccess;
                } else {
                    throw TUsageError("unknown option \"" + EscapeBytes(Arg) + "\"");
                }
            } else if (Options.Dir) {
                throw TUsageError("more than one DIR: \"" + EscapeBytes(*Options.Dir) + "\" and \"" +
                                  EscapeBytes(Arg) + "\"");
            } else if (Arg.empty()) {
                throw TUsageError("DIR is empty");
            } else {
                Options.Dir = Arg;
            }
        }
        // Arguments are taken in order, so "--help --bad" prints the help while "--bad --help" is
        // a usage error; Run starts only after every argument is accepted.
        return Run(Options, Out, Err);
    } catch (const TUsageError& Error) {
        Err << Program << ": " << Error.what() << "\nUsage: skilldump [--check] [--xml] [DIR]; "
            << "skilldump --help tells more\n";
    } catch (const TFileError& Error) {
        Err << Program << ": " << Error.what() << '\n';
    } catch (const std::bad_alloc&) {
        Err << Program << ": out of memory\n";
    }
    return ExitUsageOrFile;
}

} // namespace mkskills
