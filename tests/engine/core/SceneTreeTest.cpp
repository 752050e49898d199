// The scene tree's bookkeeping: cached world transforms, the active components of a class, and
// structure changes asked for during a frame waiting for its end.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Probe.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SceneTree : public WorldTest {};

// Whatever moves (the object, a parent, a grandparent, a re-parenting), the child's world
// transform and matrix follow, though they are only recomputed after a move.
TEST_F(SceneTree, CachedWorldTransformsFollowEveryMove) {
    SceneObject& a = world->createObject("A");
    SceneObject& b = world->createObject("B", &a);
    SceneObject& c = world->createObject("C", &b);
    SceneObject& other = world->createObject("Other");
    c.setLocalPosition({0, 0, 1});
    struct Step {
        const char* what;
        std::function<void()> move;
        Vec3 expected;
    } steps[] = {
        {"at rest", [] {}, {0, 0, 1}},
        {"grandparent moved",
         [&] {
             a.setLocalPosition({1, 0, 0});
         },
         {1, 0, 1}},
        {"parent turned 90 about y",
         [&] {
             b.setLocalEuler({0, 90, 0});
         },
         {2, 0, 0}},
        {"grandparent scaled",
         [&] {
             a.setLocalScale({2, 2, 2});
         },
         {3, 0, 0}},
        {"child moved in world space",
         [&] {
             c.setPosition({5, 5, 5});
         },
         {5, 5, 5}},
        {"parent re-parented, world kept", [&] { b.setParent(&other, true); }, {5, 5, 5}},
        {"new parent moved",
         [&] {
             other.setLocalPosition({0, 1, 0});
         },
         {5, 6, 5}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.move();
        expectNear(c.position(), s.expected);
        Mat4 m = c.worldMatrix();
        expectNear(m.transformPoint({0, 0, 0}), s.expected);
        // The matrix agrees with the transform for any point.
        expectNear(m.transformPoint({1, 2, 3}), c.transformPoint({1, 2, 3}));
    }
}

// The registry is kept as components start and stop running; creation order holds even for an
// object shown again after later ones were made.
TEST_F(SceneTree, ActiveComponentsOfAClassInCreationOrder) {
    auto labels = [&] {
        std::string out;
        for (Probe* p : world->active<Probe>()) out += p->label;
        return out;
    };
    SceneObject* objects[4];
    for (int i = 0; i < 4; ++i) {
        objects[i] = &world->createObject("o");
        objects[i]->add<Probe>().label = std::string(1, static_cast<char>('a' + i));
    }
    EXPECT_EQ(labels(), "abcd");
    objects[1]->setShown(false);
    objects[2]->get<Probe>()->setEnabled(false);
    EXPECT_EQ(labels(), "ad");
    objects[1]->setShown(true);
    EXPECT_EQ(labels(), "abd");
    objects[2]->get<Probe>()->setEnabled(true);
    EXPECT_EQ(labels(), "abcd");
    world->destroy(*objects[0]);
    EXPECT_EQ(labels(), "abcd") << "still there until the frame ends";
    frames(1);
    EXPECT_EQ(labels(), "bcd");
    EXPECT_EQ(world->firstActive<Probe>()->label, "b");
}

// A component asking for a scene load or unload in its frame step must not free the tree that
// is being walked: the change waits for the end of the frame.
class Unloader : public Component {
public:
    std::function<void(World&)> action;
    int* framesRun = nullptr;  // kept outside: the component itself goes with the scene

protected:
    void onFrame() override {
        if (framesRun)
            ++*framesRun;
        if (action)
            action(world());
    }
};

TEST_F(SceneTree, LoadsAndUnloadsAskedForDuringAStepWaitForTheFrameEnd) {
    struct Case {
        const char* what;
        std::function<void(World&)> action;
        const char* sceneAfter;
    } cases[] = {
        {"load now", [](World& w) { w.scenes().loadNow("CoreAsync"); }, "CoreAsync"},
        {"unload", [](World& w) { w.unloadScene(); }, "Empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->scenes().loadNow("Empty");
        SceneObject& first = world->createObject("First");
        int firstRan = 0, laterRan = 0;
        Unloader& u = first.add<Unloader>();
        u.action = c.action;
        u.framesRun = &firstRan;
        SceneObject& later = world->createObject("Later");
        later.add<Unloader>().framesRun = &laterRan;
        frames(1);
        // Both ran their step; the walk was not cut short by the change.
        EXPECT_EQ(firstRan, 1);
        EXPECT_EQ(laterRan, 1);
        EXPECT_EQ(world->find("First"), nullptr);
        EXPECT_EQ(world->scenes().activeScene(), c.sceneAfter);
    }
}

#ifndef NDEBUG
class Freer : public Component {
protected:
    void onFrame() override { world().destroyStored(object()); }
};

TEST_F(SceneTree, FreeingASceneObjectDuringAStepIsCaughtInDebugBuilds) {
    world->createObject("F").add<Freer>();
    EXPECT_DEATH(frames(1), "stored_");
}
#endif

}  // namespace
}  // namespace wattle::test
