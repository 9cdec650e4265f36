#include "app/Console.h"

#include "app/HostErrors.h"
#include "Host/Host.h"

#include <algorithm>
#include <cstring>

namespace mkskills {

void TConsole::WriteLine(std::initializer_list<std::string_view> Pieces)
{
    // The line is pending whole or not at all, so a report never follows half
    // a line: the buffer grows first, then the pieces are copied in.
    std::size_t Size = 2;
    for (const std::string_view Piece : Pieces)
        Size += Piece.size();
    if (Buffer.size() - Used < Size)
        Buffer.resize(std::max(Used + Size, 2 * Buffer.size())); // one growth, however long the line
    char* Into = Buffer.data() + Used;
    for (const std::string_view Piece : Pieces) {
        if (!Piece.empty())
            std::memcpy(Into, Piece.data(), Piece.size());
        Into += Piece.size();
    }
    std::memcpy(Into, "\r\n", 2);
    Used += Size;
}

void TConsole::Flush()
{
    const int Error = HostWriteConsole(Output, std::string_view(Buffer.data(), Used));
    Used = 0;
    if (Error != 0)
        throw EConsoleError(HostConsoleErrorMessage(Error));
}

void TConsole::WriteUnchecked(std::string_view Text) noexcept
{
    (void)HostWriteConsole(Output, Text);
}

} // namespace mkskills
