#pragma once
// The read behind a local fetch, in each platform's form: a desktop reads on a thread of its
// own, a browser page (which has none) one chunk each time the request is polled.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ResourceFetcher.h"

namespace wattle {

inline constexpr std::size_t kFetchChunk = 1 << 20;  // bytes read between progress updates

struct LocalFileFetcher::Cache {
    std::mutex mutex;
    std::map<std::string, int> fetched;  // path -> version read whole
};

// Starts reading `path` whole; once it is read, the cache knows it at `version`.
std::shared_ptr<FetchRequest> startFileRequest(std::string path, int version,
                                               std::shared_ptr<LocalFileFetcher::Cache> cache);

}  // namespace wattle
