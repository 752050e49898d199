// Scene and template files: every field kind binds, bad input is named and leaves nothing built,
// and the background load holds at 0.9.
#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/ContentError.h"
#include "engine/core/SceneFile.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

// Feeds scene files to the loader, some by scene name and some as text inside the test, and checks
// the objects or the error that result. Bound has a field for each kind of value the files can
// hold, and its describe supplies the names that the files use. The SceneFiles tests then cover
// three paths through the loader: building from text at once, loading at the end of a frame, and
// loading in the background over several frames.
class Bound : public Component {
public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    Vec3 offset;
    Quat turn;
    Color tint;
    // References are written in the file as object paths, so they can be resolved only against
    // objects of the same file that exist by then.
    ObjectRef target;
    ComponentRef<Bound> peer;
    TemplateRef prefab;
    TemplateRef local;
    ClipRef clip;
    std::vector<int> counts;
    std::vector<ObjectRef> targets;
    EventBinding onClick;
    // Not registered, so a file cannot set it.
    int bumps = 0;
    void Bump() { ++bumps; }

    // These strings are the keys in the file and also appear in error messages, as in
    // "Bound.count"; renaming one breaks both.
    static void describe(TypeBuilder<Bound>& t) {
        t.field("count", &Bound::count)
            .field("speed", &Bound::speed)
            .field("on", &Bound::on)
            .field("label", &Bound::label)
            .field("offset", &Bound::offset)
            .field("turn", &Bound::turn)
            .field("tint", &Bound::tint)
            .field("target", &Bound::target)
            .field("peer", &Bound::peer)
            .field("prefab", &Bound::prefab)
            .field("local", &Bound::local)
            .field("clip", &Bound::clip)
            .field("counts", &Bound::counts)
            .field("targets", &Bound::targets)
            .field("onClick", &Bound::onClick)
            .operation("Bump", &Bound::Bump);
    }
};
WATTLE_COMPONENT(Bound);

