// The host layer's own work: loading a whole file, and the words it gives
// for the system's error numbers.
#include "Host/Host.h"
#include "Host/LoadFile.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#endif

namespace mkskills {

TEST(LoadFile, WholeFileByteForByte)
{
    TScratchDir Dir;
    const std::string Bytes = std::string("a\0\r\n\xFF", 5) + std::string(200000, 'x');
    Dir.Write("file", Bytes);
    EXPECT_EQ(LoadFile((Dir.Path() / "file").string()), Bytes);
    Dir.Write("empty", "");
    EXPECT_EQ(LoadFile((Dir.Path() / "empty").string()), "");
}

#ifndef _WIN32
// A pipe has no size to read into: everything comes through the spill buffer,
// many times over, and must arrive whole and in order.
TEST(LoadFile, SourceWithoutASize)
{
    TScratchDir Dir;
    const std::string Fifo = (Dir.Path() / "fifo").string();
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    std::string Bytes;
    for (int I = 0; I < 50000; ++I)
        Bytes += std::to_string(I) + (I % 7 == 0 ? std::string(1, '\0') : "\n");
    std::thread Writer([&] { std::ofstream(Fifo, std::ios::binary) << Bytes; });
    const std::string Loaded = LoadFile(Fifo);
    Writer.join();
    EXPECT_EQ(Loaded.size(), Bytes.size());
    EXPECT_TRUE(Loaded == Bytes);
}
#endif

TEST(Host, ConsoleErrorMessages)
{
    const struct {
        int ErrorNumber;
        const char* Message;
    } Cases[] = {
#ifdef _WIN32
        {ERROR_FILE_NOT_FOUND, "File not found"},           {ERROR_PATH_NOT_FOUND, "Invalid filename"},
        {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"}, {ERROR_ACCESS_DENIED, "File access denied"},
        {ERROR_DISK_FULL, "I/O error 112"},                 {ERROR_BROKEN_PIPE, "I/O error 109"},
        {ERROR_NO_DATA, "I/O error 232"},                   {ERROR_INVALID_HANDLE, "I/O error 6"},
#else
        {ENOENT, "File not found"},      {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"}, {EACCES, "File access denied"},
        {EPERM, "File access denied"},   {ENOSPC, "I/O error 28"},
        {EPIPE, "I/O error 32"},         {EBADF, "I/O error 9"},
#endif
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(HostConsoleErrorMessage(Case.ErrorNumber), Case.Message) << Case.ErrorNumber;
}

// Tools other than mkskills quote the system's own words for its error numbers
// (skilldump: "cannot open PATH: ..."), which on Windows are not the C library's.
TEST(Host, SystemErrorTexts)
{
#ifdef _WIN32
    const std::string Text = HostErrorText(ERROR_PATH_NOT_FOUND);
    ASSERT_FALSE(Text.empty());
    EXPECT_NE(Text, std::strerror(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(std::string_view(". \r\n").find(Text.back()), std::string_view::npos) << Text;
    EXPECT_EQ(HostErrorText(0x20001234), "error 536875572"); // a number the system has no text for
#else
    EXPECT_EQ(HostErrorText(ENOTDIR), std::strerror(ENOTDIR));
#endif
}

} // namespace mkskills
