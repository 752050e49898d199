/*
 * Reads a local file from start to end without keeping its bytes, and remembers the path and
 * version. fetch() checks the address, then the cache, and returns either a request already
 * settled or one that reads in 1 MiB chunks. Only a complete read enters the cache, which the
 * fetcher and its requests share. Threaded builds publish the result through atomics and a mutex;
 * the browser build reads inside done(), so a request there advances only when done() is polled.
 */
#include "platform/ResourceFetcher.h"

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace wattle {

namespace {
constexpr std::size_t kChunk = 1 << 20;  // bytes read between progress updates
constexpr const char* kScheme = "file://";

ResourceFetcher* g_instance = nullptr;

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

// Held by shared_ptr, so a request still reading can record its result after the fetcher is gone.
// One version is kept per path: reading version 2 replaces version 1, and a later fetch of version
// 1 reads the file again.
struct LocalFileFetcher::Cache {
    std::mutex mutex;
    std::map<std::string, int> fetched;  // path -> version read whole
};

namespace {
#ifndef __EMSCRIPTEN__
class FileRequest : public FetchRequest {
public:
    FileRequest(std::string path, int version, std::shared_ptr<LocalFileFetcher::Cache> cache)
        : worker_([this, path = std::move(path), version, cache](std::stop_token stop) {
              read(path, version, *cache, stop);
          }) {}
    // Dropping the last reference cancels the read. The join waits for the chunk in progress, so
    // the thread never outlives the fields it writes.
    ~FileRequest() override {
        worker_.request_stop();
        worker_.join();
    }
    bool done() const override { return done_.load(std::memory_order_acquire); }
    float progress() const override { return progress_.load(std::memory_order_relaxed); }
    std::optional<std::string> error() const override {
        // error_ is written before done_ is set, so the text is final once done() is true; before
        // that, an absent error does not mean success.
        if (!done())
            return std::nullopt;
        std::lock_guard lock(mutex_);
        return error_;
    }

private:
    void read(const std::string& path, int version, LocalFileFetcher::Cache& cache,
              std::stop_token stop) {
        std::optional<std::string> error;
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) {
            error = "cannot open " + path;
        } else {
            std::streamoff size = in.tellg();
            in.seekg(0);
            std::vector<char> buffer(kChunk);
            std::streamoff total = 0;
            while (in && !stop.stop_requested()) {
                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                total += in.gcount();
                // An empty file skips the division; its first read ends with total 0 equal to size
                // 0, which is a success.
                if (size > 0)
                    progress_.store(static_cast<float>(static_cast<double>(total) / size),
                                    std::memory_order_relaxed);
            }
            // Reaching the end also puts the stream in a failed state, so success is judged by the
            // byte count: a file that shrank or grew during the read is an error. A stop wins even
            // if the last chunk was already read.
            if (stop.stop_requested())
                error = "the fetch of " + path + " was stopped";
            else if (in.bad() || total != size)
                error = "cannot read " + path;
        }
        // The cache entry goes in before done_ is set, so a fetch made right after the game sees
        // success finds it.
        if (!error) {
            progress_.store(1, std::memory_order_relaxed);
            std::lock_guard lock(cache.mutex);
            cache.fetched[path] = version;
        }
        {
            std::lock_guard lock(mutex_);
            error_ = std::move(error);
        }
        done_.store(true, std::memory_order_release);
    }

    std::atomic<bool> done_{false};
    std::atomic<float> progress_{0};
    mutable std::mutex mutex_;
    std::optional<std::string> error_;
    std::jthread worker_;  // last: it starts reading once the fields above exist
};
#else
// A browser page has no threads: the file is read one chunk each time the game polls the
// request (once a frame), so the page never stops for a whole pack.
class FileRequest : public FetchRequest {
public:
    FileRequest(std::string path, int version, std::shared_ptr<LocalFileFetcher::Cache> cache)
        : path_(std::move(path)),
          version_(version),
          cache_(std::move(cache)),
          in_(path_, std::ios::binary | std::ios::ate),
          buffer_(kChunk) {
        // A file that does not open is settled here, and done() then returns true without reading.
        if (!in_) {
            finish("cannot open " + path_);
            return;
        }
        size_ = in_.tellg();
        in_.seekg(0);
    }
    bool done() const override {
        if (!done_)
            readChunk();
        return done_;
    }
    float progress() const override { return progress_; }
    std::optional<std::string> error() const override {
        if (!done_)
            return std::nullopt;
        return error_;
    }

private:
    // Reads at most one chunk. The end shows only in a short read: 2.5 MiB takes three calls, and
    // so does exactly 2 MiB, whose third call reads 0 bytes.
    void readChunk() const {
        in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        total_ += in_.gcount();
        if (size_ > 0)
            progress_ = static_cast<float>(static_cast<double>(total_) / size_);
        if (in_.bad() || (!in_ && total_ != size_)) {
            finish("cannot read " + path_);
        } else if (!in_) {
            progress_ = 1;
            cache_->fetched[path_] = version_;
            finish(std::nullopt);
        }
    }
    void finish(std::optional<std::string> error) const {
        error_ = std::move(error);
        done_ = true;
        in_.close();
    }

    std::string path_;
    int version_;
    std::shared_ptr<LocalFileFetcher::Cache> cache_;
    mutable std::ifstream in_;
    mutable std::vector<char> buffer_;
    mutable std::streamoff size_ = 0;
    mutable std::streamoff total_ = 0;
    mutable bool done_ = false;
    mutable float progress_ = 0;
    mutable std::optional<std::string> error_;
};
#endif

LocalFileFetcher& localFetcher() {
    static LocalFileFetcher fetcher;
    return fetcher;
}
}  // namespace

ResourceFetcher& ResourceFetcher::instance() {
    return g_instance ? *g_instance : localFetcher();
}

void ResourceFetcher::setInstance(ResourceFetcher* fetcher) {
    g_instance = fetcher;
}

bool localPathOfAddress(const std::string& address, std::string& path, std::string& error) {
    std::string scheme = kScheme;
    if (address.compare(0, scheme.size(), scheme) != 0) {
        error = "only local file addresses (file://) can be fetched: " + address;
        return false;
    }
    path = address.substr(scheme.size());
    if (path.empty() || path[0] != '/') {
        error = "a file address needs an absolute path: " + address;
        return false;
    }
    return true;
}

std::shared_ptr<FetchRequest> LocalFileFetcher::fetch(const std::string& address, int version) {
    std::string path, error;
    if (!localPathOfAddress(address, path, error))
        return std::make_shared<SettledRequest>(error);
    if (!cache_)
        cache_ = std::make_shared<Cache>();
    {
        std::lock_guard lock(cache_->mutex);
        auto it = cache_->fetched.find(path);
        if (it != cache_->fetched.end() && it->second == version)
            return std::make_shared<SettledRequest>(std::nullopt);
    }
    return std::make_shared<FileRequest>(path, version, cache_);
}

// A read still running can add its entry after this returns.
void LocalFileFetcher::clearCache() {
    if (!cache_)
        return;
    std::lock_guard lock(cache_->mutex);
    cache_->fetched.clear();
}

}  // namespace wattle
