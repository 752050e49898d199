// The windowed game's picture, taken under a virtual display: every level scene from the player's
// start shows its sky above and its ground below, a turkey in front of the camera is where the
// camera puts it, and a higher quality level draws more (shadows, grass) than the lowest; a timed
// playback measures every pass, drawing each frame beside the next one's step. The pictures stay in
// the build folder (screenshots/) for a person to look at.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/render/RenderMath.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    float r = 0, g = 0, b = 0;
    float luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float distanceTo(Rgb o) const {
        return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)});
    }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // The mean colour of a 5 x 5 square around a pixel.
    Rgb at(int x, int y) const {
        Rgb sum;
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int px = std::clamp(x + dx, 0, width - 1), py = std::clamp(y + dy, 0, height - 1);
                const unsigned char* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
                sum.r += p[0] / 255.0f;
                sum.g += p[1] / 255.0f;
                sum.b += p[2] / 255.0f;
                ++n;
            }
        return {sum.r / n, sum.g / n, sum.b / n};
    }
    float luminanceSpread() const {
        double s = 0, s2 = 0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4 * 97) {
            double l = (0.299 * rgba[i] + 0.587 * rgba[i + 1] + 0.114 * rgba[i + 2]) / 255.0;
            s += l;
            s2 += l * l;
            ++n;
        }
        double mean = s / n;
        return static_cast<float>(std::sqrt(std::max(0.0, s2 / n - mean * mean)));
    }
};

class WindowedPicture : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        shots = fs::path(WATTLE_BINARY).parent_path() / "screenshots";
        fs::create_directories(shots);
    }

    struct Shot {
        Picture picture;
        int drawCalls = 0;
        long long triangles = 0;
    };
    // Runs the game windowed with `args`, a picture taken after `seconds`, and reads it back.
    Shot take(const std::string& name, const std::string& args, double seconds = 2.5) {
        // Taken in this run's own folder, then kept in the build folder for a person to see.
        fs::path png = work / (name + ".png");
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " +
                          std::string(WATTLE_BINARY) + " " + args + " --prefs " +
                          (work / "prefs.json").string() + " --screenshot-after " +
                          std::to_string(seconds) + " " + png.string() + " >" +
                          (work / "out").string() + " 2>" + (work / "err").string();
        int status = std::system(cmd.c_str());
        std::string out = slurp(work / "out"), err = slurp(work / "err");
        Shot shot;
        if (err.find("Cannot open a window") != std::string::npos) {
            skipped = err;
            return shot;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << err;
        std::smatch m;
        EXPECT_TRUE(std::regex_search(out, m, std::regex(R"((\d+) draw calls, (\d+) triangles)")))
            << out;
        if (!m.empty()) {
            shot.drawCalls = std::stoi(m[1]);
            shot.triangles = std::stoll(m[2]);
        }
        std::error_code ec;
        fs::copy_file(png, shots / png.filename(), fs::copy_options::overwrite_existing, ec);
        int channels = 0;
        unsigned char* data = stbi_load(png.string().c_str(), &shot.picture.width,
                                        &shot.picture.height, &channels, 4);
        EXPECT_NE(data, nullptr) << png;
        if (data) {
            shot.picture.rgba.assign(data, data + static_cast<std::size_t>(shot.picture.width) *
                                                      shot.picture.height * 4);
            stbi_image_free(data);
        }
        return shot;
    }
    std::string script(const std::string& name, const std::string& text) {
        fs::path p = work / name;
        std::ofstream(p) << text;
        return p.string();
    }

    fs::path shots;
    TempDir temp_{"wattle-pictures"};
    fs::path work = temp_.path();
    std::string skipped;
};

Rgb colourField(const nlohmann::json& c) {
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
}

