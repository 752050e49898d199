// The interface as a player sees it, in a real window under a virtual display: the title, the
// weapon selection and a level with its heads-up display are drawn, each label's text lands
// where the layout puts it (the picture with the label and one without differ only there), and a
// real mouse click on the title's Play button starts a game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "engine/app/StartHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

bool load(const fs::path& png, Picture& p) {
    int n = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &p.width, &p.height, &n, 3);
    if (!data)
        return false;
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return true;
}

class InterfaceWindowed : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1"))
            GTEST_SKIP() << "xvfb-run is not installed";
        shots = fs::path(WATTLE_BINARY).parent_path() / "screenshots";
        fs::create_directories(shots);
    }

    // The scene windowed at 1280x720 from `assets`, its picture after a second written to `png`.
    void shoot(const fs::path& assets, const std::string& scene, const fs::path& png) {
        std::string cmd =
            "ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s "
            "'-screen 0 1280x720x24' " +
            std::string(WATTLE_BINARY) + " --assets " + assets.string() + " --scene " + scene +
            " --width 1280 --height 720 --prefs " + (dir / "prefs.json").string() +
            " --screenshot-after 1 " + png.string() + " >" + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(cmd.c_str());
        std::string out = slurp(dir / "out.txt");
        if (out.find("Cannot open a window") != std::string::npos)
            GTEST_SKIP() << out;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    }
    // A copy of the game's assets with one object of one file hidden (none for an empty name),
    // and the title's camera standing still, so that two pictures differ only by that object.
    fs::path assetsWithout(const std::string& file, const std::string& object) {
        fs::path copy = dir / ("assets-" + fs::path(file).stem().string() + "-" +
                               (object.empty() ? "all" : "without"));
        fs::remove_all(copy);
        fs::copy(WATTLE_ASSETS_DIR, copy, fs::copy_options::recursive);
        {
            nlohmann::json title = nlohmann::json::parse(slurp(copy / "scenes/Title.json"));
            for (auto& o : title["objects"])
                if (o.contains("components"))
                    for (auto& c : o["components"])
                        if (c.value("type", "") == "TitleCameraDrift")
                            c["degreesPerSecond"] = 0;
            std::ofstream(copy / "scenes/Title.json") << title.dump(1);
        }
        if (object.empty())
            return copy;
        nlohmann::json j = nlohmann::json::parse(slurp(copy / file));
        bool found = false;
        std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& o) {
            if (o.value("name", "") == object) {
                o["shown"] = false;
                found = true;
            }
            if (o.contains("children"))
                for (auto& c : o["children"]) walk(c);
        };
        if (j.contains("objects"))
            for (auto& o : j["objects"]) walk(o);
        else
            walk(j);
        EXPECT_TRUE(found) << object << " in " << file;
        std::ofstream(copy / file) << j.dump(1);
        return copy;
    }
    // Where the canvas lays the object out at 1280x720, run headless in this process; `show`
    // lists hidden objects to show first, by path from their root (a level's pause panel, its
    // options).
    ScreenRect laidOut(const std::string& scene, const std::string& path,
                       const std::vector<std::string>& show = {}) {
        Log::setStderr(false);
        TypeRegistry::instance().resetStatics();
        World world;
        runStartHooks(world);
        world.scenes().setAssetsRoot(WATTLE_ASSETS_DIR);
        world.scenes().loadNow(scene);
        world.step(1.0f / 60);
        for (const std::string& hidden : show)
            for (SceneObject* root : world.roots()) {
                std::size_t slash = hidden.find('/');
                if (root->name() != hidden.substr(0, slash))
                    continue;
                SceneObject* o =
                    slash == std::string::npos ? root : root->findChild(hidden.substr(slash + 1));
                if (o)
                    o->setShown(true);
            }
        (void)Fonts::of(world).load({});
        Canvas& canvas = Canvas::of(world);
        canvas.layout(world, 1280, 720);
        SceneObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        auto r = o ? canvas.rectOf(*o) : std::nullopt;
        EXPECT_TRUE(r.has_value()) << path << " is not laid out";
        Log::setStderr(true);
        return r.value_or(ScreenRect{});
    }

    // The game windowed at 1280x720 with `options`, driven by `body`: shell lines that may use
    // `waitfor TEXT N` (until the game has written a line with TEXT N times, at most 30 s) and
    // `picture NAME` (F12: the frame kept as NAME under the screenshots). Returns what the game
    // wrote in `out`.
    void session(const std::string& options, const std::string& body, std::string& out) {
        fs::create_directories(dir / "pictures");
        std::ofstream(dir / "session.sh")
            << "out=" << dir / "game.txt"
            << "; shots=" << shots << "; pics=" << dir / "pictures"
            << "; taken=0\n"
            << "waitfor() { i=0; while [ $(grep -c -- \"$1\" $out) -lt $2 ]; do i=$((i+1)); "
               "[ $i -gt 600 ] && return 1; sleep 0.05; done; }\n"
            << "picture() { taken=$((taken+1)); xdotool key F12; waitfor 'Screenshot saved' "
               "$taken && mv $pics/*.png $shots/$1; }\n"
            << "XDG_PICTURES_DIR=$pics " << WATTLE_BINARY << " --width 1280 --height 720 --prefs "
            << dir / "prefs.json"
            << " " << options << " >$out 2>&1 &\n"
            << "pid=$!\n"
            << "xdotool search --sync --name '^Wattle$' windowfocus --sync || { kill $pid; exit 9; "
               "}\n"
            << body << "kill -TERM $pid; wait $pid\n";
        int status = std::system(
            ("ASAN_OPTIONS=detect_leaks=0 timeout 150 xvfb-run -a -s '-screen 0 1280x720x24' sh " +
             (dir / "session.sh").string() + " >" + (dir / "out.txt").string() + " 2>&1")
                .c_str());
        out = slurp(dir / "game.txt");
        if (out.find("Cannot open a window") != std::string::npos)
            GTEST_SKIP() << out;
        EXPECT_TRUE(WIFEXITED(status)) << slurp(dir / "out.txt") << out;
    }
    // Where a widget is laid out, as xdotool's "X Y".
    static std::string at(const ScreenRect& r) {
        return std::to_string(static_cast<int>(r.cx())) + " " +
               std::to_string(static_cast<int>(r.cy()));
    }

    TempDir temp_{"wattle-ui"};
    fs::path dir = temp_.path();
    fs::path shots;
};

