// The host contract: frame order, creation inside a copy, hidden objects, destroy timing,
// find order, messages and tasks.
#include <gmock/gmock.h>

#include "Probe.h"
#include "engine/core/Task.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

using ::testing::ElementsAre;

// Drives a small world frame by frame and compares what its components did with an exact expected
// list. Probe callbacks append to the shared trace, so a test builds objects, clears the trace,
// steps the world and reads what that step added. step takes the frame's length in seconds, while
// frames(n) runs n frames of 1/60 s, and the expected numbers rest on a fixed step of 0.02 s.
// Spawner changes the world from inside a frame, and Sequencer runs a task that the world resumes
// in later frames.
class Lifecycle : public WorldTest {
protected:
    // The trace outlives a single test, so entries from the test before would otherwise show up in
    // this one.
    Lifecycle() { trace().clear(); }
    // On a shown object creation runs inside add, before the label is set, so those entries carry
    // the default label; callers clear the trace afterwards. On a hidden object creation waits,
    // and uses the label given here.
    Probe& probe(SceneObject& o, std::string label) {
        auto& p = o.add<Probe>();
        p.label = std::move(label);
        return p;
    }
};

TEST_F(Lifecycle, OneFrameRunsStepsInTheDocumentedOrder) {
    auto& a = world->createObject("a");
    auto& b = world->createObject("b");
    probe(a, "a");
    probe(b, "b");
    trace().clear();
    world->step(0.02f);  // exactly one fixed step
    // Starting is not a pass of its own: each component starts just before its first callback,
    // here the fixed step. The frame pass and the after pass then each visit both objects before
    // the next pass begins.
    EXPECT_THAT(trace(), ElementsAre("a.start", "a.physics", "b.start", "b.physics", "a.frame",
                                     "b.frame", "a.after", "b.after"));
    trace().clear();
    world->step(0.01f);  // half a fixed step: none this frame
    EXPECT_THAT(trace(), ElementsAre("a.frame", "b.frame", "a.after", "b.after"));
    trace().clear();
    // Unused time carries over: 0.01 s from the last frame plus 0.01 s now reaches 0.02 s.
    world->step(0.01f);  // the two halves make one
    EXPECT_THAT(trace(),
                ElementsAre("a.physics", "b.physics", "a.frame", "b.frame", "a.after", "b.after"));
}

TEST_F(Lifecycle, CopyRunsCreationInsideTheCallAndStartsBeforeTheFirstStep) {
    auto& tpl = world->createStoredObject("tpl");
    world->createStoredObject("child", &tpl).add<Probe>().label = "child";
    tpl.add<Probe>().label = "root";
    EXPECT_TRUE(trace().empty()) << "stored objects run nothing";

    SceneObject& copy = world->copy(tpl, {1, 2, 3}, Quat::identity());
    // The child's component was added first, yet the root comes first: the order follows the
    // hierarchy. Each object is created and activated before the next one is touched.
    EXPECT_THAT(trace(),
                ElementsAre("root.create", "root.activate", "child.create", "child.activate"));
    EXPECT_EQ(copy.position(), Vec3(1, 2, 3));
    // The two hits are the copy and its child; the stored pair they came from is not listed.
    EXPECT_EQ(world->findAllWithTag("").size(), 2u);
    trace().clear();
    // 1/60 s is about 0.0167 s, less than a fixed step, so no physics entry appears and starting
    // falls to the frame pass.
    world->step(1.0f / 60);
    EXPECT_THAT(trace(), ElementsAre("root.start", "root.frame", "child.start", "child.frame",
                                     "root.after", "child.after"));
}

// A component that copies a template during its frame step: the copy exists at once (it can be
// found), but it first runs in the next frame.
class Spawner : public Component {
public:
    SceneObject* source = nullptr;
    SceneObject* made = nullptr;
    static void describe(TypeBuilder<Spawner>&) {}

protected:
    void onFrame() override {
        // onFrame comes again every frame; without this guard each one would add another copy.
        if (made)
            return;
        // The copy's create and activate callbacks run inside this call, so their entries precede
        // the "found=" entry.
        made = &world().copy(*source, Vec3{}, Quat::identity());
        trace().push_back(std::string("found=") +
                          (world().findWithTag("spawned") == made ? "yes" : "no"));
    }
};
WATTLE_COMPONENT(Spawner);

