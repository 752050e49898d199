#pragma once
// GPU time of each pass, from timer queries (EXT_disjoint_timer_query) where the context offers
// them: a few frames of queries in flight, read back once their results are in, never waited for.
// Frames the driver marks disjoint (the GPU's clock jumped) are left out.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace wattle {

struct PassTime {
    std::string pass;
    double milliseconds = 0;  // mean over `frames`
    int frames = 0;
};

class PassTimer {
public:
    PassTimer() = default;
    ~PassTimer();
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

    // Whether the current context has timer queries (looked up once).
    static bool supported();
    // Starts timing `passes` named passes; false when the context has no timer queries.
    bool start(const std::vector<std::string>& passNames);
    bool running() const { return !names_.empty(); }

    void beginFrame();  // collects what has come in
    void begin(std::size_t pass);
    void end();
    std::vector<PassTime> results() const;

private:
    static constexpr std::size_t kDepth = 4;  // frames in flight
    void collect(std::size_t slot);

    std::vector<std::string> names_;
    std::vector<GLuint> queries_;  // kDepth rows of one query a pass
    std::vector<bool> issued_;
    std::vector<double> totalNs_;
    std::vector<int> frames_;
    std::size_t slot_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace wattle
