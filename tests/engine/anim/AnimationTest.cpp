// The clip player: poses parts by keyframes, blends cross-fades, holds "once" clips at their end,
// stands still while paused, and names bad clip files by file and field.
#include <gmock/gmock.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/ContentError.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

using ::testing::HasSubstr;

constexpr float kTol = 1e-4f;

// Rig carries the player, and Arm and Hand hang below it, where the clips' tracks look for their
// parts. Arm rests at y 1, which lets the tests tell a return to the rest pose from a clip that
// sets y to 0.
class AnimationPlayer : public WorldTest {
protected:
    AnimationPlayer() {
        SceneObject& rig = world->createObject("Rig");
        arm = &world->createObject("Arm", &rig);
        hand = &world->createObject("Hand", arm);
        arm->setLocalPosition({0, 1, 0});  // the rest pose
        anim = &rig.add<Animation>();
        anim->clips = {"AnimSlide", "AnimGrow", "AnimLift"};
    }
    float yaw(const SceneObject& o) const { return o.localRotation().euler().y; }

    SceneObject* arm = nullptr;
    SceneObject* hand = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationPlayer, PlayPosesAtOnceAndInterpolatesEachTrack) {
    ASSERT_TRUE(anim->play("AnimSlide"));
    EXPECT_EQ(anim->playing, "AnimSlide");
    EXPECT_NEAR(arm->localPosition().x, 0, kTol);
    anim->advance(0.25f);
    EXPECT_NEAR(arm->localPosition().x, 0.5f, kTol);
    EXPECT_NEAR(arm->localPosition().y, 0, kTol);  // the track sets the whole position
    EXPECT_NEAR(yaw(*hand), 22.5f, 1e-2f);         // slerp: a quarter of 90 degrees
    // 0.25 + 1.0 is 1.25 s, one lap of a second plus 0.25, so the pose matches the one before.
    anim->advance(1.0f);                           // loops back to 0.25
    EXPECT_NEAR(arm->localPosition().x, 0.5f, kTol);
    EXPECT_NEAR(anim->time("AnimSlide"), 0.25f, kTol);
    // A refused name returns false and leaves the current clip running.
    EXPECT_FALSE(anim->play("NotOnTheList"));
    EXPECT_EQ(anim->playing, "AnimSlide");
}

// A clip that has run out no longer counts as playing, yet its pose stays on the part: the further
// 0.1 s must not change the scale of 3. It takes stop() to bring back the rest pose, scale 1 and y
// 1.
TEST_F(AnimationPlayer, OnceClipHoldsItsLastPoseUntilStopped) {
    anim->play("AnimGrow");
    anim->advance(0.6f);
    EXPECT_NEAR(arm->localScale().x, 3, kTol);
    EXPECT_FALSE(anim->isPlaying("AnimGrow"));
    EXPECT_EQ(anim->playing, "");
    anim->advance(0.1f);
    EXPECT_NEAR(arm->localScale().x, 3, kTol);
    anim->play("AnimGrow");  // plays again from the start
    EXPECT_NEAR(arm->localScale().x, 1, kTol);
    anim->stop();
    EXPECT_EQ(arm->localScale(), Vec3::one());
    EXPECT_NEAR(arm->localPosition().y, 1, kTol);
}

// After 0.15 of 0.3 s each clip weighs 0.5, so y is 0.5 * 4 + 0.5 * 0 = 2. Another 0.2 s passes
// the end of the fade: the old clip is dropped and the new one holds the full weight.
TEST_F(AnimationPlayer, CrossFadeBlendsWeightsOverTheFadeTime) {
    anim->play("AnimLift");
    ASSERT_TRUE(anim->crossFade("AnimSlide"));  // default fade 0.3 s
    EXPECT_EQ(anim->playing, "AnimSlide");
    anim->advance(0.15f);
    EXPECT_NEAR(anim->weight("AnimLift"), 0.5f, kTol);
    EXPECT_NEAR(anim->weight("AnimSlide"), 0.5f, kTol);
    EXPECT_NEAR(arm->localPosition().y, 2, kTol);  // half of the lift's 4
    anim->advance(0.2f);
    EXPECT_FALSE(anim->isPlaying("AnimLift"));
    EXPECT_NEAR(anim->weight("AnimSlide"), 1, kTol);
    EXPECT_NEAR(arm->localPosition().y, 0, kTol);
    auto clips = anim->playingClips();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].first, "AnimSlide");
}