// The mean difference of two pictures of one size, per channel (0 to 255).
double meanDifference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty())
        return 255;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
    return sum / static_cast<double>(a.rgb.size());
}

// How often the text occurs in the output from `from` on.
int count(const std::string& out, const std::string& text, std::size_t from = 0) {
    int n = 0;
    for (std::size_t at = out.find(text, from); at != std::string::npos;
         at = out.find(text, at + text.size()))
        ++n;
    return n;
}

// Not blank and not one flat colour: many distinct colours across the picture.
int distinctColours(const Picture& p) {
    std::set<int> seen;
    for (int y = 0; y < p.height; y += 8)
        for (int x = 0; x < p.width; x += 8) {
            const unsigned char* c = p.at(x, y);
            seen.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
        }
    return static_cast<int>(seen.size());
}

TEST_F(InterfaceWindowed, LabelsAreDrawnWhereTheLayoutPutsThem) {
    struct Case {
        const char* scene;
        const char* file;    // where the label is authored
        const char* object;  // its name there
        const char* path;    // its path in the running scene
    };
    const Case cases[] = {
        {"Title", "scenes/Title.json", "High Score", "Title Screen/High Score"},
        {"WeaponSelect", "scenes/WeaponSelect.json", "Level Text", "Weapon Select/Level Text"},
        {"Level1", "templates/HUD.json", "Score", "HUD/Score"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        fs::path with = shots / (std::string("interface-") + c.scene + ".png");
        fs::path without = dir / "without.png";
        shoot(assetsWithout(c.file, ""), c.scene, with);
        shoot(assetsWithout(c.file, c.object), c.scene, without);
        Picture a, b;
        ASSERT_TRUE(load(with, a));
        ASSERT_TRUE(load(without, b));
        ASSERT_EQ(a.width, b.width);
        EXPECT_GT(distinctColours(a), 20) << "blank or uniform";

        ScreenRect r = laidOut(c.scene, c.path);
        ASSERT_GT(r.w, 10);
        const float margin = 6;  // the text's dark outline reaches a little past its box
        // Outside means elsewhere on the label's own band of the screen: below it the weapon
        // stand turns, so two pictures never match there.
        int top = std::max(0, static_cast<int>(r.y - 60));
        int bottom = std::min(a.height, static_cast<int>(r.y + r.h + 60));
        int inside = 0, outside = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < a.width; ++x) {
                const unsigned char *p = a.at(x, y), *q = b.at(x, y);
                int d = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
                if (d < 40)
                    continue;
                bool in = x >= r.x - margin && x < r.x + r.w + margin && y >= r.y - margin &&
                          y < r.y + r.h + margin;
                (in ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 100) << "the label's text is not in its laid-out box";
        EXPECT_LT(outside, inside / 20 + 10) << "the label changed the picture outside its box";
    }
}

TEST_F(InterfaceWindowed, ARealClickOnPlayStartsAGame) {
    if (std::system("command -v xdotool >/dev/null 2>&1"))
        GTEST_SKIP() << "xdotool is not installed";
    ScreenRect play = laidOut("Title", "Title Screen/Play");
    ScreenRect select = laidOut("WeaponSelect", "Weapon Select/View Button");
    ASSERT_GT(play.w, 10);
    // The game runs on the real clock and takes its picture six seconds in: by then the click
    // a second in and the title's delay have led to the weapon selection.
    const fs::path png = shots / "interface-after-play.png";
    std::ofstream(dir / "session.sh")
        << WATTLE_BINARY << " --scene Title --width 1280 --height 720 --prefs "
        << dir / "prefs.json"
        << " --screenshot-after 6 " << png << " &\n"
        << "pid=$!\n"
        << "xdotool search --sync --name '^Wattle$' windowfocus --sync || { kill $pid; exit 9; }\n"
        << "sleep 1\n"
        << "xdotool mousemove --sync " << static_cast<int>(play.cx()) << " "
        << static_cast<int>(play.cy()) << " click 1\n"
        << "wait $pid\n";
    int status = std::system(
        ("ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' sh " +
         (dir / "session.sh").string() + " >" + (dir / "out.txt").string() + " 2>&1")
            .c_str());
    std::string out = slurp(dir / "out.txt");
    if (out.find("Cannot open a window") != std::string::npos)
        GTEST_SKIP() << out;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("Play Clicked"), std::string::npos) << out;
    Picture p;
    ASSERT_TRUE(load(png, p));
    // The weapon selection's orange Continue button, where the title shows only its background.
    const unsigned char* c =
        p.at(static_cast<int>(select.x + select.w * 0.12f), static_cast<int>(select.cy()));
    EXPECT_GT(c[0], 200) << "not the weapon selection: " << int(c[0]) << "," << int(c[1]) << ","
                         << int(c[2]);
    EXPECT_GT(c[1], 90);
    EXPECT_LT(c[1], 180);
    EXPECT_LT(c[2], 80);
}