TEST_F(Lifecycle, ObjectsCopiedDuringAStepJoinFromTheNextFrame) {
    auto& tpl = world->createStoredObject("tpl");
    tpl.setTag("spawned");
    tpl.add<Probe>().label = "new";
    world->createObject("spawner").add<Spawner>().source = &tpl;
    world->step(1.0f / 60);
    EXPECT_THAT(trace(), ElementsAre("new.create", "new.activate", "found=yes"));
    trace().clear();
    world->step(1.0f / 60);  // 2/60 s in all: this frame has a fixed step
    // The first frame left 0.0167 s over, so this one has 0.0333 s: one fixed step, which is also
    // the copy's first callback.
    EXPECT_THAT(trace(), ElementsAre("new.start", "new.physics", "new.frame", "new.after"));
}

TEST_F(Lifecycle, HiddenObjectsRunNothingAndShowingResumesThem) {
    auto& parent = world->createObject("parent");
    auto& child = world->createObject("child", &parent);
    // Only the parent is hidden; the child counts as hidden through it, with its own setting
    // untouched.
    parent.setShown(false);
    probe(child, "c");
    EXPECT_TRUE(trace().empty()) << "a component added to a hidden object is not created yet";
    frames(2);
    EXPECT_TRUE(trace().empty());
    // Probe does handle "Hit", but a hidden object receives no messages, so the call reports that
    // nothing ran.
    EXPECT_EQ(world->sendMessage(child, "Hit"), false);

    parent.setShown(true);
    EXPECT_THAT(trace(), ElementsAre("c.create", "c.activate"));
    trace().clear();
    // The two hidden frames left 2/60 - 0.02 = 0.0133 s over; adding 0.005 s gives 0.0183 s, still
    // below 0.02 s.
    world->step(0.005f);  // too short for a fixed step
    EXPECT_THAT(trace(), ElementsAre("c.start", "c.frame", "c.after"));

    trace().clear();
    parent.setShown(false);
    parent.setShown(true);
    EXPECT_THAT(trace(), ElementsAre("c.deactivate", "c.activate")) << "creation runs once";
}

