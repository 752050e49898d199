#include "platform/ExpansionFiles.h"

#include <filesystem>

#include "engine/core/World.h"

namespace wattle {

namespace {
constexpr const char* kPackage = "org.wattle.game";
constexpr int kVersionCode = 1;  // the store's version code of the pack, not the game's version
}  // namespace

ExpansionFiles& ExpansionFiles::of(World& world) {
    if (auto* s = world.service<ExpansionFiles>())
        return *s;
    return world.addService(platformExpansionFiles());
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
