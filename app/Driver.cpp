#include "app/Driver.h"

#include "app/Console.h"
#include "app/HostErrors.h"
#include "app/SkillFileWriter.h"
#include "app/SkillList.h"
#include "XMLReader/XMLReader.h"
#include "Strlib/Hex.h"

#include <charconv>
#include <new>
#include <stdexcept>

namespace mkskills {

namespace {

const char* const Banner[] = {
    "mkskills " MKSKILLS_VERSION " - skill file builder, (c) 2026 the mkskills authors",
    "Contact: mkskills@example.org",
    "Web: https://mkskills.example.org/",
    "=================================",
    "Creating skill files...",
};

// Console lines and records are written out in pieces of about this size.
constexpr std::size_t OutputChunkSize = 64 << 10;

void WriteSkills(const TXMLNode& SkillList, TSkillFileWriter& Files, TConsole& Console)
{
    TSkillValues Skill;
    for (const TXMLNode* Node : SkillList.Children) {
        if (!IsSkill(*Node))
            continue;
        ReadSkill(*Node, Skill);
        Files.Add(Skill.Useable, Skill.Name);
        char Number[8];
        const auto Digits = std::to_chars(Number, Number + sizeof Number, Skill.Useable);
        Console.WriteLine(
            {Skill.Name, " (Useable: ", std::string_view(Number, static_cast<std::size_t>(Digits.ptr - Number))});
        if (Files.PendingSize() >= OutputChunkSize || Console.PendingSize() >= OutputChunkSize) {
            Files.Commit(); // records first, so no line is shown before its record is stored
            Console.Flush();
        }
    }
}

void Run(TConsole& Console, const TRunOptions& Options)
{
    for (const char* Line : Banner) {
        Console.WriteLine(Line);
        Console.Flush();
    }
    TXMLNodePtr Document;
    {
        TXMLStringReader Reader(LoadTextFile(InputFileName));
        Document = Reader.ParseDocument();
    }
    const TXMLNode& SkillList = FindSkillList(*Document);

    TSkillFileWriter Files(Options.MaxDataSize);
    try {
        WriteSkills(SkillList, Files, Console);
        Files.Close();
    } catch (...) {
        // Complete records of the skills before the failing one stay in the files.
        try {
            Files.Commit();
        } catch (...) {
        }
        // Records not written out were cut back: their lines must not be shown.
        if (Files.WriteFailed())
            Console.DropPending();
        throw;
    }
    Console.Flush();
}

// The address the report shows for an error that is not the program's own.
constexpr std::uint32_t OutOfMemoryAddress = 0x00404000;
constexpr std::uint32_t UnexpectedErrorAddress = 0x00404010;

void FormatAddress(std::uint32_t Address, char (&Text)[8])
{
    for (int I = 7, Shift = 0; I >= 0; --I, Shift += 4)
        Text[I] = HexDigit(Address >> Shift);
}

void Report(TConsole& Console, std::string_view Module, std::string_view KindName, std::string_view Message,
            std::uint32_t ReportAddress) noexcept
{
    try {
        Console.Flush(); // the report follows every line already printed
    } catch (...) {
    }
    char Address[8];
    FormatAddress(ReportAddress, Address);
    const std::string_view Pieces[] = {
        "Exception ", KindName, " in module ", Module, " at ", std::string_view(Address, sizeof Address), ".\n",
        Message, !Message.empty() && Message.back() != '.' ? "." : "", "\r\n",
    };
    // One piece of text; when there is no memory left to join it, the same
    // bytes go out piece by piece.
    try {
        std::string Text;
        for (const std::string_view Piece : Pieces)
            Text.append(Piece);
        Console.WriteUnchecked(Text);
    } catch (...) {
        for (const std::string_view Piece : Pieces)
            Console.WriteUnchecked(Piece);
    }
}

} // namespace

int RunMkskills(const TRunOptions& Options)
{
    TConsole Console(Options.Output);
    std::string_view Module = Options.ModuleName;
    std::string FoundModule;
    try {
        if (Options.Argv0 != nullptr) {
            FoundModule = HostModuleName(Options.Argv0);
            Module = FoundModule;
        }
        Run(Console, Options);
        return 0;
    } catch (const Exception& Error) {
        Report(Console, Module, Error.KindName(), Error.Message(), Error.ReportAddress());
    } catch (const std::bad_alloc&) {
        Report(Console, Module, "EOutOfMemory", "Out of memory", OutOfMemoryAddress);
    } catch (const std::length_error&) {
        // A size past what the library can hold is out of memory as well.
        Report(Console, Module, "EOutOfMemory", "Out of memory", OutOfMemoryAddress);
    } catch (const std::exception& Error) {
        // No other error is known to reach here; should one, it is reported as
        // every error is, never left to end the process with a signal.
        Report(Console, Module, "Exception", Error.what(), UnexpectedErrorAddress);
    } catch (...) {
        Report(Console, Module, "Exception", "Unexpected error", UnexpectedErrorAddress);
    }
    return 1;
}

} // namespace mkskills
