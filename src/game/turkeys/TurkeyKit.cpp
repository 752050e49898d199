#include "game/turkeys/TurkeyKit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/console/FieldValues.h"
#include "engine/console/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/LineRenderer.h"
#include "game/state/GlobalVars.h"

namespace wattle::turkey {

namespace {
const MessageId kOnCalled("OnCalled");
constexpr Color kPathColour{1, 0.92f, 0.016f, 1};  // yellow
constexpr float kPathWidth = 0.5f;                 // units, at both ends

// A function-local static is built on first use, so registerKind works even when another source
// file's static initialisation runs before this one's.
std::vector<Reader>& readers() {
    static std::vector<Reader> r;
    return r;
}

nlohmann::ordered_json dumpTurkeys(World& w) {
    auto out = nlohmann::ordered_json::array();
    for (SceneObject* o : w.objects()) {
        if (!o->shown())
            continue;
        for (const Reader& read : readers()) {
            std::optional<Report> r = read(*o);
            if (!r)
                continue;
            Vec3 p = o->position();
            Animation* anim = o->get<Animation>();
            out.push_back(
                {{"kind", r->kind},
                 {"health", shortReal(r->health)},
                 {"state", r->state},
                 {"position", {shortReal(p.x), shortReal(p.y), shortReal(p.z)}},
                 {"clip", anim && !anim->playing.empty() ? nlohmann::ordered_json(anim->playing)
                                                         : nlohmann::ordered_json(nullptr)}});
            // The first reader that matches wins, giving one entry per object.
            break;
        }
    }
    return out;
}

const bool dumpRegistered = registerDumpSection("turkeys", dumpTurkeys);
}  // namespace

Parts findParts(SceneObject& self) {
    return {self.get<NavMeshAgent>(), self.get<Animation>(), self.get<AudioPlayer>(),
            self.get<CharacterController>()};
}

// An empty result means the turkey can act. The has flags count only where the matching need flag
// is set.
std::vector<std::string> missingParts(const Parts& p, bool needPlayer, bool hasPlayer,
                                      bool needFader, bool hasFader) {
    std::vector<std::string> missing;
    if (!p.nav)
        missing.push_back("no NavMeshAgent");
    if (!p.anim)
        missing.push_back("no Animation");
    if (!p.audio)
        missing.push_back("no AudioPlayer");
    if (!p.controller)
        missing.push_back("no CharacterController");
    if (needPlayer && !hasPlayer)
        missing.push_back("no object tagged \"Player\" in the scene");
    if (needFader && !hasFader)
        missing.push_back("no object tagged \"Fader\" in the scene");
    return missing;
}

void reportHarmless(const SceneObject& self, const std::vector<std::string>& missing) {
    std::string line = "turkey \"" + objectPath(self) + "\": ";
    for (std::size_t i = 0; i < missing.size(); ++i) line += (i ? ", " : "") + missing[i];
    logWarning(line + "; it stays where it is and does not attack");
}

// Returns before drawing when there is nothing to play, so a silent turkey does not advance the
// shared random sequence.
void playCry(World& w, AudioPlayer* audio, const std::vector<ClipRef>& clips) {
    if (!audio || clips.empty())
        return;
    int n = static_cast<int>(clips.size());
    int k = w.random().range(0, n - 1);  // never n - 1 itself
    audio->playOneShot(clips[static_cast<std::size_t>(k)]);
}

// Size and sign are drawn separately for x and z, with the height kept. For lo 1 and hi 2, draws
// of 1.5, 1, 1.2 and 0 give the player's position plus (-1.5, 0, 1.2). Neither axis comes closer
// than lo, so the point is never on the player.
Vec3 chasePoint(World& w, Vec3 playerPosition, float lo, float hi) {
    float a = w.random().range(lo, hi);
    int sa = w.random().range(0, 2);
    float b = w.random().range(lo, hi);
    int sb = w.random().range(0, 2);
    return playerPosition + Vec3(sa == 1 ? -a : a, 0, sb == 1 ? -b : b);
}

// The radius must not be null. The caller is not left out: if it carries the tag it gets the
// message too, and has to ignore it by its own state.
void callOthers(World& w, const SceneObject& self, const float* radius) {
    Vec3 here = self.position();
    for (SceneObject* o : w.findAllWithTag("Enemy"))
        if (distance(o->position(), here) < *radius)
            w.sendMessage(*o, kOnCalled);
}

void drawPath(SceneObject& self, NavMeshAgent* nav) {
    if (!GlobalVars::ShowPaths || !nav)
        return;
    // The renderer is added on the first drawn frame and reused afterwards.
    LineRenderer* line = self.get<LineRenderer>();
    if (!line) {
        line = &self.add<LineRenderer>();
        line->color = kPathColour;
        line->startWidth = line->endWidth = kPathWidth;
    }
    line->setPositions(nav->pathCorners());
}

float nearestHeightOfBody(const SceneObject& player, float height) {
    const CharacterController* body = player.get<CharacterController>();
    if (!body)
        return player.position().y;
    float radius = 0, tall = 0, step = 0, skin = 0;
    body->worldSize(radius, tall, step, skin);
    float middle = body->worldCenter().y;
    return std::clamp(height, middle - tall / 2, middle + tall / 2);
}

// The rotation that takes up onto the normal; a zero normal gives no rotation.
Quat upOnto(Vec3 normal) {
    Vec3 n = normal.normalized();
    if (n.lengthSquared() == 0)
        return Quat::identity();
    float d = dot(Vec3::up(), n);
    // Near straight down the cross product and 1 + d both approach zero, leaving nothing to
    // normalise, so a half turn about forward is used.
    if (d < -0.9999f)
        return Quat::angleAxis(180, Vec3::forward());
    // Example: for normal (1, 0, 0), d is 0 and the axis (0, 0, -1), giving (0, 0, -0.707, 0.707),
    // a quarter turn.
    Vec3 axis = cross(Vec3::up(), n);
    // Half-angle form: (axis, 1 + cos) normalised is the rotation by the angle between them.
    return Quat(axis.x, axis.y, axis.z, 1 + d).normalized();
}

void faceFlat(SceneObject& self, Vec3 target) {
    Vec3 p = self.position();
    // Taking its own height for the target keeps the turkey upright when the player stands higher
    // or lower.
    self.lookAt({target.x, p.y, target.z});
}

void crossFade(Animation* anim, const char* clip) {
    if (anim)
        anim->crossFade(clip);
}
void play(Animation* anim, const char* clip) {
    if (anim)
        anim->play(clip);
}
void stopAll(Animation* anim) {
    if (anim)
        anim->stop();
}

// The flag belongs to the caller, so each turkey warns once however many chases it starts.
void startAgent(NavMeshAgent& nav, const SceneObject& self, bool& offMeshReported) {
    nav.setEnabled(true);
    nav.resetPath();
    if (!nav.isOnNavMesh() && !offMeshReported) {
        offMeshReported = true;
        logWarning("turkey \"" + objectPath(self) +
                   "\": not on the navigation mesh; it waits where it stands");
    }
}

// Drops the point silently when the agent cannot take it; the caller's ChaseDestination has
// changed all the same.
void setDestination(NavMeshAgent& nav, Vec3 point) {
    if (nav.isActiveAndEnabled() && nav.isOnNavMesh())
        nav.setDestination(point);
}

std::string decimal(float value) {
    char buf[32];
    // Writes the shortest text that reads back as the same float, such as 2.5. That fits in 32
    // characters, and as no terminator is written, the string is built from the end pointer.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// The order sets the priority: a turkey alerted during its idle start is reported as chasing.
std::string stateName(bool dying, bool attacking, bool chasing, bool idleStart) {
    if (dying)
        return "dying";
    if (attacking)
        return "attacking";
    if (chasing)
        return "chasing";
    return idleStart ? "idle start" : "idle";
}

bool registerKind(Reader reader) {
    (void)dumpRegistered;
    readers().push_back(std::move(reader));
    return true;
}

}  // namespace wattle::turkey
