// A hurt player hears it: each frame in which the health drops plays PlayerHurt once, whatever
// took it; healing, the refill at level start and the held 0 of the dead stay silent.
#include <gtest/gtest.h>

#include "game/GameWorld.h"

namespace wattle::test {
namespace {

class HurtSound : public GameWorldTest {};

TEST_F(HurtSound, EachDropOfHealthGruntsOnceAndNothingElseDoes) {
    startLevel("Level1");
    frames(1);
    EXPECT_EQ(played("PlayerHurt"), 0) << "the refill at level start is silent";
    struct Step {
        const char* what;
        float health;
        int grunts;  // played so far
    } steps[] = {
        {"a turkey's hop", 96.7f, 1},   {"a grenade's two colliders in one frame", 46.7f, 2},
        {"a medkit", 100, 2},           {"no change", 100, 2},
        {"the blow that kills", -3, 3}, {"held at 0 while dead", 0, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        GlobalVars::PlayerHealth = s.health;
        frames(1);
        EXPECT_EQ(played("PlayerHurt"), s.grunts);
    }
}

}  // namespace
}  // namespace wattle::test
