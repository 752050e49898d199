// What hands a demonstration back: a key, a button, a touch, a real push of a stick, and the
// mouse moved, however slowly and whether the pointer reports relative or absolute motion.
#include <gtest/gtest.h>

#include "engine/app/PlayerInputWake.h"
#include "engine/input/DeviceEvents.h"

namespace wattle::test {
namespace {

SDL_Event pointerAt(int x, int y) {
    SDL_Event e = mouseMotion(0, 0);  // an absolute pointer: no relative motion at all
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event stick(Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.value = value;
    return e;
}

TEST(PlayerInputWake, EachInputCountsAsThePlayersOrNot) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<bool> wakes;  // one per event
    } cases[] = {
        {"a key", {keyEvent(SDLK_a, true)}, {true}},
        {"a key let go", {keyEvent(SDLK_a, false)}, {false}},
        {"a mouse button", {mouseButton(SDL_BUTTON_LEFT, true)}, {true}},
        {"the wheel", {wheel(1)}, {true}},
        {"a touch", {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)}, {true}},
        {"stick drift", {stick(3000)}, {false}},
        {"a push of the stick", {stick(-20000)}, {true}},
        {"a window event", {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {false}},
        {"a fast move", {mouseMotion(5, 0)}, {true}},
        {"one twitch", {mouseMotion(1, 0)}, {false}},
        {"a slow move, one pixel at a time",
         {mouseMotion(1, 0), mouseMotion(0, 1), mouseMotion(1, 0)},
         {false, false, true}},
        {"an absolute pointer that moves",
         {pointerAt(100, 100), pointerAt(102, 100), pointerAt(104, 101)},
         {false, false, true}},
        {"an absolute pointer that stays", {pointerAt(50, 50), pointerAt(50, 50)}, {false, false}},
    };
    for (const Case& c : cases) {
        PlayerInputWake wake;
        for (std::size_t i = 0; i < c.events.size(); ++i)
            EXPECT_EQ(wake.isPlayerInput(c.events[i]), c.wakes[i]) << c.what << ", event " << i;
    }
}

}  // namespace
}  // namespace wattle::test