TEST_F(WindowedPicture, EveryLevelShowsItsSkyAboveAndItsGroundBelow) {
    enum class Ground { Grass, Wood, Stone };
    struct Case {
        int scene;
        int layout;  // a layout number that the scene holds
        Ground ground;
    };
    const Case cases[] = {
        {1, 1, Ground::Grass}, {2, 3, Ground::Wood}, {3, 2, Ground::Grass}, {4, 4, Ground::Stone}};
    for (const Case& c : cases) {
        std::string level = "Level" + std::to_string(c.scene);
        SCOPED_TRACE(level);
        std::string s = script(level + ".txt", "set LoadedLevel " + std::to_string(c.layout) +
                                                   "\nscene " + level + "\nseconds 3\n");
        Shot shot = take(level, "--scene Title --exec " + s);
        if (!skipped.empty())
            GTEST_SKIP() << skipped;
        const Picture& p = shot.picture;
        ASSERT_EQ(p.width, 1280);
        ASSERT_EQ(p.height, 720);
        EXPECT_GT(p.luminanceSpread(), 0.04f) << "a flat picture";
        EXPECT_GT(shot.drawCalls, 3);

        // The scene's own sky colours, from its environment.
        fs::path root = fs::path(WATTLE_FIXTURES_DIR).parent_path().parent_path();
        std::ifstream in(root / "assets" / "scenes" / (level + ".json"));
        nlohmann::json scene = nlohmann::json::parse(in);
        Rgb top, horizon;
        for (const auto& o : scene["objects"])
            for (const auto& comp : o.value("components", nlohmann::json::array()))
                if (comp["type"] == "Environment") {
                    top = colourField(comp["skyTop"]);
                    horizon = colourField(comp["skyHorizon"]);
                }
        // The camera looks level from the start: the top middle is sky, between its horizon and
        // top colours; the middle below the horizon, between the arms, is ground.
        // Beams and roofs may cross the top middle: of a row of points up there, the one most
        // like the sky stands for it.
        Rgb mid{(top.r + horizon.r) / 2, (top.g + horizon.g) / 2, (top.b + horizon.b) / 2};
        Rgb sky = p.at(640, 150), ground = p.at(640, 560);
        for (int y : {110, 150, 190})
            for (int x = 320; x <= 960; x += 40)
                if (p.at(x, y).distanceTo(mid) < sky.distanceTo(mid))
                    sky = p.at(x, y);
        EXPECT_GE(sky.r, std::min(top.r, horizon.r) - 0.1f);
        EXPECT_LE(sky.r, std::max(top.r, horizon.r) + 0.1f);
        EXPECT_GE(sky.b, std::min(top.b, horizon.b) - 0.1f);
        EXPECT_LE(sky.b, std::max(top.b, horizon.b) + 0.1f);
        EXPECT_GT(ground.distanceTo(sky), 0.2f);
        switch (c.ground) {
            case Ground::Grass:
                EXPECT_GT(ground.g, ground.r);
                EXPECT_GT(ground.g, ground.b);
                break;
            case Ground::Wood:
                EXPECT_GT(ground.r, ground.g);
                EXPECT_GT(ground.g, ground.b);
                break;
            case Ground::Stone:
                EXPECT_LT(std::abs(ground.r - ground.g), 0.12f);
                EXPECT_GT(ground.r, ground.b);
                break;
        }
    }
}

TEST_F(WindowedPicture, ATurkeyAheadIsWhereTheCameraPutsItAndThingsCastShadowsAboveTheLowestLevel) {
    std::string fixture = "--assets " + std::string(WATTLE_FIXTURES_DIR) + " --scene RenderYard";
    Shot normal = take("RenderYard-quality2", fixture + " --quality 2", 0.2);
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
    Shot lowest = take("RenderYard-quality0", fixture + " --quality 0", 0.2);
    ASSERT_FALSE(normal.picture.rgba.empty());
    ASSERT_FALSE(lowest.picture.rgba.empty());

    // The fixture's camera: 1.7 up, pitched 10 degrees down, 60 degrees of view.
    Mat4 vp = Mat4::perspective(60, 1280.0f / 720.0f, 0.1f, 400) *
              Mat4::view({0, 1.7f, 0}, Quat::fromEuler(10, 0, 0));
    auto pixel = [&](const Picture& pic, Vec3 world) {
        Vec3 ndc = vp.transformPoint(world);
        int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * pic.width);
        int y = static_cast<int>((0.5f - ndc.y * 0.5f) * pic.height);
        return pic.at(x, y);
    };
    for (const Shot* s : {&normal, &lowest}) {
        const Picture& p = s->picture;
        Rgb body = pixel(p, {0, 0.7f, 6}), head = pixel(p, {0, 1.25f, 6.35f});
        Rgb sky = pixel(p, {0, 40, 100}), ground = pixel(p, {1.5f, 0, 4});
        // Bronze-brown feathers: red over blue, and dark.
        EXPECT_GT(body.r, body.b + 0.05f);
        EXPECT_LT(body.luminance(), 0.45f);
        EXPECT_GT(head.b, head.r);  // blue-grey skin
        EXPECT_GT(sky.b, 0.7f);
        EXPECT_GT(sky.b, sky.r + 0.1f);
        EXPECT_GT(ground.g, ground.r);
        EXPECT_GT(ground.g, ground.b);
    }
    // The post's shadow falls away from the sun (behind the camera, to the left): dark on the
    // ground at the normal level, absent at the lowest.
    Vec3 shaded{-2.25f, 0, 9.3f}, lit{-0.8f, 0, 9.3f};
    float normalRatio =
        pixel(normal.picture, shaded).luminance() / pixel(normal.picture, lit).luminance();
    float lowestRatio =
        pixel(lowest.picture, shaded).luminance() / pixel(lowest.picture, lit).luminance();
    EXPECT_LT(normalRatio, 0.75f);
    EXPECT_GT(lowestRatio, 0.85f);
    // A plane turned face down, its back to the sun, still shades the ground (it has one side).
    Vec3 underShade{3.2f, 0, 9.25f};
    EXPECT_LT(
        pixel(normal.picture, underShade).luminance() / pixel(normal.picture, lit).luminance(),
        0.75f);
    // The pictured frame may sample the sun's map drawn a frame before, so its own count need
    // not hold the casters; it never draws less than the lowest level.
    EXPECT_GE(normal.triangles, lowest.triangles);
}

