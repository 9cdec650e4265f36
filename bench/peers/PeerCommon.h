// What every peer builder shares: it loads skills.xml whole, prints the same
// banner (the one the tests expect) and lines as mkskills, and encodes and
// writes the same two files in the same pieces, all with mkskills' own
// SkillFiles code. Only the XML library differs, so the end-to-end figures
// compare the readers.
#pragma once

#include "Host/LoadFile.h"
#include "SkillFiles/SkillRecords.h"
#include "Host/Host.h"
#include "tests/support/Banner.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace peer {

using namespace mkskills;

// skills.xml, loaded as mkskills loads it; a failure ends the builder.
inline std::string LoadInput()
{
    try {
        return LoadFile(InputFileName);
    } catch (const TLoadError& Error) {
        std::fprintf(stderr, "%s: %s\n", InputFileName, std::strerror(Error.ErrorNumber));
        std::exit(1);
    }
}

// Integer text as the skill files need it: leading spaces, an optional sign, digits.
inline std::int16_t ParseUseable(std::string_view Text)
{
    const std::string Copy(Text);
    return static_cast<std::int16_t>(std::strtol(Copy.c_str(), nullptr, 10));
}

class TSkillOutput {
public:
    TSkillOutput()
    {
        Console.append(BannerText);
        FlushConsole();
        Data = Open(DataFileName);
        Index = Open(IndexFileName);
    }

    ~TSkillOutput()
    {
        Flush(Data, DataPending);
        Flush(Index, IndexPending);
        FlushConsole();
        ::close(Data);
        ::close(Index);
    }

    void Add(std::string_view Name, std::int16_t Useable)
    {
        const auto Length = static_cast<std::uint32_t>(Name.size() + 1);
        AppendIndexRecord(IndexPending, {static_cast<std::int32_t>(DataOffset),
                                         static_cast<std::int32_t>(Length), IndexExtra});
        AppendDataRecord(DataPending, Useable, Name);
        DataOffset += Length;
        Console.append(Name);
        Console.append(" (Useable: ");
        Console.append(std::to_string(Useable));
        Console.append("\r\n");
        if (DataPending.size() + IndexPending.size() >= Chunk || Console.size() >= Chunk) {
            Flush(Data, DataPending);
            Flush(Index, IndexPending);
            FlushConsole();
        }
    }

private:
    static constexpr std::size_t Chunk = 1 << 20;

    static int Open(const char* FileName)
    {
        const int Fd = ::open(FileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (Fd < 0) {
            std::perror(FileName);
            std::exit(1);
        }
        return Fd;
    }
    // Write failures go unchecked: a builder only has to be timed.
    static void Flush(int Fd, std::string& Pending)
    {
        (void)HostWriteAll(Fd, Pending);
        Pending.clear();
    }
    // What the builder printed with stdio comes first, as it was printed first.
    void FlushConsole()
    {
        std::fflush(stdout);
        Flush(1, Console);
    }

    int Data = -1;
    int Index = -1;
    std::string DataPending, IndexPending, Console;
    std::uint32_t DataOffset = 0;
};

} // namespace peer
