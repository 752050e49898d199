// Playback through SDL2_mixer on SDL's dummy driver: one-shots layer, a player's own clip
// replaces itself, volumes reach the mixer, placed sounds are panned and faded from the
// listener; and without a device the game counts its plays and stays silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/Spatial.h"
#include "engine/core/SceneObject.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

struct Placing {
    Vec3 source;
    float gain, pan;
};

// Listener at the origin, its right side towards +x.
class Placings : public ::testing::TestWithParam<Placing> {};

TEST_P(Placings, FadeWithDistanceAndPanBySide) {
    SpatialMix m = spatialise({0, 0, 0}, {1, 0, 0}, GetParam().source);
    EXPECT_NEAR(m.gain, GetParam().gain, 1e-3f);
    EXPECT_NEAR(m.pan, GetParam().pan, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Listener, Placings,
    ::testing::Values(Placing{{0, 0, 0}, 1, 0},            // at the ear: centred
                      Placing{{1, 0, 0}, 1, 0.3f},         // close: full level, half the pan
                      Placing{{-2, 0, 0}, 1, -kPanWidth},  // near edge, fully left
                      Placing{{0, 0, 21}, 0.25f, 0},       // halfway out, in front
                      Placing{{0, 0, -21}, 0.25f, 0},      // behind: no side either
                      Placing{{30, 0, 0}, 0.0693f, kPanWidth},
                      Placing{{0, 40, 0}, 0, 0},  // at the far edge: silent
                      Placing{{100, 0, 0}, 0, 0}));

TEST(PanGains, TheNearSideStaysFull) {
    int l = 0, r = 0;
    AudioDevice::panGains(0, l, r);
    EXPECT_EQ(l, 255);
    EXPECT_EQ(r, 255);
    AudioDevice::panGains(0.6f, l, r);
    EXPECT_EQ(l, 102);
    EXPECT_EQ(r, 255);
    AudioDevice::panGains(-2, l, r);
    EXPECT_EQ(l, 255);
    EXPECT_EQ(r, 0);
}

class Playback : public WorldTest {
protected:
    Playback() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Two seconds of tone: long enough to still sound while the checks run.
        std::ofstream(dir / "Hum.json")
            << R"({"layers": [{"source": "triangle", "seconds": 2, "frequency": 330,
                   "envelope": {"attack": 0.01, "sustain": 1, "release": 0.05}}]})";
        std::ofstream(dir / "Tick.json")
            << R"({"layers": [{"source": "sine", "seconds": 1.5, "frequency": 1000}]})";
        audio = &AudioService::of(*world);
        audio->sounds().setFolder(dir);
    }
    ~Playback() override { device.close(); }
    void openDevice() {
        ASSERT_TRUE(device.open()) << (Log::lines().empty() ? "" : Log::lines().back());
        audio->attachDevice(&device);
    }
    TempDir temp_{"wattle-playback"};
    fs::path dir = temp_.path();
    AudioDevice device;
    AudioService* audio = nullptr;
};

TEST_F(Playback, OneShotsLayerAndAPlayersOwnClipReplacesItself) {
    openDevice();
    AudioPlayer& p = world->createObject("Radio").add<AudioPlayer>();
    p.playOneShot(ClipRef{"Tick"});
    p.playOneShot(ClipRef{"Tick"});
    EXPECT_EQ(device.voicesPlaying(), 2);
    p.setClip(ClipRef{"Hum"});
    p.play();
    p.play();
    p.setClip(ClipRef{"Tick"});
    p.play();
    EXPECT_EQ(device.voicesPlaying(), 3);  // two one-shots and the player's latest clip
    EXPECT_EQ(audio->playCount("Tick"), 3);
    EXPECT_EQ(audio->playCount("Hum"), 2);
}

TEST_F(Playback, MasterAndEffectsVolumesMultiplyEveryVoiceThosePlayingToo) {
    openDevice();
    audio->setMasterVolume(0.5f);
    Voice v = audio->play("Hum", 0.5f);
    ASSERT_TRUE(audio->playing(v));
    EXPECT_EQ(device.volumeOf(v), 32);  // 128 x 0.5 x 0.5
    audio->setEffectsVolume(0.25f);
    EXPECT_EQ(device.volumeOf(v), 8);
    audio->setMasterVolume(1);
    audio->setEffectsVolume(2);  // clamped to 1
    EXPECT_EQ(device.volumeOf(v), 64);
    audio->stop(v);
    EXPECT_FALSE(audio->playing(v));
}

TEST_F(Playback, APlacedSoundIsBalancedTowardsItsSideAsComputed) {
    openDevice();
    SceneObject& ear = world->createObject("Camera");
    ear.setEuler({0, 90, 0});  // facing +x: its right side is -z
    ear.setPosition({5, 0, 5});
    audio->setListener(ear);

    std::mutex m;
    double left = 0, right = 0;
    long frames = 0;
    device.setOutputTap([&](const std::int16_t* s, int count) {
        std::lock_guard<std::mutex> lock(m);
        for (int i = 0; i < count; ++i) {
            left += double(s[2 * i]) * s[2 * i];
            right += double(s[2 * i + 1]) * s[2 * i + 1];
        }
        frames += count;
    });
    Vec3 source{5, 0, -5};  // 10 units to the listener's right
    SpatialMix expect = spatialise(ear.position(), ear.right(), source);
    ASSERT_GT(expect.pan, 0.3f);
    Voice v = audio->playAt("Hum", source);
    EXPECT_EQ(device.volumeOf(v), std::lround(128 * expect.gain));

    // The dummy driver mixes in real time; a quarter second of output is plenty.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m);
            if ((frames > 11025 && left > 0) || std::chrono::steady_clock::now() > deadline)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    device.setOutputTap({});
    int l = 0, r = 0;
    AudioDevice::panGains(expect.pan, l, r);
    ASSERT_GT(left, 0);
    EXPECT_NEAR(std::sqrt(right / left), double(r) / l, 0.03);
}

TEST_F(Playback, WithoutADeviceTheGameCountsItsPlaysAndStaysSilent) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(device.open());
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_EQ(Log::lines()[0].rfind("No sound device (", 0), 0u) << Log::lines()[0];
    EXPECT_NE(Log::lines()[0].find("); the game runs silent"), std::string::npos);
    audio->attachDevice(&device);
    EXPECT_EQ(audio->device(), nullptr);
    AudioPlayer& p = world->createObject("Radio").add<AudioPlayer>();
    p.setClip(ClipRef{"Hum"});
    p.play();
    EXPECT_FALSE(audio->play("Tick"));
    EXPECT_EQ(audio->playCount("Hum"), 1);
    EXPECT_EQ(audio->playCount("Tick"), 1);
    EXPECT_EQ(Log::lines().size(), 1u);  // both recipes are fine: no further line
}

}  // namespace
}  // namespace wattle::test
