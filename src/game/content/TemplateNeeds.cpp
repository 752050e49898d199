#include "game/content/TemplateNeeds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/content/ContentCheck.h"
#include "game/flow/GameController.h"
#include "game/state/MarkerKinds.h"
#include "game/weapons/Weapons.h"

namespace wattle {

namespace {

// What a template given in `field` of `component` must carry. `root` lists components on the
// template's own object; `anywhere` components somewhere in its tree; `tag` the root's tag.
struct Need {
    // Together with `field` this picks the references the need applies to; both are matched by
    // exact name.
    std::string_view component;
    std::string_view field;
    std::vector<std::string_view> root;
    std::vector<std::string_view> anywhere;
    std::string_view tag;
    std::vector<std::string_view> clips;  // on the root's animation player
    std::string_view child;               // a direct child by name
};

// The marker kinds' templates (from their table), then the templates the weapons and turkeys
// copy.
std::vector<Need> needs() {
    std::vector<Need> all;
    for (const MarkerKind& k : kMarkerKinds) {
        Need n{"GameController", k.templateField, {k.component}, {}, k.templateTag, {}, k.child};
        n.root.insert(n.root.end(), k.alongside.begin(), k.alongside.end());
        n.clips.assign(k.clips.begin(), k.clips.end());
        all.push_back(std::move(n));
    }
    const Need others[] = {
        {"GameController", "DefaultGun", {}, {"Shoot"}, "Weapon", {}, {}},
        {"SpittingTurkeyAI", "Spit", {"Spit", "RigidBody"}, {}, {}, {}, {}},
        {"Shoot", "rocketPrefab", {"Bullet", "RigidBody"}, {}, {}, {}, {}},
        {"GrenadeThrow", "GrenadePrefab", {"Grenade", "RigidBody"}, {}, {}, {}, {}},
        {"KnifeThrow", "KnifePrefab", {"Knife", "RigidBody"}, {}, {}, {}, {}},
    };
    all.insert(all.end(), std::begin(others), std::end(others));
    return all;
}

const std::vector<Need>& allNeeds() {
    static const std::vector<Need> all = needs();
    return all;
}

// Looks at the object alone; hasInTree also covers what hangs below it.
bool hasComponent(const SceneObject& o, std::string_view type) {
    for (const auto& c : o.components())
        if (c->type().name == type)
            return true;
    return false;
}

bool hasInTree(const SceneObject& o, std::string_view type) {
    if (hasComponent(o, type))
        return true;
    for (const SceneObject* c : o.children())
        if (hasInTree(*c, type))
            return true;
    return false;
}

// The cast relies on the field holding a TemplateRef, so rows of kNeeds may name only such fields.
// The index counts for arrays alone. The result is null when the reference is unset.
const SceneObject* referenced(Component& c, const FieldInfo& f, std::size_t i) {
    void* addr = f.array ? f.element(c, i) : f.address(c);
    return static_cast<TemplateRef*>(addr)->get();
}

class NeedChecker {
public:
    NeedChecker(const ContentSet& set, ContentReport& report) : set_(set), report_(report) {}

    void walk(const LoadedFile& f, const SceneObject& o) {
        for (const auto& c : o.components()) {
            for (const Need& need : allNeeds())
                if (c->type().name == need.component)
                    if (const FieldInfo* fi = c->type().field(need.field))
                        for (std::size_t i = 0, n = fi->array ? fi->size(*c) : 1; i < n; ++i)
                            if (const SceneObject* t = referenced(*c, *fi, i))
                                check(need, *t);
            if (auto* gc = dynamic_cast<GameController*>(c.get()))
                guns(*gc);
        }
        for (const SceneObject* child : o.children()) walk(f, *child);
    }

private:
    // Reports against the file the template comes from, not the one that refers to it, because
    // that is where the cure lies; the "copied as" part names the reference that asked for it.
    void check(const Need& need, const SceneObject& t) {
        std::string file = set_.fileOf(t);
        std::string why = std::string(need.component) + "." + std::string(need.field);
        for (std::string_view type : need.root)
            if (!hasComponent(t, type))
                report_.add(file, t.name(),
                            "has no " + std::string(type) + " (copied as " + why + ")");
        for (std::string_view type : need.anywhere)
            if (!hasInTree(t, type))
                report_.add(
                    file, t.name(),
                    "has no " + std::string(type) + " on any object (copied as " + why + ")");
        if (!need.tag.empty() && t.tag() != need.tag)
            report_.add(file, t.name(),
                        "is not tagged \"" + std::string(need.tag) + "\" (copied as " + why + ")");
        if (!need.clips.empty())
            if (auto* anim = t.get<Animation>())
                for (std::string_view clip : need.clips)
                    if (std::find(anim->clips.begin(), anim->clips.end(), clip) ==
                        anim->clips.end())
                        report_.add(file, t.name(),
                                    "Animation.clips lacks \"" + std::string(clip) +
                                        "\", which the turkey plays");
        if (!need.child.empty()) {
            bool found = false;
            // Only direct children count, so a match deeper in the tree does not satisfy the need.
            for (const SceneObject* c : t.children()) found = found || c->name() == need.child;
            if (!found)
                report_.add(
                    file, t.name(),
                    "has no child \"" + std::string(need.child) + "\" (copied as " + why + ")");
        }
    }

