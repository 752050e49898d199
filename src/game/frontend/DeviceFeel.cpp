#include "game/frontend/DeviceFeel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "game/frontend/GameSettings.h"
#include "game/state/GlobalVars.h"
#include "game/state/HitTally.h"

namespace wattle {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kLookDegreesPerUnit = 2;  // the look's own sensitivity (its start value)
constexpr float kRestRate = 0.03f;        // radians a second below which the phone is held still
constexpr float kBlastNearby = 15;        // metres
constexpr int kHurtBuzz = 60, kKillBuzz = 30, kBlastBuzz = 120;  // milliseconds

struct Seen {
    bool started = false;
    float health = 0;
    int kills = 0, blasts = 0;
    bool inLevel = false;
};
Seen g_seen;

float rested(float rate) {
    return std::fabs(rate) < kRestRate ? 0 : rate;
}

void tilt(World& world, const GameSettings& s) {
    if (s.tiltAim != g_seen.started) {
        g_seen.started = s.tiltAim;
        if (s.tiltAim)
            startDeviceTurn();
        else
            stopDeviceTurn();
    }
    DeviceTurn turn;
    if (!s.tiltAim || !GlobalVars::CanMove() || !deviceTurnSource()(turn) || turn.flat)
        return;
    float k =
        world.clock().unscaledDelta() * kDegreesPerRadian / kLookDegreesPerUnit * s.tiltSensitivity;
    // Turning the phone left turns the view left; tipping its top toward the player looks up.
    InputDevices::of(world).addLookTurn(-rested(turn.yaw) * k, rested(turn.pitch) * k);
}

void feel(World& world, const GameSettings& s) {
    SceneObject* player = GlobalVars::ShowMobileControls ? world.findWithTag("Player") : nullptr;
    bool inLevel = player != nullptr;
    if (!inLevel || !g_seen.inLevel) {
        // Counts start afresh with each level: nothing from before buzzes.
        g_seen.inLevel = inLevel;
        g_seen.health = GlobalVars::PlayerHealth;
        g_seen.kills = HitTally::kills;
        g_seen.blasts = HitTally::blasts;
        return;
    }
    int buzzFor = 0;
    if (GlobalVars::PlayerHealth < g_seen.health)
        buzzFor = kHurtBuzz;
    if (HitTally::kills > g_seen.kills)
        buzzFor = std::max(buzzFor, kKillBuzz);
    if (HitTally::blasts > g_seen.blasts) {
        Vec3 at = player->position();
        float dx = at.x - HitTally::lastBlast[0], dy = at.y - HitTally::lastBlast[1],
              dz = at.z - HitTally::lastBlast[2];
        if (dx * dx + dy * dy + dz * dz < kBlastNearby * kBlastNearby)
            buzzFor = std::max(buzzFor, kBlastBuzz);
    }
    g_seen.health = GlobalVars::PlayerHealth;
    g_seen.kills = HitTally::kills;
    g_seen.blasts = HitTally::blasts;
    if (buzzFor > 0 && s.vibration)
        buzzSink()(buzzFor);
}
}  // namespace

std::function<bool(DeviceTurn&)>& deviceTurnSource() {
    static std::function<bool(DeviceTurn&)> source = readDeviceTurn;
    return source;
}

std::function<void(int)>& buzzSink() {
    static std::function<void(int)> sink = buzz;
    return sink;
}

void followDeviceFeel(World& world) {
    const GameSettings& s = GameSettings::current();
    tilt(world, s);
    feel(world, s);
}

}  // namespace wattle
