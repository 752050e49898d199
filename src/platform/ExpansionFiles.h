#pragma once
// The app store's expansion-file service: where the store keeps an application's data packs,
// whether the main pack is there, and the store's own downloader. On Android the store provides
// it; on a desktop there is no store, so the desktop service says it is not Android and keeps a
// folder of its own under the user's data folder.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/WorldService.h"

namespace wattle {

class World;

class ExpansionFiles : public WorldService {
public:
    virtual ~ExpansionFiles() = default;

    virtual bool runningOnAndroid() const = 0;
    // The folder the store keeps this application's expansion files in; absent when the external
    // storage is not mounted.
    virtual std::optional<std::string> expansionFilePath() const = 0;
    // The main expansion file in `folder`, present only when that file exists. The path begins
    // with the folder's path.
    virtual std::optional<std::string> mainExpansionFilePath(const std::string& folder) const = 0;
    // Brings up the store's downloader over the game; the download runs outside the game.
    virtual void startDownload() = 0;

    // The world's: the platform's own unless another was put in place (World::setService).
    static ExpansionFiles& of(World& world);

    // The main pack's file name in the store's scheme: main.<version code>.<package>.obb
    static std::string mainFileName();
};

// The platform's own (desktop/ or web/).
std::unique_ptr<ExpansionFiles> platformExpansionFiles();

// The main pack in `folder`, when that file is there.
std::optional<std::string> mainPackIn(const std::string& folder);

}  // namespace wattle
