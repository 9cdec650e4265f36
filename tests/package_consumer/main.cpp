// Writes the records of one skill with the installed module and compares them
// with the bytes the file formats prescribe, then stores the index record in
// skills.idx in the current directory and loads it back.
#include "Host/LoadFile.h"
#include "SkillFiles/SkillRecords.h"
#include "Host/Host.h"

#include <cstdio>
#include <string>

namespace {

bool Same(const char* What, const std::string& Got, const std::string& Expected)
{
    if (Got == Expected)
        return true;
    std::printf("package_consumer: %s:", What);
    for (unsigned char Byte : Got)
        std::printf(" %02x", Byte);
    std::printf(" (%zu bytes, %zu expected)\n", Got.size(), Expected.size());
    return false;
}

// Stores Bytes as the file Name; false when the host refuses.
bool Store(const char* Name, const std::string& Bytes)
{
    mkskills::THostFile File = mkskills::NoHostFile;
    if (mkskills::HostCreate(Name, File) != 0)
        return false;
    const int Written = mkskills::HostWriteAll(File, Bytes);
    return mkskills::HostClose(File) == 0 && Written == 0;
}

} // namespace

int main()
{
    // The second skill of a list whose first has a 3-byte name: "de", useable -1.
    std::string Index, Data(4, '\0');
    mkskills::AppendIndexRecord(Index, mkskills::TIndexRecord{4, 3, mkskills::IndexExtra});
    mkskills::AppendDataRecord(Data, -1, "de");
    bool Good = Same(mkskills::IndexFileName, Index, std::string("\x04\0\0\0\x03\0\0\0ZEB\0", 12)) &&
                Same(mkskills::DataFileName, Data.substr(4), "\xff" "de");

    mkskills::TDataRecord Skill;
    Good = Good && mkskills::TryDecodeDataRecord(Data, mkskills::IndexRecordAt(Index, 0), Skill) &&
           Skill.Useable == 255 && Skill.Name == "de";

    Good = Good && Store(mkskills::IndexFileName, Index) &&
           Same("loaded back", mkskills::LoadFile(mkskills::IndexFileName), Index);
    std::puts(Good ? "package_consumer: records as expected" : "package_consumer: FAILED");
    return Good ? 0 : 1;
}
