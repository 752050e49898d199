#include "game/content/FieldChecks.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/DetailGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Primitive.h"
#include "game/content/ContentCheck.h"
#include "game/state/MarkerKinds.h"

namespace wattle {

namespace {

// Marks a range with no upper end. rangeText compares against it to choose its wording, and
// inRange still rejects a value that is itself infinite.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The range of a number field, or of each part of a vector field. `above` makes the low end
// itself out of range (a mass of 0, a speed of 0).
struct FieldRange {
    // Compared exactly with the registered type name, so a row covers that one type and no other.
    std::string_view component;
    std::string_view field;
    // Both ends are inclusive unless `above` is set, which changes the low end only.
    float low, high;
    bool above = false;
};

// Values the game or the engine cannot work with: sizes and speeds that must be positive,
// fractions, angles. Units are those of the fields (units, seconds, degrees).
const FieldRange kRanges[] = {
    {"AudioPlayer", "volume", 0, 1},
    {"RigidBody", "mass", 0, kInf, true},
    {"RigidBody", "drag", 0, kInf},
    {"RigidBody", "angularDrag", 0, kInf},
    {"RigidBody", "bounciness", 0, 1},
    {"NavMeshAgent", "speed", 0, kInf, true},
    {"NavMeshAgent", "acceleration", 0, kInf, true},
    {"NavMeshAgent", "radius", 0, kInf, true},
    {"NavMeshAgent", "height", 0, kInf, true},
    {"NavMeshAgent", "stoppingDistance", 0, kInf},
    {"CharacterController", "radius", 0, kInf, true},
    {"CharacterController", "height", 0, kInf, true},
    {"CharacterController", "stepOffset", 0, kInf},
    {"CharacterController", "slopeLimit", 0, 90},
    {"CharacterController", "skinWidth", 0, kInf},
    {"SphereCollider", "radius", 0, kInf, true},
    {"CapsuleCollider", "radius", 0, kInf, true},
    {"CapsuleCollider", "height", 0, kInf, true},
    {"BoxCollider", "size", 0, kInf, true},
    {"Primitive", "size", 0, kInf, true},
    {"Primitive", "emission", 0, kInf},
    {"Camera", "fieldOfView", 1, 179},
    {"Camera", "viewModelFieldOfView", 1, 179},
    {"Camera", "nearClip", 0, kInf, true},
    {"Camera", "farClip", 0, kInf, true},
    {"Animation", "speed", 0, kInf},
    {"Animation", "fadeLength", 0, kInf},
    {"Environment", "sunElevation", -90, 90},
    {"Environment", "sunIntensity", 0, kInf},
    {"Environment", "ambientIntensity", 0, kInf},
    {"Environment", "fogStart", 0, kInf},
    {"Environment", "fogEnd", 0, kInf},  // 0: the draw distance
    {"InterfaceGroup", "alpha", 0, 1},
    {"RadialProgress", "value", 0, 100},
    {"Text", "fontSize", 0, kInf, true},
    {"RichText", "fontSize", 0, kInf, true},
    {"Spit", "speed", 0, kInf, true},
    {"Bullet", "speed", 0, kInf, true},
    {"Grenade", "Timer", 0, kInf, true},
    {"AutoDestroy", "DestroyTime", 0, kInf},
    {"EffectLife", "Time", 0, kInf},
    {"SceneFadeInOut", "fadeSpeed", 0, kInf, true},
    {"ParticleEmitter", "maxParticles", 0, kInf},
    {"ParticleEmitter", "lifetime", 0, kInf},
    {"ParticleEmitter", "rate", 0, kInf},
    {"Terrain", "resolution", 2, kInf},
    {"Terrain", "grassDensity", 0, kInf},
};

// The table above, and every turkey kind's chase speed.
const std::vector<FieldRange>& allRanges() {
    static const std::vector<FieldRange> all = [] {
        std::vector<FieldRange> ranges(std::begin(kRanges), std::end(kRanges));
        for (const MarkerKind& k : kMarkerKinds)
            if (k.turkey)
                ranges.push_back({k.component, "chaseSpeed", 0, kInf, true});
        return ranges;
    }();
    return all;
}

// %g drops trailing zeros, so 90 prints as "90" and 0.5 as "0.5" in the messages.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The isfinite test comes first because an open range would otherwise let infinity through. With a
// low end of 0, a value of 0 fails for a mass (`above` set) but passes for a drag.
bool inRange(const FieldRange& r, float v) {
    return std::isfinite(v) && (r.above ? v > r.low : v >= r.low) && v <= r.high;
}

// Gives "above 0", "0 or more" or "1 to 179". The bounded form does not mention `above`, since no
// row of the table sets it together with a finite high end; such a row would need wording of its
// own.
std::string rangeText(const FieldRange& r) {
    if (r.high == kInf)
        return r.above ? "above " + number(r.low) : number(r.low) + " or more";
    return number(r.low) + " to " + number(r.high);
}

class Walker {
public:
    Walker(const ContentSet& set, ContentReport& report) : set_(set), report_(report) {}

