#include "app/Console.h"

#include "app/HostErrors.h"
#include "Host/Host.h"


namespace mkskills {

void TConsole::WriteLine(std::initializer_list<std::string_view> Pieces)
{
    // A line is pending whole or not at all, so a report never follows half a line.
    const std::size_t Before = Pending.size();
    try {
        std::size_t Size = 2;
        for (const std::string_view Piece : Pieces)
            Size += Piece.size();
        Pending.reserve(Pending.size() + Size); // one growth for the whole line, however long
        for (const std::string_view Piece : Pieces)
            Pending.append(Piece);
        Pending.append("\r\n");
    } catch (...) {
        Pending.resize(Before);
        throw;
    }
}

void TConsole::Flush()
{
    const int Error = HostWriteConsole(Output, Pending);
    Pending.clear();
    if (Error != 0)
        throw EConsoleError(HostConsoleErrorMessage(Error));
}

void TConsole::WriteUnchecked(std::string_view Text) noexcept
{
    (void)HostWriteConsole(Output, Text);
}

} // namespace mkskills
