/*
 * Test fixtures on the host file layer. TScratchDir claims a fresh directory under the system
 * temporary directory, resolves Write, Read and Exists against it, and deletes it recursively when
 * destroyed. TWorkingDir switches the current path for a scope and restores it afterwards.
 * TConsoleFile owns its own scratch directory holding a host file named console, which Finish
 * closes and reads back.
 */
#include "tests/support/ScratchDir.h"

#include "Host/Host.h"
#include "Host/LoadFile.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace mkskills {

TScratchDir::TScratchDir()
{
    // A name nobody has taken: creating the directory is what claims it.
    static std::mt19937_64 Names{std::random_device{}()};
    const std::filesystem::path Temp = std::filesystem::temp_directory_path();
    // create_directory returns false rather than throwing when the name is already taken, so a
    // clash just tries another number; after 100 clashes or errors the constructor throws.
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        const std::filesystem::path Candidate = Temp / ("mkskills-test-" + std::to_string(Names()));
        std::error_code Error;
        if (std::filesystem::create_directory(Candidate, Error)) {
            Dir = Candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch directory");
}

TScratchDir::~TScratchDir()
{
    std::error_code Ignored;
    // Owner rights are restored on the directory itself first, so a test that made it read-only
    // does not stop remove_all from emptying it; errors are swallowed because a destructor must
    // not throw.
    std::filesystem::permissions(Dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, Ignored);
    std::filesystem::remove_all(Dir, Ignored);
}

void TScratchDir::Write(const std::string& FileName, const std::string& Bytes) const
{
    THostFile File = NoHostFile;
    if (HostCreate((Dir / FileName).string(), File) != 0)
        throw std::runtime_error("cannot write " + FileName);
    const bool Written = HostWriteAll(File, Bytes) == 0;
    // The file is closed even when writing failed, so the handle is never left open before the
    // throw.
    if (HostClose(File) != 0 || !Written)
        throw std::runtime_error("cannot write " + FileName);
}

std::string TScratchDir::Read(const std::string& FileName) const
{
    return LoadFile((Dir / FileName).string());
}

bool TScratchDir::Exists(const std::string& FileName) const
{
    return std::filesystem::exists(Dir / FileName);
}

TWorkingDir::TWorkingDir(const TScratchDir& Dir) : Previous(std::filesystem::current_path())
{
    std::filesystem::current_path(Dir.Path());
}

TWorkingDir::~TWorkingDir()
{
    std::error_code Ignored;
    std::filesystem::current_path(Previous, Ignored);
}

TConsoleFile::TConsoleFile()
{
    if (HostCreate((Dir.Path() / "console").string(), File) != 0)
        throw std::runtime_error("cannot create the console file");
}

TConsoleFile::~TConsoleFile()
{
    if (File != NoHostFile)
        (void)HostClose(File);
}

std::string TConsoleFile::Finish()
{
    (void)HostClose(File);
    // Cleared so the destructor does not close the handle a second time.
    File = NoHostFile;
    return Dir.Read("console");
}

} // namespace mkskills