// A title reached from a level answers the mouse as a fresh one does: the look's captured
// pointer is let go when the level goes.
TEST_F(InterfaceWindowed, AfterQuitToTitleAClickOnOptionsOpensThem) {
    if (std::system("command -v xdotool >/dev/null 2>&1"))
        GTEST_SKIP() << "xdotool is not installed";
    ScreenRect quit = laidOut("Level1", "PauseMenu/Quit", {"PauseMenu"});
    ScreenRect options = laidOut("Title", "Title Screen/Options");
    ASSERT_GT(quit.w, 10);
    std::string out;
    session("--scene Level1",
            "waitfor 'Creating Gun' 1; sleep 1.5\n"
            "xdotool key Escape; waitfor Paused 1; sleep 0.3\n"
            "xdotool mousemove --sync " +
                at(quit) +
                " click 1\n"
                "waitfor 'Review prompt' 1; sleep 0.5\n"
                "xdotool mousemove --sync 100 100; sleep 0.2\n"
                "xdotool mousemove --sync " +
                at(options) +
                "; sleep 0.3\n"
                "picture title-after-quit.png\n"
                "xdotool click 1; waitfor 'Graphics Options Clicked' 1; sleep 0.3\n"
                "picture title-options-after-quit.png\n",
            out);
    if (IsSkipped())
        return;
    std::size_t quitAt = out.find("Game Quit");
    ASSERT_NE(quitAt, std::string::npos) << out;
    EXPECT_EQ(count(out, "Graphics Options Clicked", quitAt), 1) << out;
}

