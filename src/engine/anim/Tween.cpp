/*
 * Keeps one list of running fades, at most one per object: fadeTo replaces an object's entry, and
 * afterFrameSteps advances the entries and drops those that are finished or have lost their
 * object.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace wattle {

Tween& Tween::of(World& world) {
    if (auto* t = world.service<Tween>())
        return *t;
    // make_unique cannot reach the private constructor.
    return world.addService(std::unique_ptr<Tween>(new Tween(world)));
}

void Tween::fadeTo(SceneObject& object, float alpha, float seconds) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    ObjectRef ref(object);
    std::erase_if(fades_, [&](const Fade& f) { return f.object == ref; });
    // The negated test also catches NaN, so no stored fade divides by zero later.
    if (!(seconds > 0)) {
        object.setOpacity(alpha);
        return;
    }
    fades_.push_back({ref, object.opacity(), alpha, seconds, 0});
}

bool Tween::fading(const SceneObject& object) const {
    ObjectRef ref(object);
    return std::any_of(fades_.begin(), fades_.end(),
                       [&](const Fade& f) { return f.object == ref; });
}

void Tween::afterFrameSteps() {
    float dt = world_.clock().frameDelta();
    std::erase_if(fades_, [dt](Fade& f) {
        SceneObject* o = f.object.get();
        if (!o)
            return true;  // destroyed mid-fade
        f.elapsed += dt;
        // Capped so a long frame cannot overshoot: 0.6 s into a 0.5 s fade gives 1, not 1.2.
        float t = std::min(f.elapsed / f.seconds, 1.0f);
        o->setOpacity(f.from + (f.to - f.from) * t);
        return t >= 1.0f;
    });
}

void Tween::sceneUnloaded() {
    // Fades on objects that outlive the scene carry on.
    std::erase_if(fades_, [](const Fade& f) { return !f.object.get(); });
}

}  // namespace wattle