    // Second weapons by identifier: every gun fires; a thrown one leaves the player's hand.
    void guns(GameController& gc) {
        for (std::size_t i = 0; i < gc.Guns.size(); ++i) {
            const SceneObject* t = gc.Guns[i].get();
            const Weapon* w = secondWeapon(static_cast<int>(i) + 1);
            if (!t || (w && w->thrown))
                continue;
            if (!hasInTree(*t, "Shoot"))
                report_.add(set_.fileOf(*t), t->name(),
                            "has no Shoot on any object (copied as GameController.Guns[" +
                                std::to_string(i) + "])");
        }
    }

    const ContentSet& set_;
    ContentReport& report_;
};

// Spit and muzzles. A spit point is tried as the game makes the turkey (scaled at creation): a
// spit that meets the ground nearer than the turkey's attack distance never reaches the player.
// A muzzle more than 30 degrees down from its gun's forward fires at the player's feet.
constexpr float kMuzzleDown = 0.5f;  // sine of 30 degrees
constexpr float kSpitReach = 8;      // units: the spitting turkey's attack distance

void muzzles(const ContentSet& set, const LoadedFile& f, const SceneObject& root,
             const SceneObject& o, ContentReport& report) {
    if (hasComponent(o, "Shoot")) {
        // Turning the direction back by the root's rotation gives it relative to the gun, so the
        // way the template itself is turned does not matter. The y part of a unit direction is the
        // sine of its angle: -0.6 is below the limit of -0.5 and is reported as 36 degrees, the
        // fraction being cut off.
        Vec3 forward = root.rotation().inverse() * o.forward();
        if (forward.y < -kMuzzleDown)
            report.add(f.file, objectPath(o),
                       "the muzzle points into the ground (" +
                           std::to_string(static_cast<int>(std::asin(-forward.y) * kRadToDeg)) +
                           " degrees down from the gun's forward)");
    }
    // The root is passed on unchanged, so muzzles at any depth are measured against the same gun.
    for (const SceneObject* c : o.children()) muzzles(set, f, root, *c, report);
}

// Places the copy at the origin without rotation, so that the ground is the plane at height 0 and
// the spit point's y is its height above it.
void spitPoint(World& world, const LoadedFile& f, const SceneObject& root, ContentReport& report) {
    SceneObject& turkey = world.copy(root, Vec3{}, Quat{});
    const SceneObject* spit = turkey.findChild("Spit");
    // A turkey without the child is left to the needs table, which asks for it by name.
    if (spit) {
        Vec3 p = spit->position(), d = spit->forward();
        // Distance along the spit's direction to height 0. From 1.2 units up, a y part of -0.2
        // gives 6 units, short of 8 and reported, while -0.1 gives 12 and passes. A level or
        // rising direction never lands, hence the huge value.
        float reach = d.y < 0 ? p.y / -d.y : 1e9f;
        // Tested first, because from at or below the ground the reach means nothing.
        if (p.y <= 0)
            report.add(f.file, root.name() + "/Spit", "the spit point is under the ground");
        else if (reach < kSpitReach) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "the spit point points into the ground: a spit lands %.1f units ahead, "
                          "short of the %g-unit attack distance",
                          reach, kSpitReach);
            report.add(f.file, root.name() + "/Spit", line);
        }
    }
    world.destroy(turkey);
}

}  // namespace

// The needs are checked for every file, scenes included, since a scene's components refer to
// templates too.
void checkTemplateNeeds(const ContentSet& set, ContentReport& report) {
    NeedChecker needs(set, report);
    for (const LoadedFile& f : set.files) {
        for (SceneObject* r : f.roots) needs.walk(f, *r);
        for (SceneObject* t : f.localTemplates) needs.walk(f, *t);
        // From here on only the roots of files that are not scenes are measured, each as a gun or
        // turkey in its own right.
        if (f.scene)
            continue;
        for (SceneObject* r : f.roots) {
            muzzles(set, f, *r, *r, report);
            if (hasComponent(*r, "SpittingTurkeyAI"))
                spitPoint(*set.world, f, *r, report);
        }
    }
    set.world->step(1.0f / 60);  // the trial turkeys go
}

}  // namespace wattle
