// Standard output (or any host file) as a C++ stream: a large buffer written
// out with the host's write-all, keeping the error of the first failed write so
// that a program can name it.
#pragma once

#include "Host/Host.h"

#include <streambuf>

namespace mkskills {

class THostOutput : public std::streambuf {
public:
    explicit THostOutput(THostFile File) : File(File) { setp(Buffer, Buffer + sizeof Buffer); }
    ~THostOutput() override { sync(); }
    THostOutput(const THostOutput&) = delete;
    THostOutput& operator=(const THostOutput&) = delete;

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
        Error = HostWriteAll(File, pbase(), static_cast<std::size_t>(pptr() - pbase()));
        if (Error != 0)
            return false;
        setp(Buffer, Buffer + sizeof Buffer);
        return true;
    }

    THostFile File;
    char Buffer[1 << 16];
};

} // namespace mkskills