TEST_F(Lifecycle, DestroyedObjectsAreFoundUntilTheFrameEnds) {
    auto& a = world->createObject("a");
    a.setTag("T");
    probe(a, "a");
    ObjectRef ref = a;
    world->destroy(a);
    // destroy only schedules the removal, so lookups and references stay valid for the rest of the
    // frame.
    EXPECT_EQ(world->findWithTag("T"), &a);
    trace().clear();
    world->step(1.0f / 60);
    // The doomed object still gets a whole frame, its start included; deactivation comes after
    // that and before destruction.
    EXPECT_THAT(trace(), ElementsAre("a.start", "a.frame", "a.after", "a.deactivate", "a.destroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(world->findWithTag("T"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledTime) {
    auto& a = world->createObject("a");
    ObjectRef ref = a;
    // At 1/60 s a frame, 0.5 s is 30 frames of running time.
    world->destroy(a, 0.5f);
    frames(29);  // 29/60 s
    EXPECT_TRUE(ref);
    world->clock().setTimeScale(0);
    frames(100);
    EXPECT_TRUE(ref) << "a delay does not run out while time stands still";
    world->clock().setTimeScale(1);
    // The 100 frozen frames added nothing, so this is the 30th that counts and the delay ends at
    // 30/60 s.
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, FindByTagListsShownObjectsInCreationOrder) {
    auto& first = world->createObject("first");
    auto& hidden = world->createObject("hidden");
    auto& parent = world->createObject("parent");
    auto& third = world->createObject("third", &parent);
    auto& last = world->createObject("last");
    for (auto* o : {&first, &hidden, &third, &last}) o->setTag("Enemy");
    hidden.setShown(false);
    // third is nested under parent but was created before last, so it is listed before it:
    // creation order decides, not depth.
    EXPECT_THAT(world->findAllWithTag("Enemy"), ElementsAre(&first, &third, &last));
    // Hiding the parent takes third out of the list although its own setting never changed, and
    // showing the parent brings it back below.
    parent.setShown(false);
    EXPECT_THAT(world->findAllWithTag("Enemy"), ElementsAre(&first, &last));
    EXPECT_EQ(world->find("parent/third"), nullptr) << "hidden objects are not found by path";
    parent.setShown(true);
    EXPECT_EQ(world->find("parent/third"), &third);
}

TEST_F(Lifecycle, MessagesRunEveryHandlerAtOnceAndAreIgnoredWithoutOne) {
    auto& o = world->createObject("o");
    auto& p1 = o.add<Probe>();
    auto& p2 = o.add<Probe>();
    EXPECT_TRUE(world->sendMessage(o, "Hit"));
    EXPECT_EQ(p1.hits, 1);
    EXPECT_EQ(p2.hits, 1);
    world->sendMessage(o, "HitBy", MessageArg(5));
    // 1 from "Hit" plus the argument 5.
    EXPECT_EQ(p1.hits, 6);
    world->sendMessage(o, "HitReal", MessageArg(2.5f));
    EXPECT_FLOAT_EQ(p1.lastReal, 2.5f);

    auto& plain = world->createObject("plain");
    EXPECT_FALSE(world->sendMessage(plain, "Hit"));
    // The object has handlers, but none under this name, which counts the same as having no
    // handler at all.
    EXPECT_FALSE(world->sendMessage(o, "NoSuchMessage"));
}

TEST_F(Lifecycle, TimeScaleZeroStopsFixedStepsAndFrameTimersButNotRealTime) {
    auto& o = world->createObject("o");
    probe(o, "o");
    world->clock().setTimeScale(0);
    trace().clear();
    double before = world->clock().time();
    frames(60);
    // Just the physics entries are ruled out; other callbacks may still have run.
    for (auto& t : trace()) EXPECT_NE(t, "o.physics");
    EXPECT_EQ(world->clock().frameDelta(), 0.0f);
    EXPECT_EQ(world->clock().time(), before);
    // 60 frames of 1/60 s make one real second; the tolerance covers the rounding of the sum.
    EXPECT_NEAR(world->clock().realTime(), 1.0, 1e-4);
    world->clock().setTimeScale(1);
    trace().clear();
    // The second spent at scale 0 is not caught up afterwards: it would have added 50 more fixed
    // steps.
    frames(3);  // 0.05 s: two fixed steps
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "o.physics"), 2);
}

TEST_F(Lifecycle, RealFrameTimeIsClampedToAThirdOfASecond) {
    world->step(5.0f);
    // A long stall reaches game code as one frame of a third of a second, not as the full 5 s.
    EXPECT_FLOAT_EQ(world->clock().frameDelta(), 1.0f / 3);
}

// Records the frame at which each part of a task runs.
class Sequencer : public Component {
public:
    std::vector<std::int64_t> marks;
    static void describe(TypeBuilder<Sequencer>&) {}
    // Each co_await hands control back to the world, which resumes the task in a later frame; the
    // frame numbers in marks show when.
    Task run() {
        marks.push_back(world().clock().frame());
        co_await NextFrame{};
        marks.push_back(world().clock().frame());
        co_await WaitSeconds{0.5f};
        marks.push_back(world().clock().frame());
    }
};
WATTLE_COMPONENT(Sequencer);

TEST_F(Lifecycle, TasksRunAtOnceThenWaitFramesAndScaledSeconds) {
    auto& s = world->createObject("s").add<Sequencer>();
    frames(1);  // frame 1
    s.startTask(s.run());
    EXPECT_THAT(s.marks, ElementsAre(1)) << "the first part runs inside startTask";
    frames(1);
    EXPECT_THAT(s.marks, ElementsAre(1, 2));
    // The wait began in frame 2, when the second part ran, so these frames end at 31 and the third
    // part is not yet due.
    frames(29);  // 29/60 s after the wait began
    EXPECT_EQ(s.marks.size(), 2u);
    frames(1);  // 30/60 s
    // 0.5 s is 30 frames, and 2 + 30 = 32.
    EXPECT_THAT(s.marks, ElementsAre(1, 2, 32));
    EXPECT_EQ(world->taskCount(), 0u);
}