class SceneFiles : public WorldTest {
protected:
    // Builds a scene from text; returns the error line, or "" when it built.
    std::string buildError(const std::string& text) {
        try {
            // No file is read: "test.json" is just the name that errors report. Exceptions other
            // than ContentError are not caught and fail the test.
            buildSceneFile(*world, world->scenes(), "test.json", text);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SceneFiles, EveryFieldKindBindsByName) {
    world->scenes().loadNow("CoreBinding");
    SceneObject* holder = world->find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->position(), Vec3(1, 2, 3));
    EXPECT_EQ(holder->localScale(), Vec3(2, 2, 2));
    auto* b = holder->get<Bound>();
    EXPECT_EQ(b->count, 7);
    EXPECT_FLOAT_EQ(b->speed, 2.5f);
    EXPECT_TRUE(b->on);
    EXPECT_EQ(b->label, "hello");
    EXPECT_EQ(b->offset, Vec3(1, 0, -1));
    // Compares the effect of the turn, since a quaternion and its negative describe the same
    // rotation. Here +x must end up at -x.
    EXPECT_NEAR((b->turn * Vec3{1, 0, 0}).x, -1, 1e-5);
    EXPECT_EQ(b->tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(b->target.get(), holder->findChild("Child"));
    // A reference binds to a hidden object as well, and findChild returns it, which a lookup by
    // path through the world would not.
    EXPECT_FALSE(b->target->shown());
    EXPECT_EQ(b->peer.get(), world->find("Other")->get<Bound>());
    // Binding does not depend on the component being enabled either.
    EXPECT_FALSE(b->peer->enabled());
    ASSERT_TRUE(b->prefab);
    // The reference leads to the stored template itself, not to a copy in the scene.
    EXPECT_TRUE(b->prefab.get()->stored());
    EXPECT_EQ(b->prefab.get()->get<Bound>()->prefab.get(), b->prefab.get())
        << "a template may refer to itself";
    ASSERT_TRUE(b->local);
    EXPECT_EQ(b->local.get()->tag(), "Turkey");
    EXPECT_EQ(b->clip.name, "Pop");
    EXPECT_THAT(b->counts, ::testing::ElementsAre(1, 2, 3));
    ASSERT_EQ(b->targets.size(), 2u);
    EXPECT_EQ(b->targets[1].get(), holder->findChild("Child"));
    ASSERT_EQ(b->onClick.size(), 1u);
    EXPECT_EQ(b->onClick[0].operation, "Bump");

    // A template placed in the scene, and copies of it, point their references at themselves.
    SceneObject* placed = world->find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->position(), Vec3(5, 0, 0));
    // The reference must lead to the placed object's own Lid, not to the one in the stored
    // template.
    EXPECT_EQ(placed->get<Bound>()->target.get(), placed->findChild("Lid"));
    SceneObject& copy = world->copy(*b->prefab.get(), {0, 0, 9}, Quat::identity());
    EXPECT_EQ(copy.get<Bound>()->target.get(), copy.findChild("Lid"));
    // The Lid sits at (0, 1, 0) within the template, and the copy is placed at (0, 0, 9).
    EXPECT_EQ(copy.findChild("Lid")->position(), Vec3(0, 1, 9));
}

TEST_F(SceneFiles, BadInputNamesTheFileObjectAndField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error is a beginning, not the full text, so the parser's own wording may follow. Nested
    // objects are named by path ("A/B"), bad values by component and field ("Bound.count"), list
    // entries by index ("[1]"), and an unknown key as it was written.
    const Case cases[] = {
        {R"({"objects": [ {"name": "A",)", "test.json: malformed JSON: parse error at line 1"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "test.json: object \"A\", field \"type\": unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "cuont": 1}]}]})",
         "test.json: object \"A\", field \"cuont\": unknown field of Bound"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Bound", "count": 1.5}]}]}]})",
         "test.json: object \"A/B\", field \"Bound.count\": must be an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "offset": [1, 2]}]}]})",
         "test.json: object \"A\", field \"Bound.offset\": must be three numbers [x, y, z]"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "target": "A/Missing"}]}]})",
         "test.json: object \"A\", field \"Bound.target\": no object at \"A/Missing\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "targets": ["A", 3]}]}]})",
         "test.json: object \"A\", field \"Bound.targets[1]\": must be an object path or null"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "peer": "B"}]}, {"name": "B"}]})",
         "test.json: object \"A\", field \"Bound.peer\": object \"B\" has no Bound"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "prefab": "Nope"}]}]})",
         "test.json: object \"A\", field \"Bound.prefab\": unknown template \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "clip": "Nope"}]}]})",
         "test.json: object \"A\", field \"Bound.clip\": unknown clip \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "onClick": [{"target": "A", "component": "Bound", "operation": "Nope"}]}]}]})",
         "test.json: object \"A\", field \"Bound.onClick\": Bound has no operation \"Nope\""},
        {R"({"objects": [{"name": "A", "colour": [1, 1, 1]}]})",
         "test.json: object \"A\", field \"colour\": unknown key"},
        {R"({"objects": [{"tag": "T"}]})",
         "test.json: object \"(unnamed)\", field \"name\": every object needs a name"},
        {R"({"objects": [{"name": "A", "template": "Nope"}]})",
         "test.json: object \"A\", field \"template\": unknown template \"Nope\""},
    };
    for (const Case& c : cases) {
        std::string error = buildError(c.text);
        EXPECT_THAT(error, ::testing::StartsWith(c.error)) << c.text;
        // All cases share one world, so an object left behind by one would also spoil the checks
        // after it.
        EXPECT_TRUE(world->objects().empty()) << "nothing half-built: " << c.text;
    }
}

