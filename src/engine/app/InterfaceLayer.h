#pragma once
// The interface of the windowed game: lays out and draws the widgets over the 3D picture, lets
// the mouse, touch, the arrow keys and a controller's pad act on them, and carries the drop-down
// console (the backquote key or a three-finger tap). Events it uses for the interface or the
// console are kept from the game; the rest go on to the input devices.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/RenderOverlays.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ConsoleOverlay.h"
#include "engine/ui/UiFocus.h"

namespace wattle {

class World;
class UiRendererGL;

class InterfaceLayer {
public:
    InterfaceLayer(World& world, SDL_Window* window);
    ~InterfaceLayer();

    // Loads the fonts and the GL program; false with a reason (the game then runs without its
    // interface drawn, and says so once).
    Result<> init(const std::string& assetsRoot);

    // Returns true when the event was the interface's and must not reach the game.
    bool handle(const SDL_Event& e);
    // Lays out the widgets and returns the GL work that draws them (empty without a renderer);
    // registered as a render overlay. The work holds its own copy of what it draws. With
    // `foldWash`, a last colour over the whole window is handed to the renderer instead of drawn.
    RenderOverlays::Overlay draw(int width, int height, bool foldWash);

    // Console lines are run through this and answered with a line to show.
    std::function<std::string(const std::string&)> runCommand;
    // When the pointer is the interface's and when the console holds the game still: the
    // world's InterfaceRules, which the game sets.

    Canvas& canvas() { return canvas_; }
    ConsoleOverlay& console() { return console_; }

private:
    void toDrawable(float& x, float& y) const;
    bool menuKeys() const;
    bool handleEvent(const SDL_Event& e);
    // The steps of handle(), one a kind of event; each returns whether the event was taken.
    bool keyDown(const SDL_KeyboardEvent& key);
    void consoleKey(SDL_Keycode sym);
    void submitConsole();
    void followTextEntry(int height);
    bool mouseButton(const SDL_MouseButtonEvent& button);
    bool finger(const SDL_TouchFingerEvent& touch);
    bool controllerButton(const SDL_ControllerButtonEvent& pad);
    // Holds the game's time while the console is down, and gives it back when it closes.
    void followConsole();
    std::string runHeld(const std::string& line);

    World& world_;
    SDL_Window* window_;
    Canvas& canvas_;
    UiFocus focus_;
    ConsoleOverlay console_;
    std::unique_ptr<UiRendererGL> renderer_;  // none while the graphics context is lost
    int contextListener_ = 0;
    int fingers_ = 0;
    bool consoleWasOpen_ = false;
    bool openedByTouch_ = false;  // the console, by three fingers: typed in a text field
    bool textEntryShown_ = false;
    std::string textEntryLine_;
};

}  // namespace wattle