// The demo, handed back by a key, leaves a title whose Play answers a click. (--bot plays the
// same demonstration the idle title starts, without the minute's wait.)
TEST_F(InterfaceWindowed, AfterTheDemoAClickOnPlayReachesTheWeaponSelection) {
    if (std::system("command -v xdotool >/dev/null 2>&1"))
        GTEST_SKIP() << "xdotool is not installed";
    ScreenRect play = laidOut("Title", "Title Screen/Play");
    ScreenRect select = laidOut("WeaponSelect", "Weapon Select/View Button");
    fs::remove(shots / "weapons-after-demo.png");
    std::string out;
    session("--scene Title --bot",
            "waitfor 'Creating Gun' 1; sleep 1.5\n"
            "xdotool key x; waitfor 'Review prompt' 2; sleep 0.5\n"
            "xdotool mousemove --sync 100 100; sleep 0.2\n"
            "xdotool mousemove --sync " +
                at(play) +
                "; sleep 0.3\n"
                "picture title-after-demo.png\n"
                "xdotool click 1; waitfor 'Play Clicked' 2; sleep 2\n"
                "picture weapons-after-demo.png\n",
            out);
    if (IsSkipped())
        return;
    ASSERT_EQ(count(out, "Review prompt"), 2) << "not back on the title\n" << out;
    EXPECT_EQ(count(out, "Play Clicked"), 2) << out;
    Picture p;
    ASSERT_TRUE(load(shots / "weapons-after-demo.png", p)) << out;
    // The weapon selection's orange Continue button.
    const unsigned char* c =
        p.at(static_cast<int>(select.x + select.w * 0.12f), static_cast<int>(select.cy()));
    EXPECT_GT(c[0], 200) << "not the weapon selection";
    EXPECT_LT(c[2], 80);
}

// Escape over the options' pages opened from the pause panel backs out one page at a time, as
// each page's Done or Back does, and the game stays paused until Escape on the pause panel itself.
TEST_F(InterfaceWindowed, EscapeBacksOutOfTheOptionsPagesOverThePause) {
    if (std::system("command -v xdotool >/dev/null 2>&1"))
        GTEST_SKIP() << "xdotool is not installed";
    const std::string panel = "PauseMenu/Options Panel";
    ScreenRect options = laidOut("Level1", "PauseMenu/Options", {"PauseMenu"});
    ScreenRect more = laidOut("Level1", panel + "/More", {"PauseMenu", panel});
    ScreenRect keys = laidOut("Level1", panel + "/More Options/Rebinding",
                              {"PauseMenu", panel, panel + "/More Options"});
    for (const char* name :
         {"pause", "options", "more", "keys", "back-to-options", "back-to-pause"})
        fs::remove(shots / ("escape-" + std::string(name) + ".png"));
    // The pointer waits in a corner for each picture, so that nothing is lit by it (moved there
    // without --sync, which would wait for ever when it is there already).
    std::string out;
    session("--scene Level1",
            "shoot() { xdotool mousemove 5 5; sleep 0.3; picture escape-$1.png; }\n"
            "waitfor 'Creating Gun' 1; sleep 1.5\n"
            "xdotool key Escape; waitfor Paused 1; shoot pause\n"
            "xdotool mousemove --sync " +
                at(options) +
                " click 1; shoot options\n"
                "xdotool mousemove --sync " +
                at(more) +
                " click 1; shoot more\n"
                "xdotool mousemove --sync " +
                at(keys) +
                " click 1; shoot keys\n"
                "xdotool key Escape; sleep 0.2; xdotool key Escape; shoot back-to-options\n"
                "xdotool key Escape; shoot back-to-pause\n"
                "grep -c Unpaused $out >" +
                (dir / "unpaused.txt").string() +
                "\n"
                "xdotool key Escape; waitfor Unpaused 1\n",
            out);
    if (IsSkipped())
        return;
    EXPECT_EQ(slurp(dir / "unpaused.txt"), "0\n") << "resumed under the options\n" << out;
    EXPECT_EQ(count(out, "Unpaused"), 1) << out;
    auto picture = [&](const char* name) {
        Picture p;
        EXPECT_TRUE(load(shots / ("escape-" + std::string(name) + ".png"), p)) << name << out;
        return p;
    };
    Picture pause = picture("pause"), first = picture("options"), second = picture("more"),
            keysWindow = picture("keys");
    // Each page looks unlike the one beneath, and backing out gives the page beneath again.
    EXPECT_GT(meanDifference(first, pause), 5);
    EXPECT_GT(meanDifference(second, first), 5);
    EXPECT_GT(meanDifference(keysWindow, second), 5);
    EXPECT_LT(meanDifference(picture("back-to-options"), first), 1);
    EXPECT_LT(meanDifference(picture("back-to-pause"), pause), 1);
}

}  // namespace
}  // namespace wattle::test
