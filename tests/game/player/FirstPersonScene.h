#pragma once
// A player rig on a floor: body with character controller, movement, audio player, a "Camera"
// child holding the weapon in hand, and the player handle "Player0". Played clips are recorded in
// order.
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioService.h"
#include "engine/input/ActionInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/player/FirstPersonController.h"
#include "game/state/GlobalVars.h"
#include "support/TestWorld.h"

namespace wattle::test {

class FirstPersonTest : public WorldTest {
protected:
    FirstPersonTest() {
        input = &ActionInput::of(*world).player("Player0");
        GlobalVars::player = input;
        GlobalVars::Turkeys = 5;  // a level still to win, so the player may move
        AudioService::of(*world).backend = [this](const std::string& clip, float) {
            played.push_back(clip);
        };
    }
    ~FirstPersonTest() override { GlobalVars::player = nullptr; }

    SceneObject& box(const std::string& name, Vec3 position, Vec3 size) {
        SceneObject& o = world->createObject(name);
        o.setPosition(position);
        o.add<BoxCollider>().size = size;
        return o;
    }
    // A slab whose top is at y = 0.
    SceneObject& floor(Vec3 centre = {}, float size = 60) {
        return box("Floor", centre + Vec3{0, -0.5f, 0}, {size, 1, size});
    }
    // The rig, feet on y = 0 at (x, z); the first frame runs its set-up.
    FirstPersonController& rig(Vec3 feet = {}, bool settle = true) {
        SceneObject& body = world->createObject("Player");
        body.setTag("Player");
        body.setPosition(feet + Vec3{0, 1.1f, 0});
        body.add<CharacterController>();
        body.add<AudioPlayer>();
        auto& fpc = body.add<FirstPersonController>();
        fpc.m_FootstepSounds = {{"Footstep1"}, {"Footstep2"}, {"Footstep3"}, {"Footstep4"}};
        fpc.WoodFootstepSounds = {{"WoodStep1"}, {"WoodStep2"}};
        fpc.m_LandSound = {"Land"};
        SceneObject& camera = world->createObject("Camera");
        camera.setParent(&body, false);
        camera.setLocalPosition({0, 0.7f, 0});
        SceneObject& weapon = world->createObject("Weapon");
        weapon.setParent(&camera, false);
        weapon.setLocalPosition({0.2f, -0.2f, 0.4f});
        GlobalVars::WeaponObject = &weapon;
        player = &body;
        this->camera = &camera;
        if (settle) {
            frames(20, Clock::kFixedStep);  // onto the ground
            played.clear();
        }
        return fpc;
    }
    void move(float h, float v) {
        input->setAxis("Move Horizontal", h);
        input->setAxis("Move Vertical", v);
    }
    void look(float x, float y) {
        input->setAxis("Mouse X", x);
        input->setAxis("Mouse Y", y);
    }
    // Body yaw and camera tilt in degrees, in -180..180 (tilt up positive).
    float yaw() const { return wrap(player->localRotation().euler().y); }
    float tilt() const { return -wrap(camera->localRotation().euler().x); }
    static float wrap(float a) { return a > 180 ? a - 360 : a; }
    Vec3 feet() const { return player->position() - Vec3{0, 1.1f, 0}; }
    // One physics step a frame.
    void steps(int n) { frames(n, Clock::kFixedStep); }

    ActionPlayer* input = nullptr;
    SceneObject* player = nullptr;
    SceneObject* camera = nullptr;
    std::vector<std::string> played;
};

}  // namespace wattle::test
