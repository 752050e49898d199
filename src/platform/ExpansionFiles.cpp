#include "platform/ExpansionFiles.h"

#include <filesystem>

namespace wattle {

namespace {
constexpr const char* kPackage = "org.wattle.game";
constexpr int kVersionCode = 1;  // the store's version code of the pack, not the game's version

ExpansionFiles* g_instance = nullptr;
}  // namespace

ExpansionFiles& ExpansionFiles::instance() {
    return g_instance ? *g_instance : platformExpansionFiles();
}

void ExpansionFiles::setInstance(ExpansionFiles* service) {
    g_instance = service;
}

std::string ExpansionFiles::mainFileName() {
    return "main." + std::to_string(kVersionCode) + "." + kPackage + ".obb";
}

std::optional<std::string> mainPackIn(const std::string& folder) {
    std::string path = folder + "/" + ExpansionFiles::mainFileName();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    return path;
}

}  // namespace wattle
