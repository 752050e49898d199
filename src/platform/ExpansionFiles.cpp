/*
 * Names the main data pack, looks for it on disk and picks the service that answers for the
 * platform. A caller asks instance() for a folder, then passes that folder to
 * mainExpansionFilePath; a service placed by setInstance takes precedence. The desktop and browser
 * services share one lookup, and their startDownload only writes a log line.
 */
#include "platform/ExpansionFiles.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace wattle {

namespace {
constexpr const char* kPackage = "org.wattle.game";
constexpr int kVersionCode = 1;  // the store's version code of the pack, not the game's version

// In a browser build instance() does not call this, hence the attribute.
[[maybe_unused]] DesktopExpansionFiles& desktop() {
    static DesktopExpansionFiles service;
    return service;
}
ExpansionFiles* g_instance = nullptr;
}  // namespace

ExpansionFiles& ExpansionFiles::instance() {
#ifdef __EMSCRIPTEN__
    static BrowserExpansionFiles page;
    return g_instance ? *g_instance : page;
#else
    return g_instance ? *g_instance : desktop();
#endif
}

void ExpansionFiles::setInstance(ExpansionFiles* service) {
    g_instance = service;
}

std::string DesktopExpansionFiles::mainFileName() {
    // With the constants above this gives main.1.org.wattle.game.obb.
    return "main." + std::to_string(kVersionCode) + "." + kPackage + ".obb";
}

std::optional<std::string> DesktopExpansionFiles::expansionFilePath() const {
    char* base = SDL_GetPrefPath("Wattle", "Wattle");
    if (!base)
        return std::nullopt;  // no user data folder: as an unmounted storage
    // SDL's path already ends in a separator, so none is added.
    std::string folder = std::string(base) + "expansion";
    SDL_free(base);
    return folder;
}

namespace {
std::optional<std::string> mainPackIn(const std::string& folder) {
    std::string path = folder + "/" + DesktopExpansionFiles::mainFileName();
    // With an error code the check returns false instead of throwing, so an unreadable folder
    // counts as having no pack.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    return path;
}
}  // namespace

std::optional<std::string> DesktopExpansionFiles::mainExpansionFilePath(
    const std::string& folder) const {
    return mainPackIn(folder);
}

std::optional<std::string> BrowserExpansionFiles::mainExpansionFilePath(
    const std::string& folder) const {
    return mainPackIn(folder);
}

void BrowserExpansionFiles::startDownload() {
    Log::line(
        "The data pack comes with the page; a missing one means a damaged download: reload "
        "the page");
}

void DesktopExpansionFiles::startDownload() {
    Log::line("No app store on this platform: the data pack cannot be downloaded here");
}

}  // namespace wattle
