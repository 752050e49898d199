// Whatever falls out of a level is caught rather than left falling for ever: the player is put
// back where the level started, a turkey is counted off as if it had died; one line each.
#include <gmock/gmock.h>

#include <memory>

#include "engine/console/StateDump.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/GameWorld.h"
#include "game/flow/FallGuard.h"

namespace wattle::test {
namespace {

class FallGuardTest : public GameWorldTest {
protected:
    FallGuardTest() {
        if (!world->service<FallGuard>())
            world->addService(std::make_unique<FallGuard>(*world));
    }
};

TEST_F(FallGuardTest, APlayerOutOfTheLevelIsPutBackAndATurkeyCountedOff) {
    startLevel("Level1");
    frames(2);
    SceneObject* body = findPlayer(*world);
    ASSERT_NE(body, nullptr);
    const Vec3 start = body->position();

    // Just under the ground is still the level: nothing happens.
    Log::clear();
    body->setPosition(start - Vec3{0, FallGuard::kFallDepth - 1, 0});
    frames(1);
    EXPECT_THAT(Log::lines(),
                ::testing::Not(::testing::Contains(::testing::HasSubstr("fell out of the level"))));

    body->setPosition(start + Vec3{3, -200, 4});
    frames(1);
    EXPECT_THAT(Log::lines(), ::testing::Contains(::testing::AllOf(
                                  ::testing::StartsWith("The player fell out of the level at ("),
                                  ::testing::EndsWith("); put back where the level started"))));
    EXPECT_LT(distance(body->position(), start), 2.0f) << "back where the level started";
    frames(60);
    EXPECT_GT(body->position().y, start.y - 2) << "and it stays in the level";

    // A turkey carried off the mesh (an attack hop), then out of the level.
    const int before = GlobalVars::Turkeys;
    SceneObject* turkey = nullptr;
    for (SceneObject* t : world->findAllWithTag("Enemy"))
        if (t->get<NavMeshAgent>())
            turkey = t;
    ASSERT_NE(turkey, nullptr);
    turkey->get<NavMeshAgent>()->setEnabled(false);
    turkey->setPosition(start + Vec3{0, -500, 0});
    Log::clear();
    frames(2);
    EXPECT_EQ(GlobalVars::Turkeys, before - 1);
    EXPECT_THAT(Log::lines(), ::testing::Contains(::testing::HasSubstr("fell out of the level")));
    EXPECT_THAT(Log::lines(), ::testing::Contains(::testing::EndsWith("; counted off")));
}

}  // namespace
}  // namespace wattle::test
