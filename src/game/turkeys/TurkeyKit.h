#pragma once
// What the three turkey kinds share: finding their companions at creation (and saying what a bad
// template lacks), hit sounds, chase points, calling the others over, the path display aid,
// spawning effects along a surface normal, and the roster the state dump reads.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"

namespace wattle {

class World;
class SceneObject;
class NavMeshAgent;
class Animation;
class AudioPlayer;
class CharacterController;

namespace turkey {

// The companions a turkey finds on its own object at creation.
struct Parts {
    NavMeshAgent* nav = nullptr;
    Animation* anim = nullptr;
    AudioPlayer* audio = nullptr;
    CharacterController* controller = nullptr;
};
Parts findParts(SceneObject& self);

// Names what is missing; empty when the turkey has everything it needs.
std::vector<std::string> missingParts(const Parts& p, bool needPlayer, bool hasPlayer,
                                      bool needFader, bool hasFader);
// One line naming the turkey and what it lacks: it then neither moves nor attacks, but still
// counts and can be killed.
void reportHarmless(const SceneObject& self, const std::vector<std::string>& missing);

// Plays entry k of `clips` with k a random integer below n - 1 (0 for one entry): the last entry
// of two or more is never played.
void playCry(World& w, AudioPlayer* audio, const std::vector<ClipRef>& clips);

// The player's position plus (+-a, 0, +-b), a and b drawn from [lo, hi], signs from integers
// below 2, in the order a, sa, b, sb.
Vec3 chasePoint(World& w, Vec3 playerPosition, float lo, float hi);

// Sends "OnCalled" to every object tagged "Enemy" (the caller too) closer than *radius, read
// anew for each object.
void callOthers(World& w, const SceneObject& self, const float* radius);

// While GlobalVars::ShowPaths is set: a yellow line (width 0.5) along the path agent's corners,
// added to the turkey's object when it has none.
void drawPath(SceneObject& self, NavMeshAgent* nav);

// The height on the player's body (its character controller, feet to head; its origin without
// one) nearest to `height`.
float nearestHeightOfBody(const SceneObject& player, float height);

// Turns the world up axis (0, 1, 0) onto `normal`.
Quat upOnto(Vec3 normal);
// Looks at (target x, own y, target z): faces the target without tilting.
void faceFlat(SceneObject& self, Vec3 target);

// Cross-fade, play and stop on a player that may be missing (a template without one).
void crossFade(Animation* anim, const char* clip);
void play(Animation* anim, const char* clip);
void stopAll(Animation* anim);

// Enables the path agent and clears its path; says once if the turkey stands off the mesh.
void startAgent(NavMeshAgent& nav, const SceneObject& self, bool& offMeshReported);
// Gives the agent a destination if it can take one (enabled and on the mesh).
void setDestination(NavMeshAgent& nav, Vec3 point);

// A distance for a log line: the shortest decimal that reads back as the float ("2.5").
std::string decimal(float value);

// One turkey as the state dump shows it.
struct Report {
    std::string kind;
    float health = 0;
    std::string state;  // "dying", "attacking", "chasing", "idle start" or "idle"
};
// The first state that holds, in that order.
std::string stateName(bool dying, bool attacking, bool chasing, bool idleStart);
// Each kind registers how to read its component off an object; the dump's "turkeys" section lists
// every object a reader answers for.
using Reader = std::function<std::optional<Report>(SceneObject&)>;
bool registerKind(Reader reader);

}  // namespace turkey
}  // namespace wattle
