// skilldump: lists, checks or turns back into XML the skill files that mkskills writes.
#include "skilldump/SkilldumpCommand.h"
#include "Host/Host.h"
#include "SkillFiles/WriteAll.h"

#include <iostream>
#include <streambuf>
#include <string_view>

namespace {

// Standard output with a large buffer that keeps the error of a failed write,
// so that the message can name it.
class TFdOutput : public std::streambuf {
public:
    explicit TFdOutput(mkskills::THostFile Fd) : Fd(Fd) { setp(Buffer, Buffer + sizeof Buffer); }
    ~TFdOutput() override { sync(); }

    int Error = 0; // the system's error number of the first failed write; 0 while none failed

protected:
    int_type overflow(int_type Char) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(Char, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(Char);
            pbump(1);
        }
        return traits_type::not_eof(Char);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        if (Error != 0)
            return false;
        Error = mkskills::WriteAll(Fd, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
        if (Error != 0)
            return false;
        setp(Buffer, Buffer + sizeof Buffer);
        return true;
    }

    mkskills::THostFile Fd;
    char Buffer[1 << 16];
};

} // namespace

int main(int Argc, char** Argv)
{
    const std::vector<std::string> Args(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
    TFdOutput OutBuffer(mkskills::HostStandardOutput());
    std::ostream Out(&OutBuffer);
    int Status = mkskills::RunSkilldump(Args, Out, std::cerr);
    Out.flush();
    if (OutBuffer.Error != 0) {
        std::cerr << "skilldump: cannot write to standard output: " << mkskills::HostErrorText(OutBuffer.Error) << '\n';
        Status = mkskills::ExitUsageOrFile;
    }
    return Status;
}
