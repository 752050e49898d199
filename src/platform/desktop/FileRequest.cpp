#include "platform/FileRequest.h"

#include <atomic>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

namespace wattle {

namespace {
class FileRequest : public FetchRequest {
public:
    FileRequest(std::string path, int version, std::shared_ptr<LocalFileFetcher::Cache> cache)
        : worker_([this, path = std::move(path), version, cache](std::stop_token stop) {
              read(path, version, *cache, stop);
          }) {}
    ~FileRequest() override {
        worker_.request_stop();
        worker_.join();
    }
    bool done() const override { return done_.load(std::memory_order_acquire); }
    float progress() const override { return progress_.load(std::memory_order_relaxed); }
    std::optional<std::string> error() const override {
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
            std::vector<char> buffer(kFetchChunk);
            std::streamoff total = 0;
            while (in && !stop.stop_requested()) {
                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                total += in.gcount();
                if (size > 0)
                    progress_.store(static_cast<float>(static_cast<double>(total) / size),
                                    std::memory_order_relaxed);
            }
            if (stop.stop_requested())
                error = "the fetch of " + path + " was stopped";
            else if (in.bad() || total != size)
                error = "cannot read " + path;
        }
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
}  // namespace

std::shared_ptr<FetchRequest> startFileRequest(std::string path, int version,
                                               std::shared_ptr<LocalFileFetcher::Cache> cache) {
    return std::make_shared<FileRequest>(std::move(path), version, std::move(cache));
}

}  // namespace wattle