    void file(const LoadedFile& f) {
        file_ = &f;
        for (SceneObject* r : f.roots) object(*r);
        for (SceneObject* t : f.localTemplates) object(*t);
    }

private:
    // Dereferences file_, so it may be called only from within a walk that file() began.
    void fault(const SceneObject& o, const std::string& problem) {
        report_.add(file_->file, objectPath(o), problem);
    }

    // Tests the object's own scale, not the product with its parents', so a bad scale is reported
    // once, at the object that holds it. The comparison is written as a negated "above 0" so that
    // NaN fails as well.
    void object(const SceneObject& o) {
        Vec3 s = o.localScale();
        if (!(s.x > 0 && s.y > 0 && s.z > 0))
            fault(o, "scale (" + number(s.x) + ", " + number(s.y) + ", " + number(s.z) +
                         ") must be above 0 on each axis");
        for (const auto& c : o.components()) component(o, *c);
        for (const SceneObject* child : o.children()) object(*child);
    }

    // Builds the name shown in messages from type, field and index, such as "NavMeshAgent.speed"
    // or, for the third entry of an array, "Animation.clips[2]". The tests that need a whole
    // component rather than one value run afterwards in names().
    void component(const SceneObject& o, Component& c) {
        const ComponentType& type = c.type();
        for (const FieldInfo& f : type.fields) {
            std::string name = type.name + "." + f.name;
            forEachValue(c, f, [&](void* addr, const std::string& at) {
                value(o, type.name, f, addr, name + at);
            });
        }
        names(o, type.name, c);
    }

    // Lets value() ignore whether a field is an array: a plain field gives one call with an empty
    // suffix, an array one call per element with "[0]", "[1]" and so on. An empty array gives no
    // calls.
    static void forEachValue(Component& c, const FieldInfo& f,
                             const std::function<void(void*, const std::string&)>& fn) {
        if (!f.array) {
            // A plain field registered without an address function has nothing to read and is
            // passed over.
            if (f.address)
                fn(f.address(c), "");
            return;
        }
        for (std::size_t i = 0, n = f.size(c); i < n; ++i) {
            // Appended, not `"[" + std::string&&`, which trips a false -Wrestrict in GCC 12.
            std::string index = "[";
            index += std::to_string(i);
            index += ']';
            fn(f.element(c, i), index);
        }
    }

    void value(const SceneObject& o, const std::string& type, const FieldInfo& f, void* addr,
               const std::string& name) {
        if (f.kind == FieldKind::Colour) {
            const Color& k = *static_cast<const Color*>(addr);
            for (float v : {k.r, k.g, k.b, k.a})
                if (!(v >= 0 && v <= 1)) {
                    fault(o, name + ": colour part " + number(v) + " is outside 0 to 1");
                    return;
                }
            return;
        }
        for (const FieldRange& r : allRanges()) {
            if (r.component != type || r.field != f.name)
                continue;
            std::vector<float> parts;
            if (f.kind == FieldKind::Real)
                parts = {*static_cast<const float*>(addr)};
            else if (f.kind == FieldKind::Integer)
                parts = {static_cast<float>(*static_cast<const int*>(addr))};
            else if (f.kind == FieldKind::Vector) {
                const Vec3& v = *static_cast<const Vec3*>(addr);
                parts = {v.x, v.y, v.z};
            }
            for (float v : parts)
                if (!inRange(r, v)) {
                    fault(o,
                          name + ": " + number(v) + " is outside its range (" + rangeText(r) + ")");
                    return;
                }
        }
    }

