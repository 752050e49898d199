// A shot's streak: nothing while the shot is still near the gun (it would cross the player's own
// view), then a ribbon along the way it came, never longer than its length, its head on the shot.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "game/weapons/TracerTrail.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

class Tracer : public WorldTest {};

TEST_F(Tracer, TheStreakStartsClearOfTheGunAndTrailsTheShotByItsLength) {
    SceneObject& shot = world->createObject("Shot");
    shot.setPosition({1, 2, 3});
    LineRenderer& line = shot.add<LineRenderer>();
    TracerTrail& trail = shot.add<TracerTrail>();
    trail.Length = 4;
    trail.Clearance = 1.5f;
    struct Step {
        float along;  // units the shot has flown along +z
        bool streak;
        float tail;  // where the streak begins, units along
    } steps[] = {{0, false, 0}, {1.4f, false, 0}, {3, true, 1.5f}, {5, true, 1.5f}, {30, true, 26}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.along);
        shot.setPosition({1, 2, 3 + s.along});
        frames(1);
        ASSERT_EQ(line.points.size(), s.streak ? 2u : 0u);
        if (!s.streak)
            continue;
        EXPECT_NEAR(line.points[0].z, 3 + s.tail, 1e-4f);
        EXPECT_NEAR(line.points[1].z, 3 + s.along, 1e-4f);
        EXPECT_NEAR(line.points[0].x, 1, 1e-4f) << "along the way it came";
        EXPECT_NEAR(line.points[0].y, 2, 1e-4f);
    }
}

}  // namespace
}  // namespace wattle::test