// Nothing is silently cut to 32 bits or turned into infinity.
TEST_F(SceneFiles, NumbersBeyondTheirFieldsRangeAreContentErrors) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The limits differ by stage. 1e400 is too large even for a double and fails in the parser,
    // while 1e39 parses but exceeds a float, whose largest value is about 3.4e38. 2147483648 and
    // -2147483649 lie one step outside a 32-bit integer. 18446744073709551615 is the largest
    // unsigned 64-bit value, which would turn into -1 if it were simply cut down.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "position": [1e400, -0.1, 0]}]})",
         "test.json: object \"A\", field \"position\": a number overflow parsing '1e400'"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Bound", "speed": -1e400}]}]}]})",
         "test.json: object \"A/B\", field \"Bound.speed\": a number overflow"},
        {R"({"objects": [{"name": "A", "scale": [1, 1e39, 1]}]})",
         "test.json: object \"A\", field \"scale\": number 1e+39 is beyond the range of a real"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "speed": 3.5e38}]}]})",
         "test.json: object \"A\", field \"Bound.speed\": number 3.5e+38 is beyond"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "tint": [1, 1, 1, 1e300]}]}]})",
         "test.json: object \"A\", field \"Bound.tint\": number 1e+300 is beyond"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "count": 2147483648}]}]})",
         "test.json: object \"A\", field \"Bound.count\": integer 2147483648 is beyond the range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "count": -2147483649}]}]})",
         "test.json: object \"A\", field \"Bound.count\": integer -2147483649 is beyond"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Bound", "counts": [1, 18446744073709551615]}]}]})",
         "test.json: object \"A\", field \"Bound.counts[1]\": integer 18446744073709551615"},
    };
    for (const Case& c : cases) {
        std::string error = buildError(c.text);
        EXPECT_THAT(error, ::testing::StartsWith(c.error)) << c.text;
        EXPECT_TRUE(world->objects().empty()) << c.text;
    }
    // The edges themselves still fit.
    EXPECT_EQ(buildError(R"({"objects": [{"name": "A", "position": [3.4e38, -3.4e38, 0],
        "components": [{"type": "Bound", "count": -2147483648, "counts": [2147483647]}]}]})"),
              "");
}

// Children nested far deeper than any authored scene are refused while the file is parsed,
// before building them recursively could run out of stack.
TEST_F(SceneFiles, NestingHasALimit) {
    // Opens depth objects, each inside the children of the one before, then closes them all; the
    // innermost has an empty list.
    auto nested = [](int depth) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < depth; ++i) text += R"({"name": "C", "children": [)";
        for (int i = 0; i < depth; ++i) text += "]}";
        return text + "]}";
    };
    // 100 levels are well inside the limit of 256, so ordinary nesting is not refused.
    EXPECT_EQ(buildError(nested(100)), "");
    std::string error = buildError(nested(10000));
    // The path in the message repeats the shared name once per level, so only its beginning is
    // compared.
    EXPECT_THAT(error, ::testing::StartsWith("test.json: object \"C/C/C"));
    EXPECT_THAT(error, ::testing::HasSubstr("nested deeper than 256 levels"));
    EXPECT_TRUE(world->objects().empty());
}

TEST_F(SceneFiles, AFailedLoadKeepsTheCurrentSceneAndNamesTheError) {
    world->scenes().loadNow("CoreAsync");
    world->scenes().load("CoreBroken");
    // load only makes a request; the broken content comes to light when the frame ends, and the
    // current scene must survive that.
    frames(1);
    EXPECT_EQ(world->scenes().activeScene(), "CoreAsync");
    EXPECT_NE(world->find("Loaded"), nullptr);
    EXPECT_THAT(world->scenes().lastError(),
                ::testing::HasSubstr(
                    "CoreBroken.json: object \"A\", field \"Bound.count\": must be an integer"));
    // The same text goes to the log, so a failure can be noticed without asking for lastError.
    EXPECT_TRUE(Log::contains(world->scenes().lastError()));

    // Cleared so that the next check cannot be met by the old error.
    world->scenes().clearError();
    world->scenes().load("NoSuchScene");
    // An unknown name is refused inside load itself, with no frame needed.
    EXPECT_EQ(world->scenes().lastError(), "unknown scene \"NoSuchScene\"");
}