    // Text fields that name content elsewhere.
    void names(const SceneObject& o, const std::string& type, Component& c) {
        auto text = [&](const char* field) -> const std::string* {
            const FieldInfo* f = c.type().field(field);
            return f && !f->array && f->kind == FieldKind::Text
                       ? static_cast<const std::string*>(f->address(c))
                       : nullptr;
        };
        if (type == "Animation") {
            const FieldInfo* f = c.type().field("clips");
            for (std::size_t i = 0, n = f ? f->size(c) : 0; i < n; ++i)
                animationClip(o, *static_cast<const std::string*>(f->element(c, i)),
                              "Animation.clips[" + std::to_string(i) + "]");
            if (const std::string* clip = text("clip"); clip && !clip->empty())
                animationClip(o, *clip, "Animation.clip");
        }
        if (type == "Primitive")
            if (const std::string* shape = text("shape"); shape && !Primitive::knownShape(*shape))
                fault(o, "Primitive.shape: unknown mesh \"" + *shape + "\"");
        if (type == "Primitive" || type == "MeshModel" || type == "Terrain") {
            MaterialKind kind;
            if (const std::string* m = text("material"); m && !materialByName(*m, kind))
                fault(o, type + ".material: unknown material \"" + *m + "\"");
        }
        if (type == "Primitive")
            detailLevels(o, static_cast<const Primitive&>(c));
        if (type == "OBBDownload")
            if (const std::string* s = text("nextScene"); s && !set_.world->scenes().exists(*s))
                fault(o, "OBBDownload.nextScene: unknown scene \"" + *s + "\"");
    }

    // A primitive's levels of detail are those of the nearest DetailGroup at or above it: from 0
    // (nearest) to one past its last distance. Any other is never drawn.
    void detailLevels(const SceneObject& o, const Primitive& p) {
        if (p.levels.empty())
            return;
        const SceneObject* holder = &o;
        while (holder && !holder->get<DetailGroup>()) holder = holder->parent();
        if (!holder) {
            fault(o, "Primitive.levels: no DetailGroup at or above this object to pick them");
            return;
        }
        auto last = static_cast<int>(holder->get<DetailGroup>()->distances.size());
        for (std::size_t i = 0; i < p.levels.size(); ++i)
            if (p.levels[i] < 0 || p.levels[i] > last)
                fault(o, "Primitive.levels[" + std::to_string(i) + "]: level " +
                             std::to_string(p.levels[i]) +
                             " does not exist (the DetailGroup on \"" + objectPath(*holder) +
                             "\" has levels 0 to " + std::to_string(last) + ")");
    }

    // Tries the load itself rather than testing for a file, so a clip that exists but cannot be
    // read is reported too, with the loader's reason. Only ContentError becomes a fault; other
    // exceptions pass through.
    void animationClip(const SceneObject& o, const std::string& name, const std::string& field) {
        try {
            ClipLibrary::load(set_.assets, name);
        } catch (const ContentError& e) {
            fault(o, field + ": unknown clip \"" + name + "\" (" + e.reason() + ")");
        }
    }

    const ContentSet& set_;
    ContentReport& report_;
    // The file being walked, not owned; null until file() is first called.
    const LoadedFile* file_ = nullptr;
};

}  // namespace

void checkFieldValues(const ContentSet& set, ContentReport& report) {
    Walker walker(set, report);
    for (const LoadedFile& f : set.files) walker.file(f);
}

}  // namespace wattle
