// What the worst file each content limit lets through costs in memory: every case builds the
// largest file its cap allows, loads it in a process of its own, and reports that process's peak
// resident memory above what it held before the load (peak_MB). The README's limits table
// quotes these figures.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/app/Demo.h"
#include "engine/core/ContentLimits.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace wattle {
namespace {

namespace fs = std::filesystem;

// Resident kilobytes now, or at the process's peak (VmHWM).
long residentKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

// Runs `load` in a child process; its peak resident memory above what it held at the start, MB.
double childPeakMb(const std::function<void()>& load) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        long before = residentKb("VmRSS:");
        load();
        long peak = residentKb("VmHWM:");
        double mb = static_cast<double>(peak - before) / 1024;
        if (::write(pipeFds[1], &mb, sizeof mb) != sizeof mb)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    double mb = -1;
    if (::read(pipeFds[0], &mb, sizeof mb) != sizeof mb)
        mb = -1;
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    return mb;
}

// The whole game with `args`: its peak resident memory, MB, as the system counts it.
double gamePeakMb(const std::string& args) {
    pid_t child = ::fork();
    if (child == 0) {
        std::string cmd = std::string(WATTLE_BINARY) + " " + args + " >/dev/null 2>&1";
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

std::string repeated(const std::string& piece, std::size_t count) {
    std::string s;
    s.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) s += piece;
    return s;
}

// A folder of this run's own (mkdtemp: another checkout's run never shares it); each benchmark
// removes it when done.
fs::path scratch() {
    std::string dir = (fs::temp_directory_path() / "wattle-bench-limits-XXXXXX").string();
    if (!::mkdtemp(dir.data()))
        throw std::runtime_error("cannot make a folder like " + dir);
    return dir;
}

void report(benchmark::State& state, double mb, const char* what) {
    state.counters["peak_MB"] = mb;
    state.SetLabel(what);
    if (mb < 0)
        state.SkipWithError("the measuring process failed");
}

// A content file of as many values as a file may hold: empty objects, the cheapest text per
// value there is.
void BM_PeakAtValueCap(benchmark::State& state) {
    std::string text = "[";
    text += repeated("{},", kMaxJsonValuesPerFile - 2);
    text += "{}]";
    double mb = 0;
    for (auto _ : state)
        mb = childPeakMb([&] { benchmark::DoNotOptimize(parseContentJson("x.json", text)); });
    report(state, mb, "2,000,000 empty objects parsed");
}
BENCHMARK(BM_PeakAtValueCap)->Iterations(1)->Unit(benchmark::kMillisecond);

// Past the cap: the parse stops there instead of building the rest.
void BM_PeakPastValueCap(benchmark::State& state) {
    std::string text = "[";
    text += repeated("{},", 20000000);  // a 60 MB file
    text += "{}]";
    double mb = 0;
    for (auto _ : state)
        mb = childPeakMb([&] {
            try {
                parseContentJson("x.json", text);
            } catch (const std::exception&) {
            }
        });
    report(state, mb, "20,000,000 empty objects, refused at the cap");
}
BENCHMARK(BM_PeakPastValueCap)->Iterations(1)->Unit(benchmark::kMillisecond);

// A scene of the most objects a file may build, in the game.
void BM_PeakAtObjectCap(benchmark::State& state) {
    fs::path dir = scratch();
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directories(dir / "assets" / "templates");
    {
        std::ofstream out(dir / "assets" / "scenes" / "Many.json");
        out << "{\"objects\": [" << repeated(R"({"name": "o"},)", kMaxObjectsPerFile - 1)
            << R"({"name": "o"}]})";
    }
    double mb = 0;
    for (auto _ : state)
        mb = gamePeakMb("--headless --frames 3 --assets " + (dir / "assets").string() +
                        " --scene Many --prefs " + (dir / "prefs.json").string());
    report(state, mb, "100,000 objects, the whole game");
    fs::remove_all(dir);
}
BENCHMARK(BM_PeakAtObjectCap)->Iterations(1)->Unit(benchmark::kMillisecond);

// Terrains at a scene's cap of height samples (15 at full resolution, each with its collider),
// two of them of 700 x 700 units with grass at one clump a square unit (980,000 clumps, which
// a window draws; a headless run makes none), in the game.
void BM_PeakAtTerrainCaps(benchmark::State& state) {
    fs::path dir = scratch();
    fs::create_directories(dir / "assets");
    fs::copy(WATTLE_ASSETS_DIR, dir / "assets",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    {
        std::ofstream out(dir / "assets" / "scenes" / "Fields.json");
        out << "{\"objects\": [";
        for (int i = 0; i < 15; ++i)
            out << (i ? "," : "") << R"({"name": "T)" << i << R"(", "position": [)" << i * 200
                << R"(, 0, 0], "components": [{"type": "Terrain", "resolution": 257, )"
                << R"("size": [700, 5, 700], "grassDensity": )" << (i < 2 ? 1 : 0)
                << R"(}, {"type": "MeshCollider"}]})";
        out << "]}";
    }
    double mb = 0;
    for (auto _ : state)
        mb = gamePeakMb("--headless --frames 3 --scene Fields --prefs " +
                        (dir / "prefs.json").string() + " --assets " + (dir / "assets").string());
    report(state, mb, "15 terrains of 257 x 257 samples with colliders, the whole game");
    fs::remove_all(dir);
}
BENCHMARK(BM_PeakAtTerrainCaps)->Iterations(1)->Unit(benchmark::kMillisecond);

// Demos at their caps: the most frames (a day at 60 a second), and the most events, in lines of
// the most values a line may hold.
void BM_PeakAtDemoCaps(benchmark::State& state) {
    const bool frames = state.range(0) == 0;
    std::string text = "WATTLE-DEMO 1\n{\"seed\":1,\"scene\":\"Title\",\"prefs\":null}\n";
    std::size_t count = 0;
    if (frames) {
        text += repeated("{\"dt\":0.016666668}\n", kMaxDemoFrames);
        count = kMaxDemoFrames;
    } else {
        const std::size_t perLine = kMaxDemoLineValues / 4 - 10;  // ["key","r",1]: four values
        const std::string line = "{\"dt\":0.016666668,\"in\":[" +
                                 repeated(R"(["key","r",1],)", perLine - 1) + R"(["key","r",1]]})" +
                                 "\n";
        count = kMaxDemoEvents / perLine;
        text += repeated(line, count);
    }
    text += "{\"end\":" + std::to_string(count) + ",\"state\":\"0\"}\n";
    double mb = 0;
    for (auto _ : state)
        mb = childPeakMb([&] {
            std::istringstream in(text);
            benchmark::DoNotOptimize(parseDemo(in, "x.wdm").ok());
        });
    const std::string what = frames ? std::to_string(count) + " frames"
                                    : std::to_string(count * (kMaxDemoLineValues / 4 - 10)) +
                                          " events in lines of 100,000 values";
    report(state, mb, what.c_str());
}
BENCHMARK(BM_PeakAtDemoCaps)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wattle
