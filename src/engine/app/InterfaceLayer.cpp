#include "engine/app/InterfaceLayer.h"

#include "engine/ui/UiBatches.h"

#include <algorithm>
#include <filesystem>

#include "engine/app/InterfaceRules.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/UiBatches.h"
#include "engine/ui/UiRendererGL.h"
#include "platform/DisplayMetrics.h"
#include "platform/GraphicsContext.h"
#include "platform/TextEntry.h"

namespace wattle {

namespace {
constexpr std::size_t kLogTail = 40;  // log lines the console shows under its answers
}  // namespace

InterfaceLayer::InterfaceLayer(World& world, SDL_Window* window)
    : world_(world), window_(window), canvas_(Canvas::of(world)), focus_(canvas_) {}

InterfaceLayer::~InterfaceLayer() {
    setTextEntryHandlers({});
    if (contextListener_)
        GraphicsContextEvents::stopListening(contextListener_);
}

Result<> InterfaceLayer::init(const std::string& assetsRoot) {
    Fonts& fonts = Fonts::of(world_);
    if (!fonts.loaded())
        if (Result<> loaded = fonts.load({(std::filesystem::path(assetsRoot) / "fonts").string()});
            !loaded)
            return loaded;
    auto r = std::make_unique<UiRendererGL>();
    if (Result<> ready = r->init(); !ready)
        return ready;
    renderer_ = std::move(r);
    // A phone's text field (a browser's) types the console's line and runs it.
    setTextEntryHandlers({.edited = [this](const std::string& text) { console_.setLine(text); }});
    if (!contextListener_)
        contextListener_ = GraphicsContextEvents::listen(
            [this] { renderer_.reset(); },  // its textures and program went with the context
            [this] {
                auto again = std::make_unique<UiRendererGL>();
                if (Result<> ready = again->init(); ready)
                    renderer_ = std::move(again);
                else
                    Log::warning("Interface: not drawn after the graphics context returned: " +
                                 ready.error());
            });
    return {};
}

// Mouse events come in window units, which differ from pixels on a high-density screen: with an
// 800-unit window and a 1600-pixel drawable, x = 100 becomes 200. A window of zero size leaves the
// position unscaled, which avoids dividing by zero.
void InterfaceLayer::toDrawable(float& x, float& y) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (ww > 0 && wh > 0) {
        x *= static_cast<float>(dw) / static_cast<float>(ww);
        y *= static_cast<float>(dh) / static_cast<float>(wh);
    }
}

// Arrow keys and the pad move the focus only where the pointer is free: in play they walk.
bool InterfaceLayer::menuKeys() const {
    return !ActionInput::of(world_).pointerLocked() && !canvas_.interactive().empty();
}

bool InterfaceLayer::handle(const SDL_Event& e) {
    bool taken = handleEvent(e);
    followConsole();
    return taken;
}

// On opening and closing only: a command typed may let the clock go for its run (and run frames
// that handle events) in between.
void InterfaceLayer::followConsole() {
    if (console_.open() == consoleWasOpen_)
        return;
    consoleWasOpen_ = console_.open();
    const InterfaceRules& rules = InterfaceRules::of(world_);
    world_.clock().setHeld(consoleWasOpen_ && rules.consoleHoldsTime &&
                           rules.consoleHoldsTime(world_));
}

// A command typed runs in the game as it stands without the console (`seconds 2` lets two
// seconds pass).
std::string InterfaceLayer::runHeld(const std::string& line) {
    if (!runCommand)
        return {};
    Clock& clock = world_.clock();
    bool held = clock.held();
    clock.setHeld(false);
    std::string answer = runCommand(line);
    clock.setHeld(held);
    return answer;
}

bool InterfaceLayer::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            return keyDown(e.key);
        case SDL_KEYUP:
            return console_.open();
        case SDL_TEXTINPUT:
            if (console_.open()) {
                // The key that opened the console also types its character: drop it.
                if (std::string(e.text.text) != "`")
                    console_.type(e.text.text);
                return true;
            }
            return false;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || ActionInput::of(world_).pointerLocked())
                return false;
            float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
            toDrawable(x, y);
            focus_.pointerMove(x, y);
            return false;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return mouseButton(e.button);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            return finger(e.tfinger);
        case SDL_FINGERMOTION:
            focus_.pointerMove(e.tfinger.x * static_cast<float>(canvas_.width()),
                               e.tfinger.y * static_cast<float>(canvas_.height()));
            return canvas_.pressed.get() != nullptr;
        case SDL_CONTROLLERBUTTONDOWN:
            return controllerButton(e.cbutton);
        default:
            return false;
    }
}

