#include "engine/app/DemoPlayback.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/app/App.h"
#include "engine/app/Demo.h"
#include "engine/app/WindowedBackend.h"
#include "engine/console/StateDump.h"
#include "engine/core/Log.h"
#include "engine/input/ActionInput.h"

namespace wattle {

int playDemo(DemoPlayer& player, const DemoPlayback& run) {
    using Clock = std::chrono::steady_clock;
    ActionInput& input = ActionInput::of(run.world);
    input.setLiveInputBlocked(true);
    std::vector<double> times;
    times.reserve(player.demo().frames.size());
    long long drawCalls = 0, triangles = 0;
    WindowedBackend* window = run.window;
    Clock::time_point begin = Clock::now();
    while (!player.done()) {
        Result<float> delta = player.feedNext(run.world, run.console);
        if (!delta) {
            Log::warning(delta.error());
            return kExitBadInput;
        }
        if (player.quitPlayed())
            break;
        Clock::time_point t0 = Clock::now();
        bool more = run.frame(*delta);
        times.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        if (window) {
            drawCalls += window->lastFrameStats().drawCalls;
            triangles += window->lastFrameStats().triangles;
        }
        if (!more) {
            if (run.exitStatus() == kExitOk)
                return kExitOk;  // the window was closed
            Log::warning(run.file + ": the playback stopped at frame " +
                         std::to_string(player.frame()) + ": " + run.stopReason());
            return run.exitStatus();
        }
    }
    double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    int status = kExitOk;
    if (player.quitPlayed()) {
        // A quit ends the playback where it stands: the recording's end state is not reached,
        // so it is not compared, and the figures are those of the frames played.
        input.setLiveInputBlocked(false);
        if (player.frame() < player.demo().frames.size())
            Log::line(run.file + ": the demo quits at frame " + std::to_string(player.frame()) +
                      " of " + std::to_string(player.demo().frames.size()) +
                      ", before its end; its end state is not compared");
        if (run.timed)
            printTimedemo(times, seconds, drawCalls, triangles, window, run.out);
        return status;
    }
    if (Result<> fed = player.feedTail(run.world, run.console); !fed) {
        Log::warning(fed.error());
        return kExitBadInput;
    }
    input.setLiveInputBlocked(false);

    std::string state = stateFingerprint(run.world);
    if (state != player.demo().state) {
        Log::warning(run.file + ": the playback ended in another state than the recording (" +
                     state + ", recorded " + player.demo().state + ")");
        status = kExitExpectationFailed;
    }
    if (run.timed)
        printTimedemo(times, seconds, drawCalls, triangles, window, run.out);
    return status;
}

void printTimedemo(std::vector<double> times, double seconds, long long drawCalls,
                   long long triangles, const WindowedBackend* window, std::ostream& out) {
    // The longest frames and where they fell (counting from 1), for finding hitches: the
    // first is on the output line, the three longest in the log.
    std::vector<std::size_t> longest(times.size());
    for (std::size_t i = 0; i < longest.size(); ++i) longest[i] = i;
    std::size_t shown = std::min<std::size_t>(3, longest.size());
    std::partial_sort(longest.begin(), longest.begin() + static_cast<std::ptrdiff_t>(shown),
                      longest.end(),
                      [&](std::size_t a, std::size_t b) { return times[a] > times[b]; });
    std::string hitches = "timedemo: longest frames:";
    for (std::size_t i = 0; i < shown; ++i) {
        char part[64];
        std::snprintf(part, sizeof part, "%s %.3f ms (frame %zu)", i ? "," : "",
                      times[longest[i]] * 1000, longest[i] + 1);
        hitches += part;
    }
    std::size_t longestAt = shown ? longest[0] + 1 : 0;
    if (shown)
        Log::line(hitches);
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        if (times.empty())
            return 0.0;
        // Nearest rank: the smallest frame time that q of the frames do not exceed.
        std::size_t rank = static_cast<std::size_t>(std::ceil(q * times.size()));
        return times[std::clamp<std::size_t>(rank, 1, times.size()) - 1];
    };
    char line[200];
    std::snprintf(line, sizeof line,
                  "%zu frames, %.3f s, %.1f fps, median %.3f ms, 99th percentile %.3f ms, "
                  "longest %.3f ms (frame %zu)",
                  times.size(), seconds, seconds > 0 ? times.size() / seconds : 0.0, at(0.5) * 1000,
                  at(0.99) * 1000, at(1.0) * 1000, longestAt);
    out << line << '\n';
    if (window && !times.empty()) {
        std::snprintf(line, sizeof line, "%.1f draw calls, %.0f triangles per frame",
                      static_cast<double>(drawCalls) / times.size(),
                      static_cast<double>(triangles) / times.size());
        out << line << '\n';
        for (const PassTime& t : window->passTimes()) {
            std::snprintf(line, sizeof line, "pass %-20s %8.3f ms GPU (%d frames)", t.pass.c_str(),
                          t.milliseconds, t.frames);
            out << line << '\n';
        }
    }
    out.flush();
}

}  // namespace wattle
