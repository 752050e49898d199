#include "game/player/HudCounter.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalVars.h"
#include "game/weapons/WeaponInHand.h"

namespace wattle {

namespace {
using Label = HudCounter::Label;

const HudCounter::Rule kRules[] = {
    {"UI_Ammo", Label::Rich, "Ammo: {0}",
     [] { return WeaponInHand::UsingSecondWeapon ? GlobalVars::Ammo2 : GlobalVars::Ammo; },
     nullptr},
    {"UI_Clips", Label::Rich, "x {0}", [] { return GlobalVars::Clips; }, "Unlimited"},
    {"UI_Grenades", Label::Rich, "x {0}", [] { return GlobalVars::Grenades; }, nullptr},
    {"UI_Level", Label::Rich, "Level: {0}", [] { return GlobalVars::Level; }, nullptr},
    // After the last death, before the title screen loads, no lives show as 0.
    {"UI_Lives", Label::Rich, "x {0}", [] { return GlobalVars::Lives < 1 ? 0 : GlobalVars::Lives; },
     nullptr},
    {"UI_Score", Label::Rich, "Score: {0}", [] { return GlobalVars::Score; }, nullptr},
    {"UI_Turkeys", Label::Rich, "x {0}", [] { return GlobalVars::Turkeys; }, nullptr},
    // The level about to be played, on the weapon-selection screen.
    {"UI_WPS_Level", Label::Basic, "Level: {0}", [] { return GlobalVars::Level; }, nullptr},
};

// Each counter name is a type of its own for scenes, templates and the console; all of them make
// a HudCounter, which finds its rule by the name it was made under.
bool registerCounters() {
    for (const HudCounter::Rule& rule : kRules) {
        ComponentType& type = TypeRegistry::instance().add(rule.component);
        type.cppType = typeid(HudCounter);
        type.create = [] { return std::make_unique<HudCounter>(); };
        type.isInstance = [&rule](const Component& c) {
            return dynamic_cast<const HudCounter*>(&c) && c.type().name == rule.component;
        };
    }
    return true;
}
const bool registered = registerCounters();
}  // namespace

std::span<const HudCounter::Rule> HudCounter::rules() {
    return kRules;
}

const HudCounter::Rule* HudCounter::ruleFor(std::string_view component) {
    for (const Rule& r : kRules)
        if (component == r.component)
            return &r;
    return nullptr;
}

std::string HudCounter::format(std::string_view display, int value) {
    std::string out(display);
    std::size_t at = out.find("{0}");
    if (at != std::string::npos)
        out.replace(at, 3, std::to_string(value));
    return out;
}

std::string HudCounter::text(const Rule& rule) {
    if (rule.withPistol && !WeaponInHand::UsingSecondWeapon)
        return rule.withPistol;
    return format(rule.display, rule.value());
}

void HudCounter::onStart() {
    rule_ = ruleFor(type().name);
    if (!rule_)
        return;
    if (rule_->label == Label::Rich)
        m_Text = object().get<RichText>();
    else
        m_BasicText = object().get<Text>();
}

void HudCounter::onFrame() {
    if (m_Text)
        m_Text->text = text(*rule_);
    else if (m_BasicText)
        m_BasicText->text = text(*rule_);
}

}  // namespace wattle
