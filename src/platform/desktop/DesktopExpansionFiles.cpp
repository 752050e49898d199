#include "platform/desktop/DesktopExpansionFiles.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace wattle {

std::optional<std::string> DesktopExpansionFiles::expansionFilePath() const {
    char* base = SDL_GetPrefPath("Wattle", "Wattle");
    if (!base)
        return std::nullopt;  // no user data folder: as an unmounted storage
    std::string folder = std::string(base) + "expansion";
    SDL_free(base);
    return folder;
}

std::optional<std::string> DesktopExpansionFiles::mainExpansionFilePath(
    const std::string& folder) const {
    return mainPackIn(folder);
}

void DesktopExpansionFiles::startDownload() {
    Log::line("No app store on this platform: the data pack cannot be downloaded here");
}

std::unique_ptr<ExpansionFiles> platformExpansionFiles() {
    return std::make_unique<DesktopExpansionFiles>();
}

}  // namespace wattle
