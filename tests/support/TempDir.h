#pragma once
// A folder of a test's own under the temporary folder, made by mkdtemp so that two checkouts
// running the suite at once never share a name, and removed with all it holds when the TempDir
// goes.
#include <filesystem>
#include <string>

namespace wattle::test {

class TempDir {
public:
    // `prefix` says what the folder is for, so one left by a killed test can be told apart.
    explicit TempDir(const std::string& prefix = "wattle-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace wattle::test