TEST_F(Lifecycle, TasksEndWithTheirObjectHiddenOrDestroyed) {
    auto& a = world->createObject("a").add<Sequencer>();
    auto& b = world->createObject("b").add<Sequencer>();
    a.startTask(a.run());
    b.startTask(b.run());
    a.object().setShown(false);
    world->destroy(b.object());
    // An undisturbed task would finish within 31 frames, so 60 are enough to expose one that
    // survived.
    frames(60);
    a.object().setShown(true);
    frames(60);
    // b is not read here: its component went away with its object, while a was only hidden and its
    // marks remain.
    EXPECT_EQ(a.marks.size(), 1u) << "hiding stops a task for good";
    EXPECT_EQ(world->taskCount(), 0u);
}

TEST_F(Lifecycle, ACopyPointsInternalReferencesAtItselfAndKeepsOutsideOnes) {
    auto& outside = world->createObject("outside");
    auto& tpl = world->createStoredObject("tpl");
    auto& child = world->createStoredObject("child", &tpl);
    child.add<Probe>();
    auto& p = tpl.add<Probe>();
    p.other = child;
    // One target lies inside the template and one outside, so a single list must treat its two
    // entries differently when copied.
    p.others = {ObjectRef(child), ObjectRef(outside)};
    p.peer = child.get<Probe>();

    SceneObject& copy = world->copy(tpl, Vec3{}, Quat::identity());
    auto* cp = copy.get<Probe>();
    SceneObject* copiedChild = copy.findChild("child");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(cp->other.get(), copiedChild);
    EXPECT_EQ(cp->others[0].get(), copiedChild);
    EXPECT_EQ(cp->others[1].get(), &outside);
    EXPECT_EQ(cp->peer.get(), copiedChild->get<Probe>());
}

TEST_F(Lifecycle, SceneLoadsReplaceEverythingButKeptObjects) {
    auto& kept = world->createObject("kept");
    world->createObject("child", &kept);
    auto& gone = world->createObject("gone");
    // Passing the child is deliberate: the request applies to the root above it, which is the
    // object checked below.
    world->keepAcrossLoads(*kept.children()[0]);  // keeps the whole root
    // ObjectRef can tell that its object is gone; the plain references cannot, so they are not
    // used after the load.
    ObjectRef keptRef = kept, goneRef = gone;
    world->scenes().loadNow("Empty");
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(world->scenes().activeScene(), "Empty");
}

TEST_F(Lifecycle, EulerAnglesApplyZThenXThenY) {
    // z 90 turns +x to +y; x 90 then turns +y to +z; y 90 then turns +z to +x.
    Vec3 v = Quat::fromEuler(90, 90, 90) * Vec3{1, 0, 0};
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
    // -30 reads back as 330 and 200 stays 200, so negative angles are not what callers get here.
    Vec3 e = Quat::fromEuler(-30, 200, 10).euler();
    EXPECT_NEAR(e.x, 330, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

TEST_F(Lifecycle, WorldTransformsFollowTheParent) {
    auto& parent = world->createObject("parent");
    auto& child = world->createObject("child", &parent);
    parent.setLocalScale({2, 2, 2});
    parent.setEuler({0, 90, 0});
    parent.setPosition({10, 0, 0});
    // Scale, turn, then shift: (0, 0, 1) becomes (0, 0, 2), the 90 degree turn about y makes it
    // (2, 0, 0), and adding the parent's position gives x = 12.
    child.setLocalPosition({0, 0, 1});
    Vec3 p = child.position();
    EXPECT_NEAR(p.x, 12, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // The way back undoes those steps in reverse: (0, 0, 0) minus the parent's position is (-10,
    // 0, 0), turned back (0, 0, -10), and halved z = -5.
    child.setPosition({0, 0, 0});
    EXPECT_NEAR(child.localPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.localPosition().z, -5, 1e-5);
    EXPECT_EQ(child.worldScale(), Vec3(2, 2, 2));
}

}  // namespace
}  // namespace wattle::test
