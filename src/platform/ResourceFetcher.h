#pragma once
// The cached fetch of a local file address ("file://" + absolute path). The file is read on a
// background thread (in a browser page, which has none, one chunk at each poll); the game polls
// the request once a frame for done, progress and error. Only
// local file addresses are fetched: any other address is refused with an error text, so nothing
// here ever reaches the network or a shell.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/WorldService.h"

namespace wattle {

class World;

class FetchRequest {
public:
    virtual ~FetchRequest() = default;
    virtual bool done() const = 0;
    virtual float progress() const = 0;  // 0..1
    // Absent while running and when the fetch succeeded.
    virtual std::optional<std::string> error() const = 0;
};

class ResourceFetcher : public WorldService {
public:
    virtual ~ResourceFetcher() = default;
    // Starts fetching `address`; a file already fetched whole with the same version is done at
    // once.
    virtual std::shared_ptr<FetchRequest> fetch(const std::string& address, int version) = 0;

    // The world's: the local-file one unless another was put in place (World::setService).
    static ResourceFetcher& of(World& world);
};

class LocalFileFetcher : public ResourceFetcher {
public:
    std::shared_ptr<FetchRequest> fetch(const std::string& address, int version) override;
    // Forgets what was fetched (a test, or a pack replaced on disk).
    void clearCache();

    // Files read whole, by path and version; shared with the reading threads.
    struct Cache;

private:
    std::shared_ptr<Cache> cache_;
};

// The path of a "file://" address; any other address fails.
Result<std::string> localPathOfAddress(const std::string& address);

}  // namespace wattle