bool InterfaceLayer::keyDown(const SDL_KeyboardEvent& key) {
    if (key.keysym.sym == SDLK_BACKQUOTE) {
        console_.toggle();
        openedByTouch_ = false;
        if (console_.open())
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        return true;
    }
    if (console_.open()) {
        consoleKey(key.keysym.sym);
        return true;  // typing never reaches the game
    }
    if (!menuKeys() || key.repeat)
        return false;
    switch (key.keysym.sym) {
        case SDLK_UP:
            focus_.navigate(UiFocus::Direction::Up);
            return true;
        case SDLK_DOWN:
            focus_.navigate(UiFocus::Direction::Down);
            return true;
        case SDLK_LEFT:
            focus_.navigate(UiFocus::Direction::Left);
            return true;
        case SDLK_RIGHT:
            focus_.navigate(UiFocus::Direction::Right);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return focus_.submit();
        default:
            return false;
    }
}

void InterfaceLayer::submitConsole() {
    console_.submit([this](const std::string& line) { return runHeld(line); });
}

void InterfaceLayer::consoleKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            submitConsole();
            break;
        case SDLK_BACKSPACE:
            console_.backspace();
            break;
        case SDLK_UP:
            console_.historyUp();
            break;
        case SDLK_DOWN:
            console_.historyDown();
            break;
        case SDLK_ESCAPE:
            console_.setOpen(false);
            SDL_StopTextInput();
            break;
        default:
            break;
    }
}

bool InterfaceLayer::mouseButton(const SDL_MouseButtonEvent& button) {
    // A locked pointer belongs to play, so its clicks go on to the game, as do the buttons other
    // than the left.
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT ||
        ActionInput::of(world_).pointerLocked())
        return false;
    float x = static_cast<float>(button.x), y = static_cast<float>(button.y);
    toDrawable(x, y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        focus_.pointerDown(x, y);
        return canvas_.pressed.get() != nullptr;
    }
    // Read before pointerUp(), which may change it: a release is taken from the game only when a
    // widget held the press.
    bool had = canvas_.pressed.get() != nullptr;
    focus_.pointerUp(x, y);
    return had;
}

// Three fingers down at once open or close the console.
bool InterfaceLayer::finger(const SDL_TouchFingerEvent& touch) {
    fingers_ = std::max(0, fingers_ + (touch.type == SDL_FINGERDOWN ? 1 : -1));
    if (touch.type == SDL_FINGERDOWN && fingers_ == 3) {
        console_.toggle();
        // Typed on the screen's own keyboard, which comes with a text field's focus.
        openedByTouch_ = console_.open();
        if (console_.open())
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        return true;
    }
    float x = touch.x * static_cast<float>(canvas_.width());
    float y = touch.y * static_cast<float>(canvas_.height());
    if (touch.type == SDL_FINGERDOWN) {
        focus_.pointerDown(x, y);
        return canvas_.pressed.get() != nullptr;
    }
    bool had = canvas_.pressed.get() != nullptr;
    focus_.pointerUp(x, y);
    return had;
}

bool InterfaceLayer::controllerButton(const SDL_ControllerButtonEvent& pad) {
    if (!menuKeys())
        return false;
    switch (pad.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            focus_.navigate(UiFocus::Direction::Up);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            focus_.navigate(UiFocus::Direction::Down);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            focus_.navigate(UiFocus::Direction::Left);
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            focus_.navigate(UiFocus::Direction::Right);
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            return focus_.submit();
        default:
            return false;
    }
}

// The platform's text field shows while a console opened by touch is open, with the line as the
// console has it (a history step, a submit that empties it).
void InterfaceLayer::followTextEntry(int height) {
    bool want = console_.open() && openedByTouch_;
    if (want == textEntryShown_ && (!want || console_.line() == textEntryLine_))
        return;
    textEntryShown_ = want;
    textEntryLine_ = console_.line();
    platformShowTextEntry(want, ConsoleOverlay::textSize(height), textEntryLine_);
}

RenderOverlays::Overlay InterfaceLayer::draw(int width, int height, bool foldWash) {
    if (const auto& wants = InterfaceRules::of(world_).wantsPointer;
        wants && wants() && ActionInput::of(world_).pointerLocked())
        ActionInput::of(world_).setPointerLocked(false);
    // The screen's density and safe area, read anew each frame: the screen may turn.
    DisplayMetrics m = displayMetrics(window_);
    canvas_.setScreen(
        {m.density, m.insetLeft, m.insetTop, m.insetRight, m.insetBottom, m.touchScreen});
    canvas_.layout(world_, width, height);
    focus_.refresh();
    if (!renderer_)
        return {};
    DrawList list = canvas_.drawList();
    if (console_.open())
        console_.draw(list, Fonts::of(world_), width, height, Log::tail(kLogTail));
    followTextEntry(height);
    std::vector<UiBatch> batches = buildUiBatches(list, Fonts::of(world_));
    RenderOverlays::Overlay out;
    if (foldWash)
        out.wash = takeScreenWash(batches, width, height);
    out.draw = [renderer = renderer_.get(), batches = std::move(batches), width, height] {
        renderer->draw(batches, width, height);
    };
    return out;
}

}  // namespace wattle
