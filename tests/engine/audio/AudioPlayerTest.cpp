// The audio player: one-shot plays and the player's own clip, counted per clip by the service.
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioService.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

class AudioPlayers : public WorldTest {};

TEST_F(AudioPlayers, PlaysAreCountedPerClipAndReachTheBackEnd) {
    AudioService& audio = AudioService::of(*world);
    std::vector<std::pair<std::string, float>> heard;
    audio.backend = [&](const std::string& clip, float volume) {
        heard.emplace_back(clip, volume);
    };
    SceneObject& o = world->createObject("Speaker");
    AudioPlayer& p = o.add<AudioPlayer>();
    p.volume = 0.5f;

    p.playOneShot(ClipRef{"Pop"});
    p.playOneShot(ClipRef{"Pop"}, 0.5f);
    p.playOneShot(ClipRef{});  // no clip: nothing
    p.play();                  // no clip set yet: nothing
    p.setClip(ClipRef{"Groan"});
    p.play();
    o.setShown(false);
    p.playOneShot(ClipRef{"Click"});  // a panel's click sounds as the panel hides

    EXPECT_EQ(audio.playCount("Pop"), 2);
    EXPECT_EQ(audio.playCount("Groan"), 1);
    EXPECT_EQ(audio.playCount("Click"), 1);
    EXPECT_EQ(audio.totalPlays(), 4);
    using Play = std::pair<std::string, float>;
    EXPECT_EQ(heard,
              (std::vector<Play>{{"Pop", 0.5f}, {"Pop", 0.25f}, {"Groan", 0.5f}, {"Click", 0.5f}}));
}

}  // namespace
}  // namespace wattle::test
