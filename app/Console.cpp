#include "app/Console.h"

#include "app/HostErrors.h"
#include "SkillFiles/WriteAll.h"


namespace mkskills {

void TConsole::WriteLine(std::string_view Line)
{
    // A line is pending whole or not at all, so a report never follows half a line.
    const std::size_t Before = Pending.size();
    try {
        Pending.append(Line);
        Pending.append("\r\n");
    } catch (...) {
        Pending.resize(Before);
        throw;
    }
}

void TConsole::Flush()
{
    const int Error = WriteAll(Output, Pending, true);
    Pending.clear();
    if (Error != 0)
        throw EConsoleError(HostConsoleErrorMessage(Error));
}

void TConsole::WriteUnchecked(std::string_view Text) noexcept
{
    (void)WriteAll(Output, Text, true);
}

} // namespace mkskills
