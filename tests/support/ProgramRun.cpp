#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <fstream>
#include <iterator>

namespace wattle::test {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int exitStatus(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace wattle::test
