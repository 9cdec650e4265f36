/*
 * Builds the bytes a test expects from mkskills without using the program itself: the XML input,
 * the index and data files, and the console lines. Further helpers read a run's files back through
 * skilldump's checker and rewrite them in mkskills' layout.
 */
#include "tests/support/Skills.h"

#include "tests/support/Banner.h"

namespace mkskills {

namespace {

// Low byte first: 0x01020304 appends the bytes 04 03 02 01.
void AppendLittleEndian32(std::string& Out, std::uint32_t Value)
{
    for (int Shift = 0; Shift < 32; Shift += 8)
        Out += static_cast<char>((Value >> Shift) & 0xFF);
}

} // namespace

std::string SkillsXml(const TSkills& Skills)
{
    static const char Digits[] = "0123456789abcdef";
    std::string Xml = "<skills>\n";
    for (const TSkill& Skill : Skills) {
        Xml += "<skill name=\"";
        for (const char C : Skill.Name) {
            const auto Byte = static_cast<unsigned char>(C);
            // Only ASCII letters and digits pass through unchanged; a space becomes &#x20; and the
            // byte 0xE9 becomes &#xe9;, in lowercase hex from Digits.
            if ((Byte >= 'a' && Byte <= 'z') || (Byte >= 'A' && Byte <= 'Z') || (Byte >= '0' && Byte <= '9')) {
                Xml += C;
            } else {
                Xml += "&#x";
                Xml += Digits[Byte >> 4];
                Xml += Digits[Byte & 0xF];
                Xml += ';';
            }
        }
        Xml += "\" useable=\"" + std::to_string(Skill.Useable) + "\"/>\n";
    }
    return Xml + "</skills>\n";
}

std::string IndexFileOf(const TSkills& Skills)
{
    std::string Index;
    std::uint32_t Offset = 0;
    for (const TSkill& Skill : Skills) {
        // Each index record is an offset, a length and four fixed bytes. The length counts the
        // useable byte before the name, so names "ab" and "c" give records (0, 3) and (3, 2).
        const auto Length = static_cast<std::uint32_t>(Skill.Name.size() + 1);
        AppendLittleEndian32(Index, Offset);
        AppendLittleEndian32(Index, Length);
        Index.append("ZEB\0", 4);
        Offset += Length;
    }
    return Index;
}

std::string DataRecordOf(const TSkill& Skill)
{
    // Only the low byte of Useable is kept: 258 is written as 0x02 and -1 as 0xFF.
    return static_cast<char>(Skill.Useable & 0xFF) + Skill.Name;
}

std::string DataFileOf(const TSkills& Skills)
{
    std::string Data;
    for (const TSkill& Skill : Skills)
        Data += DataRecordOf(Skill);
    return Data;
}

std::string LinesOf(const TSkills& Skills)
{
    std::string Lines;
    for (const TSkill& Skill : Skills)
        Lines += Skill.Name + " (Useable: " + std::to_string(static_cast<std::int16_t>(Skill.Useable)) + "\r\n";
    return Lines;
}

std::string AfterBanner(std::string_view Console)
{
    if (!Console.starts_with(BannerText))
        return "(no banner) " + std::string(Console.substr(0, 200));
    return std::string(Console.substr(BannerText.size()));
}

std::string ReportAsShown(const std::string& Kind, const std::string& Address, const std::string& Message,
                          const std::string& Module)
{
    return "Exception " + Kind + " in module " + Module + " at " + Address + ".\n" + Message + ".\r\n";
}

TRecordsRead ReadRecords(std::string_view Index, std::string_view Data)
{
    TRecordsRead Read;
    // The callback may fire for several faults; only the first is kept, and any fault returns Read
    // with no records.
    CheckSkillFiles({Index, Data}, [&](const TFault& Fault) {
        if (Read.Fault.empty())
            Read.Fault = FaultText(Fault);
    });
    if (!Read.Fault.empty())
        return Read;
    // Records are cut from Data only after the check found no fault, using each index entry's
    // offset and length, in index order.
    for (std::size_t I = 0; I < IndexRecordCount(Index.size()); ++I) {
        const TIndexRecord Record = IndexRecordAt(Index, I);
        Read.Records.emplace_back(Data.substr(static_cast<std::size_t>(Record.Offset),
                                              static_cast<std::size_t>(Record.Length)));
    }
    return Read;
}

std::optional<std::pair<std::string, std::string>> RewrittenFiles(const TSkillFiles& Files)
{
    // A trailing partial index record makes the whole pair unreadable rather than being ignored.
    if (Files.Index.size() % IndexRecordSize != 0)
        return std::nullopt;
    std::string Index, Data;
    for (std::size_t I = 0; I < IndexRecordCount(Files.Index.size()); ++I) {
        TDataRecord Record;
        if (!TryDecodeDataRecord(Files.Data, IndexRecordAt(Files.Index, I), Record))
            return std::nullopt;
        TIndexRecord Written;
        // Records are laid out again from offset 0 in index order, so any gaps or overlaps between
        // the original records do not carry over.
        Written.Offset = static_cast<std::int32_t>(Data.size());
        Written.Length = static_cast<std::int32_t>(Record.Name.size() + 1);
        AppendIndexRecord(Index, Written);
        AppendDataRecord(Data, static_cast<std::int16_t>(Record.Useable), Record.Name);
    }
    return std::make_pair(std::move(Index), std::move(Data));
}

} // namespace mkskills
