#pragma once
// The action-input service: players by name, each with named actions (pressed, released or held
// this frame) and named axes. Devices, the console and demos feed it; components read it through
// the player handle (GlobalVars.player).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldService.h"

namespace wattle {

class World;

class ActionPlayer {
  public:
    explicit ActionPlayer(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // What components read, fixed for the whole frame.
    bool pressed(std::string_view action) const;   // went down this frame
    bool released(std::string_view action) const;  // went up this frame
    bool held(std::string_view action) const;      // down this frame (the frame it went down too)
    float axis(std::string_view name) const;
    int controllerCount() const { return controllers_; }

    // What devices, the console and demos feed. A change shows from the next frame on; a press
    // and a release between two frames give a frame that is both pressed and released.
    void setAction(std::string_view action, bool down);
    void setAxis(std::string_view name, float value);
    void setControllerCount(int n) { controllers_ = n; }
    // Lets every action go and every axis return to 0 (focus lost, scripted reset).
    void releaseAll();

    // Names of actions currently down, for demos and diagnostics.
    std::vector<std::string> heldActions() const;

    // Latches what was fed since the last frame. Called by the service at the start of a frame.
    void beginFrame();

  private:
    struct Action {
        bool down = false;      // fed state
        bool wentDown = false;  // fed since the last frame
        bool wentUp = false;
        bool held = false;  // latched for this frame
        bool pressed = false;
        bool released = false;
    };
    std::string name_;
    std::map<std::string, Action, std::less<>> actions_;
    std::map<std::string, float, std::less<>> axesFed_;
    std::map<std::string, float, std::less<>> axes_;
    int controllers_ = 0;
};

class ActionInput : public WorldService {
  public:
    // The world's action-input service, added on first use.
    static ActionInput& of(World& world);

    // The player of that name, made on first use; the handle lives as long as the world.
    ActionPlayer& player(std::string_view name);
    ActionPlayer* findPlayer(std::string_view name) const;

    void beginFrame() override;

  private:
    std::vector<std::unique_ptr<ActionPlayer>> players_;
};

}  // namespace wattle
