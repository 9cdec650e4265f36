// A fresh temporary directory for a test's run, removed at the end; the
// working directory switched to one for a scope; a console file of its own.
#pragma once

#include "Host/Host.h"

#include <filesystem>
#include <string>

namespace mkskills {

// A fresh temporary directory, removed with everything in it at the end.
class TScratchDir {
public:
    TScratchDir();
    ~TScratchDir();
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    const std::filesystem::path& Path() const { return Dir; }
    void Write(const std::string& FileName, const std::string& Bytes) const;
    std::string Read(const std::string& FileName) const;
    bool Exists(const std::string& FileName) const;

private:
    std::filesystem::path Dir;
};

// Makes Dir the working directory for the scope's lifetime, for the runs of
// the driver and the tools in-process, which work in the current directory.
class TWorkingDir {
public:
    explicit TWorkingDir(const TScratchDir& Dir);
    ~TWorkingDir();
    TWorkingDir(const TWorkingDir&) = delete;
    TWorkingDir& operator=(const TWorkingDir&) = delete;

private:
    std::filesystem::path Previous;
};

// A file for an in-process run's console, in a directory of its own so that
// it stays out of the run's directory.
class TConsoleFile {
public:
    TConsoleFile();
    ~TConsoleFile();
    TConsoleFile(const TConsoleFile&) = delete;
    TConsoleFile& operator=(const TConsoleFile&) = delete;

    THostFile Handle() const { return File; }
    // Closes the file and gives everything written to it.
    std::string Finish();

private:
    TScratchDir Dir;
    THostFile File = NoHostFile;
};

} // namespace mkskills
