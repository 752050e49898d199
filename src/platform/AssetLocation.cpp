/*
 * Probes for installed assets relative to the executable, using error codes, so a missing or
 * unreadable scene list simply means the source tree.
 */
#include "platform/AssetLocation.h"

#include <SDL.h>

#include <filesystem>

namespace wattle {

namespace fs = std::filesystem;

std::string findAssetsRoot(const std::string& executableFolder, const std::string& sourceTree) {
    if (!executableFolder.empty()) {
        fs::path installed = fs::path(executableFolder) / ".." / "share" / "wattle" / "assets";
        std::error_code ec;
        if (fs::is_regular_file(installed / "scenes" / "order.json", ec))
            return fs::weakly_canonical(installed, ec).string();
    }
    return sourceTree;
}

std::string defaultAssetsRoot(const std::string& sourceTree) {
    char* base = SDL_GetBasePath();
    // SDL may return null here; the empty folder then skips the probe.
    std::string folder = base ? base : "";
    SDL_free(base);
    return findAssetsRoot(folder, sourceTree);
}

}  // namespace wattle