// With no clip to fade from, the rest pose takes the remaining weight: the lift gives 1 and the
// rest 0.75, so y is 1.75.
TEST_F(AnimationPlayer, FadeFromNothingBlendsWithTheRestPose) {
    anim->crossFade("AnimLift", 1.0f);
    anim->advance(0.25f);
    EXPECT_NEAR(arm->localPosition().y, 0.25f * 4 + 0.75f * 1, kTol);
}

// AnimSlide and AnimLift share a layer, so the second replaces the first, while AnimGrow on layer
// 1 keeps running through both.
TEST_F(AnimationPlayer, PlayStopsOnlyTheClipsOfItsLayer) {
    anim->setLayer("AnimGrow", 1);
    anim->play("AnimSlide");
    anim->play("AnimGrow");
    EXPECT_TRUE(anim->isPlaying("AnimSlide"));
    anim->play("AnimLift");
    EXPECT_FALSE(anim->isPlaying("AnimSlide"));
    EXPECT_TRUE(anim->isPlaying("AnimGrow"));
    anim->stop("AnimLift");
    EXPECT_NEAR(arm->localPosition().y, 1, kTol);  // nothing moves it: back to rest
}

// The frames go through the world's clock, unlike a direct advance(), so with the time scale at 0
// the 30 frames add no clip time.
TEST_F(AnimationPlayer, FrameStepUsesScaledTimeSoPauseHoldsTheClip) {
    anim->play("AnimSlide");
    frames(15);  // a quarter second
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-3f);
    world->clock().setTimeScale(0);
    frames(30);
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-3f);
}

TEST_F(AnimationPlayer, TrackOnAMissingPartIsLeftOutWithOneLine) {
    anim->play("AnimLift");
    EXPECT_TRUE(Log::contains(
        "object \"Rig\": clip \"AnimLift\" moves \"Missing/Part\", which is not below it; that "
        "track is left out"));
    // The clip's other track still works, and play() has applied it without any advance: y is 4,
    // not the rest pose's 1.
    EXPECT_NEAR(arm->localPosition().y, 4, kTol);
}

// The arms' reload tips the gun's anchor beside them; a path that climbs past the top of the
// scene reaches nothing and is left out like a missing part.
TEST_F(AnimationPlayer, TrackLedByParentStepsMovesAPartBesideThePlayer) {
    SceneObject& body = world->createObject("Body");
    SceneObject& rig = world->createObject("Rig", &body);
    SceneObject& slot = world->createObject("Slot", &body);
    auto& a = rig.add<Animation>();
    a.clips = {"AnimTipBeside"};
    ASSERT_TRUE(a.play("AnimTipBeside"));
    a.advance(0.5f);
    EXPECT_NEAR(slot.localPosition().y, -1, kTol);
    EXPECT_TRUE(
        Log::contains("object \"Body/Rig\": clip \"AnimTipBeside\" moves \"../../Beyond\", "
                      "which is not below it; that track is left out"));
    a.stop();
    EXPECT_NEAR(slot.localPosition().y, 0, kTol);  // back to its rest pose
}

// The gun in the slot changes while the arms stay: a "*" step finds whichever one holds the
// part when the clip starts, takes its pose then as its rest, and no gun in hand is no warning.
TEST_F(AnimationPlayer, StarStepFindsThePartOfWhicheverChildIsThereAtEachStart) {
    SceneObject& body = world->createObject("Body");
    SceneObject& rig = world->createObject("Rig", &body);
    SceneObject& slot = world->createObject("Slot", &body);
    auto& a = rig.add<Animation>();
    a.clips = {"AnimMagazineOut"};
    ASSERT_TRUE(a.play("AnimMagazineOut"));  // the hand is empty
    a.advance(0.5f);
    EXPECT_FALSE(Log::contains("AnimMagazineOut"));

    SceneObject& knife = world->createObject("Knife", &slot);  // no magazine: passed over
    world->createObject("Grip", &knife);
    SceneObject& pistol = world->createObject("Pistol", &slot);
    SceneObject& magazine = world->createObject("Magazine", &pistol);
    magazine.setLocalPosition({0, 3, 0});
    ASSERT_TRUE(a.play("AnimMagazineOut"));
    a.advance(0.5f);
    EXPECT_NEAR(magazine.localPosition().y, -1, kTol);
    a.stop();
    EXPECT_NEAR(magazine.localPosition().y, 3, kTol);

    SceneObject& rifle = world->createObject("Rifle", &slot);
    SceneObject& clip = world->createObject("Magazine", &rifle);
    pistol.setParent(nullptr, false);
    ASSERT_TRUE(a.play("AnimMagazineOut"));
    a.advance(1.0f);
    EXPECT_NEAR(clip.localPosition().y, -2, kTol);
    EXPECT_NEAR(magazine.localPosition().y, 3, kTol);
}

