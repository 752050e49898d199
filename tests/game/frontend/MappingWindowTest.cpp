// The controller-mapping window under the pointer: a click on a line chooses its binding, and a
// rebinding then replaces only that binding's input of the new input's own device.
#include <SDL.h>

#include "engine/app/StartHooks.h"
#include "engine/input/ControllerMapping.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "game/GameWorld.h"

namespace wattle::test {
namespace {

class MappingWindow : public GameWorldTest {
protected:
    MappingWindow() {
        runStartHooks(*world);
        world->scenes().loadNow("ControllerMapper");
        frames(1);
    }
    static constexpr const char* kRows = "Controller Mapper/Mapping Window/Rows/Row ";
    // A real click where the canvas lays the line out.
    void clickRow(int n) {
        Canvas& canvas = Canvas::of(*world);
        canvas.layout(*world, 1280, 720);
        auto r = canvas.rectOf(*world->find(kRows + std::to_string(n)));
        ASSERT_TRUE(r.has_value());
        UiFocus focus(canvas);
        focus.pointerDown(r->cx(), r->cy());
        focus.pointerUp(r->cx(), r->cy());
        frames(1);
    }
    std::string keys(int n) {
        return world->find(kRows + std::to_string(n))->findChild("Keys")->get<Text>()->text;
    }
    std::string buttons(int n) {
        return world->find(kRows + std::to_string(n))->findChild("Buttons")->get<Text>()->text;
    }
};

TEST_F(MappingWindow, AClickOnALineChoosesItsBinding) {
    ControllerMapping& mapping = *world->findComponent<ControllerMapping>();
    for (int n : {4, 9, 1}) {
        SCOPED_TRACE(n);
        clickRow(n);
        EXPECT_EQ(mapping.Selected, n - 1);
    }
    // Chosen while another binding waits for its key, the line cancels that wait.
    clickRow(2);
    mapping.BeginRebind();
    ASSERT_TRUE(mapping.Waiting);
    clickRow(1);
    EXPECT_FALSE(mapping.Waiting);
    EXPECT_EQ(mapping.Selected, 0);
}

// Fire keeps its mouse button and its trigger when it takes a key.
TEST_F(MappingWindow, FireReboundToAKeyKeepsTheMouseButtonAndTheTrigger) {
    clickRow(1);
    ASSERT_EQ(keys(1), "Left mouse button");
    ASSERT_TRUE(world->find("Controller Mapper/Mapping Window/Rebind")->get<Button>()->click());
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_f;
    InputDevices::of(*world).handle(e);
    frames(1);
    EXPECT_EQ(keys(1), "Left mouse button / F");
    EXPECT_EQ(buttons(1), "Right trigger");
}

}  // namespace
}  // namespace wattle::test
