// The level-complete panel on its own, the object kept across loads, and the fader's fade to
// black.
#include "engine/audio/AudioPlayer.h"
#include "engine/ui/Image.h"
#include "game/GameWorld.h"
#include "game/flow/SceneFadeInOut.h"
#include "game/flow/SetDontDestroyOnLoad.h"
#include "game/flow/UI_LevelComplete.h"

namespace wattle::test {
namespace {

// Puts single components on bare objects and lets frames run them. Results are read from the audio
// service's play count, from what find() still returns after a load, and from the current scene's
// name. The fade to black moves on only while its caller keeps calling, so that test drives it
// frame by frame.
class Companions : public GameWorldTest {};

TEST_F(Companions, ThePanelOpensSilentlyWithoutAPlayerOrAClip) {
    struct Case {
        bool player;
        const char* clip;
        // One play needs both the audio player and a clip; with either lacking, the panel still
        // opens.
        int plays;
    } cases[] = {{true, "LevelComplete", 1}, {true, nullptr, 0}, {false, "LevelComplete", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player ? "player, " : "no player, ") +
                     (c.clip ? "clip" : "no clip"));
        AudioService::of(*world).resetCounts();
        SceneObject& o = world->createObject("Panel");
        SceneObject& loading = world->createObject("Loading", &o);
        if (c.player)
            o.add<AudioPlayer>();
        auto& panel = o.add<UI_LevelComplete>();
        panel.LoadingScreen = loading;
        if (c.clip)
            panel.CompleteSound = ClipRef{c.clip};
        // Opened before the panel's first frame: its set-up runs first and does not hide it later.
        panel.Open();
        frames(2);
        EXPECT_TRUE(panel.showing());
        EXPECT_FALSE(loading.shown());
        EXPECT_EQ(AudioService::of(*world).totalPlays(), c.plays);
        world->destroy(o);
        frames(1);
    }
}

TEST_F(Companions, AMarkedObjectSurvivesSceneLoads) {
    SceneObject& kept = world->createObject("Music");
    kept.add<SetDontDestroyOnLoad>();
    // The unmarked object is the control: it has to be gone, or the loads would prove nothing.
    world->createObject("Scenery");
    frames(1);
    world->scenes().loadNow("Title");
    world->scenes().loadNow("WeaponSelect");
    EXPECT_NE(world->find("Music"), nullptr);
    EXPECT_EQ(world->find("Scenery"), nullptr);
}

TEST_F(Companions, EndSceneFadesToBlackThenLoadsTheFirstScene) {
    world->scenes().loadNow("WeaponSelect");
    SceneObject& o = world->createObject("Fader");
    Image& image = o.add<Image>();
    auto& fader = o.add<SceneFadeInOut>();
    // Lets the scene-start fade finish first, so the fade to black begins from a disabled overlay.
    frames(200);
    ASSERT_FALSE(image.enabled());
    int calls = 0;
    // Each call moves the fade one step, so it is repeated once a frame; the cap of 600 ends the
    // test if the scene never changes.
    while (scene() == "WeaponSelect" && calls < 600) {
        fader.EndScene();
        ++calls;
        // A switch asked for in the call happens in the next frame, so this looks between the two.
        if (image.color.a < 0.95f) {
            EXPECT_FALSE(world->scenes().switchPending()) << "loaded before nearly black";
        }
        frames(1);
    }
    EXPECT_EQ(scene(), world->scenes().firstScene());
    EXPECT_GT(calls, 60) << "about two seconds at fadeSpeed 1.5";
}

}  // namespace
}  // namespace wattle::test
