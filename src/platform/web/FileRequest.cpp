#include "platform/FileRequest.h"

#include <fstream>
#include <optional>
#include <vector>

namespace wattle {

namespace {
// A browser page has no threads: the file is read one chunk each time the game polls the
// request (once a frame), so the page never stops for a whole pack.
class FileRequest : public FetchRequest {
public:
    FileRequest(std::string path, int version, std::shared_ptr<LocalFileFetcher::Cache> cache)
        : path_(std::move(path)),
          version_(version),
          cache_(std::move(cache)),
          in_(path_, std::ios::binary | std::ios::ate),
          buffer_(kFetchChunk) {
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
}  // namespace

std::shared_ptr<FetchRequest> startFileRequest(std::string path, int version,
                                               std::shared_ptr<LocalFileFetcher::Cache> cache) {
    return std::make_shared<FileRequest>(std::move(path), version, std::move(cache));
}

}  // namespace wattle