TEST_F(SceneFiles, LoadByNameHappensAtTheEndOfTheFrame) {
    world->scenes().loadNow("Empty");
    world->scenes().load("CoreAsync");
    // Code that runs after load in the same frame still sees the old scene.
    EXPECT_EQ(world->scenes().activeScene(), "Empty");
    frames(1);
    EXPECT_EQ(world->scenes().activeScene(), "CoreAsync");
    EXPECT_NE(world->findWithTag("Player"), nullptr);
}

TEST_F(SceneFiles, BackgroundLoadStopsAtExactlyNineTenthsUntilAllowed) {
    world->scenes().loadNow("Empty");
    auto load = world->scenes().loadAsync("CoreAsync");
    // Set before the first frame, so the load has no chance to activate by itself.
    load->allowActivation = false;
    float last = 0;
    // The file is read on a worker thread: give it real time between frames.
    for (int i = 0; i < 5000 && load->progress() < 0.9f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frames(1);
        EXPECT_GE(load->progress(), last) << "progress never goes back";
        last = load->progress();
    }
    // Further frames show that the value is held, not just passed through.
    frames(5);
    // An exact comparison on purpose: the held value is 0.9f itself, so game code may wait for it
    // with a plain comparison.
    EXPECT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world->scenes().activeScene(), "Empty");
    load->allowActivation = true;
    // Everything is already built, so one frame is enough to switch scenes.
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world->scenes().activeScene(), "CoreAsync");
}

TEST_F(SceneFiles, WithoutThreadsABackgroundLoadReadsOnOneFrameAndBuildsOnTheNext) {
    // A browser page has no threads: the read takes the end of one frame, the build the next,
    // and the hold at nine tenths and the activation are as with a worker thread.
    world->scenes().loadNow("Empty");
    // Must be set before loadAsync, so that this load takes the path without a worker.
    world->scenes().threadedReads = false;
    auto load = world->scenes().loadAsync("CoreAsync");
    load->allowActivation = false;
    // The request alone counts as a tenth; the read then brings it to 0.5 and the build to 0.9,
    // one frame each.
    EXPECT_FLOAT_EQ(load->progress(), 0.1f);
    frames(1);
    EXPECT_FLOAT_EQ(load->progress(), 0.5f) << "read, not built";
    frames(1);
    EXPECT_EQ(load->progress(), 0.9f) << "built, held";
    frames(3);
    EXPECT_EQ(world->scenes().activeScene(), "Empty");
    load->allowActivation = true;
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(world->scenes().activeScene(), "CoreAsync");

    // A file that turns out broken fails on the frame it is built, as with a thread.
    auto broken = world->scenes().loadAsync("CoreBroken");
    // One frame to read and one to build; the error shows up with the second.
    frames(2);
    // The error is kept on the load's own handle, and the running scene stays.
    EXPECT_THAT(broken->error(), ::testing::HasSubstr("must be an integer"));
    EXPECT_EQ(world->scenes().activeScene(), "CoreAsync");
}

TEST_F(SceneFiles, UnusedTemplatesAreReleased) {
    world->scenes().loadNow("CoreBinding");
    EXPECT_TRUE(world->scenes().templateLoaded("CoreCrate"));
    // The result is the number of assets released.
    EXPECT_EQ(world->scenes().releaseUnusedAssets(), 0) << "the scene still refers to it";
    world->scenes().loadNow("Empty");
    // Leaving the scene did not free the template: it was still there for this call to release.
    EXPECT_EQ(world->scenes().releaseUnusedAssets(), 1);
    EXPECT_FALSE(world->scenes().templateLoaded("CoreCrate"));
}

}  // namespace
}  // namespace wattle::test
