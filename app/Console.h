// Standard output for the banner, the skill lines and the error report.
#pragma once

#include "Host/Host.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace mkskills {

class TConsole {
public:
    explicit TConsole(THostFile Output) : Output(Output) {}

    // Adds Line (or the pieces of one) and a carriage return and line feed to
    // the pending output.
    void WriteLine(std::string_view Line) { WriteLine({Line}); }
    void WriteLine(std::initializer_list<std::string_view> Pieces);
    // Writes out everything pending; raises EConsoleError when that fails
    // (what could not be written is dropped).
    void Flush();
    std::size_t PendingSize() const { return Used; }
    // Forgets what is pending, unwritten.
    void DropPending() { Used = 0; }
    // Writes Text directly, without checking the result: for the error report.
    void WriteUnchecked(std::string_view Text) noexcept;

private:
    THostFile Output;
    std::string Buffer; // the pending output is its first Used bytes
    std::size_t Used = 0;
};

} // namespace mkskills
