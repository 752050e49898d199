#include "platform/ResourceFetcher.h"

#include "engine/core/World.h"
#include "platform/FileRequest.h"

namespace wattle {

namespace {
constexpr const char* kScheme = "file://";

// A request that is decided before it starts: a refused address, or a cached file.
class SettledRequest : public FetchRequest {
public:
    // No error means a cache hit: the caller sees success on its first poll.
    explicit SettledRequest(std::optional<std::string> error) : error_(std::move(error)) {}
    bool done() const override { return true; }
    float progress() const override { return 1; }
    std::optional<std::string> error() const override { return error_; }

private:
    std::optional<std::string> error_;
};

}  // namespace

ResourceFetcher& ResourceFetcher::of(World& world) {
    if (auto* s = world.service<ResourceFetcher>())
        return *s;
    return world.addService<ResourceFetcher>(std::make_unique<LocalFileFetcher>());
}

Result<std::string> localPathOfAddress(const std::string& address) {
    std::string scheme = kScheme;
    if (address.compare(0, scheme.size(), scheme) != 0)
        return fail("only local file addresses (file://) can be fetched: " + address);
    std::string path = address.substr(scheme.size());
    if (path.empty() || path[0] != '/')
        return fail("a file address needs an absolute path: " + address);
    return path;
}

std::shared_ptr<FetchRequest> LocalFileFetcher::fetch(const std::string& address, int version) {
    Result<std::string> local = localPathOfAddress(address);
    if (!local)
        return std::make_shared<SettledRequest>(local.error());
    const std::string& path = *local;
    if (!cache_)
        cache_ = std::make_shared<Cache>();
    {
        std::lock_guard lock(cache_->mutex);
        auto it = cache_->fetched.find(path);
        if (it != cache_->fetched.end() && it->second == version)
            return std::make_shared<SettledRequest>(std::nullopt);
    }
    return startFileRequest(path, version, cache_);
}

// A read still running can add its entry after this returns.
void LocalFileFetcher::clearCache() {
    if (!cache_)
        return;
    std::lock_guard lock(cache_->mutex);
    cache_->fetched.clear();
}

}  // namespace wattle
