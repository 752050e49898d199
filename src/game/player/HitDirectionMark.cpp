#include "game/player/HitDirectionMark.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/state/HurtFrom.h"

namespace wattle {

void HitDirectionMark::edgeAlphas(float right, float ahead, float ago, float fade, float strength,
                                  float out[4]) {
    float len = std::sqrt(right * right + ahead * ahead);
    float left = fade > 0 ? 1 - ago / fade : 0;
    float power = std::clamp(left, 0.0f, 1.0f) * strength;
    if (len < 1e-4f) {
        // Hurt from where the player stands: every edge at once.
        std::fill(out, out + 4, power);
        return;
    }
    float x = right / len, z = ahead / len;
    out[0] = power * std::max(0.0f, z);
    out[1] = power * std::max(0.0f, x);
    out[2] = power * std::max(0.0f, -z);
    out[3] = power * std::max(0.0f, -x);
}

void HitDirectionMark::onStart() {
    static const char* names[4] = {"Front", "Right", "Back", "Left"};
    for (int i = 0; i < 4; ++i)
        if (SceneObject* o = object().findChild(names[i]))
            edges_[i] = o->get<Image>();
    seen_ = HurtFrom::count;
}

void HitDirectionMark::onFrame() {
    if (HurtFrom::count != seen_) {
        seen_ = HurtFrom::count;
        ago_ = 0;
    } else {
        ago_ += deltaTime();
    }
    float alphas[4] = {};
    if (SceneObject* player = world().findWithTag("Player")) {
        Vec3 to = HurtFrom::point - player->position();
        Vec3 fwd = player->forward(), side = player->right();
        edgeAlphas(dot(to, side), dot(to, fwd), ago_, Fade, Strength, alphas);
    }
    for (int i = 0; i < 4; ++i)
        if (edges_[i])
            edges_[i]->color.a = alphas[i];
}

void HitDirectionMark::describe(TypeBuilder<HitDirectionMark>& t) {
    t.field("Fade", &HitDirectionMark::Fade).field("Strength", &HitDirectionMark::Strength);
}

WATTLE_COMPONENT(HitDirectionMark);

}  // namespace wattle