// The new rig needs an Arm of its own, since parts are looked up below the object that has the
// player. No play() call is made here.
TEST_F(AnimationPlayer, AutomaticClipStartsOnTheFirstFrame) {
    SceneObject& other = world->createObject("Other");
    world->createObject("Arm", &other);
    auto& a = other.add<Animation>();
    a.clips = {"AnimSlide"};
    a.clip = "AnimSlide";
    a.playAutomatically = true;
    frames(1);
    EXPECT_EQ(a.playing, "AnimSlide");
}

// A bad clip file names itself and the field; the players that list it go on without it, and
// the line is written once however many players list it.
TEST_F(AnimationPlayer, BrokenClipIsReportedOnceAndLeftOut) {
    // Two players list the same broken clip, so a line written per player would be counted twice
    // below.
    for (int i = 0; i < 2; ++i) {
        SceneObject& o = world->createObject("Other");
        world->createObject("Arm", &o);
        auto& a = o.add<Animation>();
        a.clips = {"AnimBroken", "AnimSlide"};
        EXPECT_FALSE(a.play("AnimBroken"));
        EXPECT_TRUE(a.play("AnimSlide"));
    }
    int lines = 0;
    for (auto& l : Log::lines()) lines += l.find("AnimBroken.json") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_THAT(Log::lines(), ::testing::Contains(HasSubstr("field \"tracks[0].keys[0]\"")));
}

// An empty field means the fault lies in the file as a whole; reason is a piece of the message,
// not all of it.
struct BadClip {
    const char* text;
    const char* field;
    const char* reason;
};

// Each text breaks one rule, so there is one right field to report. Indices count from 0: keys at
// times 1 and 0 blame keys[1], the one that goes back in time.
TEST(AnimationClipFile, BadContentNamesTheField) {
    const BadClip cases[] = {
        {"[1, 2]", "", "a clip file holds one object"},
        {"{", "", "not valid JSON"},
        {R"({"wrap": "bounce", "tracks": []})", "wrap", "\"loop\" or \"once\""},
        {R"({"tracks": 3})", "tracks", "list of tracks"},
        {R"({"tracks": [{"property": "position", "keys": [[0,1,2,3]]}]})", "tracks[0].target",
         "names the child"},
        {R"({"tracks": [{"target": "A", "property": "colour", "keys": [[0,1,2,3]]}]})",
         "tracks[0].property", "one of"},
        {R"({"tracks": [{"target": "A", "property": "scale", "keys": []}]})", "tracks[0].keys",
         "at least one key"},
        {R"({"tracks": [{"target": "A", "property": "quaternion", "keys": [[0,1,2,3]]}]})",
         "tracks[0].keys[0]", "[time, x, y, z, w]"},
        {R"({"tracks": [{"target": "A", "property": "scale", "keys": [[1,1,1,1],[0,1,1,1]]}]})",
         "tracks[0].keys[1]", "time order"},
        {R"({"tracks": [{"target": "A", "property": "scale", "keys": [[0,1,"x",1]]}]})",
         "tracks[0].keys[0]", "numbers only"},
        {R"({"length": -1, "tracks": []})", "length", "0 or more"},
    };
    for (const BadClip& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            AnimationClip::parse("X", "clips/X.json", c.text);
            // Reached only when parse() accepts the bad text; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "clips/X.json");
            EXPECT_EQ(e.field(), c.field);
            EXPECT_THAT(e.reason(), HasSubstr(c.reason));
        }
    }
}

// A name that climbs out, an empty one and one with a folder in it all throw. The plain name
// loaded last from the same root shows that the names cause the refusals.
TEST(AnimationClipFile, NamesOutsideTheClipsFolderAreRefused) {
    for (const char* name : {"../scenes/Level1", "", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ClipLibrary::load(WATTLE_FIXTURES_DIR, name), ContentError);
    }
    EXPECT_NEAR(ClipLibrary::load(WATTLE_FIXTURES_DIR, "AnimLift")->length, 2, kTol);
}

}  // namespace
}  // namespace wattle::test
