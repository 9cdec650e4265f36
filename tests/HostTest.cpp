// The host layer's own work: loading a whole file.
#include "Host/LoadFile.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#ifndef _WIN32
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

} // namespace mkskills
