#include "engine/console/StateDump.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/console/FieldValues.h"
#include "engine/console/GameWords.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace wattle {

using Json = nlohmann::ordered_json;

namespace {
struct Registered {
    std::vector<std::pair<std::string, DumpSection>> sections;
    std::vector<std::string> tags;
};
Registered& registered() {
    static Registered r;
    return r;
}

float wrap180(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r > 180.0f)
        r -= 360.0f;
    else if (r <= -180.0f)
        r += 360.0f;
    return r;
}

SceneObject* cameraBelow(const SceneObject& o) {
    for (SceneObject* child : o.children()) {
        for (auto& c : child->components())
            if (c->type().name == gameWords().cameraType)
                return child;
        if (SceneObject* found = cameraBelow(*child))
            return found;
    }
    return nullptr;
}
}  // namespace

bool registerDumpSection(const std::string& name, DumpSection section) {
    for (auto& [n, s] : registered().sections)
        if (n == name) {
            s = std::move(section);
            return true;
        }
    registered().sections.emplace_back(name, std::move(section));
    return true;
}

bool registerGameTags(const std::vector<std::string>& tags) {
    for (const std::string& t : tags)
        if (std::find(registered().tags.begin(), registered().tags.end(), t) ==
            registered().tags.end())
            registered().tags.push_back(t);
    return true;
}

SceneObject* findPlayer(World& world) {
    const std::string& tag = gameWords().playerTag;
    return tag.empty() ? nullptr : world.findWithTag(tag);
}

SceneObject* findPlayerCamera(const SceneObject& player) {
    return cameraBelow(player);
}

float playerYaw(const SceneObject& player) {
    return wrap180(player.euler().y);
}

float playerPitch(const SceneObject& player) {
    const SceneObject* camera = findPlayerCamera(player);
    return wrap180((camera ? *camera : player).euler().x);
}

Json dumpState(World& world) {
    Json out;
    out["scene"] = world.scenes().activeScene();
    out["frame"] = world.clock().frame();
    out["time"] = world.clock().time();
    out["timeScale"] = shortReal(world.clock().timeScale());

    Json globals = Json::object();
    Json statics = Json::object();
    for (auto& type : TypeRegistry::instance().all()) {
        bool global = !gameWords().globalRecord.empty() && type->name == gameWords().globalRecord;
        for (const StaticFieldInfo& f : type->statics) {
            Json v = fieldToJson(f.kind, f.address);
            if (global)
                globals[f.name] = std::move(v);
            else
                statics[type->name + "." + f.name] = std::move(v);
        }
    }
    out[gameWords().globalsSection] = std::move(globals);
    out[gameWords().staticsSection] = std::move(statics);

    Json tags = Json::object();
    for (const std::string& t : registered().tags) tags[t] = world.findAllWithTag(t).size();
    out["tags"] = std::move(tags);

    if (SceneObject* p = findPlayer(world)) {
        // A number JSON cannot hold is written as what it is, never as null.
        auto real = [](float f) -> Json {
            if (std::isfinite(f))
                return shortReal(f);
            return std::isnan(f) ? "nan" : (f > 0 ? "inf" : "-inf");
        };
        Vec3 pos = p->position();
        out["player"] = {{"position", Json::array({real(pos.x), real(pos.y), real(pos.z)})},
                         {"yaw", real(playerYaw(*p))},
                         {"pitch", real(playerPitch(*p))}};
    } else {
        out["player"] = nullptr;
    }

    for (auto& [name, section] : registered().sections) out[name] = section(world);
    return out;
}

std::string stateFingerprint(World& world) {
    std::string text = dumpState(world).dump();
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace wattle
