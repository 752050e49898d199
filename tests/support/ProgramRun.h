#pragma once
// For tests that run the game as a program (std::system, often in a window under Xvfb) and read
// what it wrote.
#include <filesystem>
#include <string>

namespace wattle::test {

// The whole file, byte for byte; empty when there is none.
std::string slurp(const std::filesystem::path& path);

// What std::system returned, as the program's exit status; -1 when it did not exit (a signal).
int exitStatus(int raw);

}  // namespace wattle::test