TEST_F(WindowedPicture, TheLowestLevelDrawsNeitherShadowsNorGrass) {
    Shot counts[2];
    int levels[2] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        std::string q = std::to_string(levels[i]);
        std::string s =
            script("q" + q + ".txt", "set GraphicsQuality " + q + "\nscene Level1\nseconds 3\n");
        counts[i] = take("Level1-quality" + q, "--scene Title --exec " + s);
        if (!skipped.empty())
            GTEST_SKIP() << skipped;
    }
    // Grass within 40 units and a shadow pass: thousands of triangles more, and more calls.
    EXPECT_GT(counts[1].triangles, counts[0].triangles + 3000);
    EXPECT_GT(counts[1].drawCalls, counts[0].drawCalls);
    EXPECT_GT(counts[0].triangles, 1000);  // the lowest level still draws the level
}

TEST_F(WindowedPicture, ATimedPlaybackTimesEveryPassAndLeavesOutTheOnesAskedFor) {
    // A short recording of the render yard, played back timed with the passes measured.
    std::string fixture = "--assets " + std::string(WATTLE_FIXTURES_DIR) + " --scene RenderYard";
    std::string demo = (work / "yard.demo").string(), prefs = (work / "prefs.json").string();
    std::string rec = std::string(WATTLE_BINARY) + " --headless " + fixture + " --prefs " + prefs +
                      " --record " + demo + " --exec " + script("rec.txt", "frames 20\n") +
                      " >/dev/null 2>&1";
    ASSERT_EQ(std::system(rec.c_str()), 0) << rec;
    auto timed = [&](const std::string& env) {
        std::string cmd =
            env + " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x360x24' " +
            std::string(WATTLE_BINARY) + " " + fixture + " --timedemo " + demo +
            " --width 640 --height 360 --prefs " + prefs + " >" + (work / "out").string() + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << slurp(work / "out");
        return slurp(work / "out");
    };
    std::string out = timed("WATTLE_PASS_TIMES=1");
    if (out.find("Cannot open a window") != std::string::npos)
        GTEST_SKIP() << out;
    // Played with each frame drawn beside the next one's step, and still ending in the recorded
    // state (the run's status says so).
    EXPECT_NE(out.find("Window: each frame is drawn while the next one steps"), std::string::npos)
        << out;
    if (out.find("no timer queries") != std::string::npos)
        GTEST_SKIP() << "this display has no timer queries";
    for (const char* pass : {"shadow map", "opaque", "terrain and grass", "sky", "see-through",
                             "particles and lines", "in hand", "upscale", "interface"}) {
        SCOPED_TRACE(pass);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            out, m,
            std::regex("pass " + std::string(pass) + R"( +([0-9.]+) ms GPU \((\d+) frames\))")))
            << out;
        EXPECT_GT(std::stoi(m[2]), 10);  // the results come in while it plays
    }
    // Without the opaque objects and the terrain, fewer calls a frame; a wrong name is named.
    auto calls = [](const std::string& text) {
        std::smatch m;
        return std::regex_search(text, m, std::regex(R"(([0-9.]+) draw calls)")) ? std::stod(m[1])
                                                                                 : -1.0;
    };
    std::string fewer = timed("WATTLE_SKIP_PASSES=opaque,terrain\\ and\\ grass,nonsense");
    EXPECT_LT(calls(fewer), calls(out) - 1) << fewer;
    EXPECT_NE(fewer.find("no pass is called \"nonsense\""), std::string::npos) << fewer;
}

}  // namespace
}  // namespace wattle::test
