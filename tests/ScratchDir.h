// A fresh temporary directory for a test's run, removed at the end.
#pragma once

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

} // namespace mkskills
