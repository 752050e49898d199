#include "game/frontend/TouchZones.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Canvas.h"

namespace wattle {

namespace {
// Each action and the zone under "Overlay/Touch Controls" that presses it.
constexpr std::pair<const char*, const char*> kZones[] = {
    {"Fire", "Fire Zone"},       {"Reload", "Reload Zone"},
    {"Grenade", "Grenade Zone"}, {"SwapWeapon", "Swap Weapon Zone"},
    {"Pause", "Pause Zone"},
};
}  // namespace

void followTouchZones(World& world) {
    const Canvas* canvas = world.service<Canvas>();
    InputDevices& devices = InputDevices::of(world);
    if (!canvas || canvas->width() <= 0 || canvas->height() <= 0 || !devices.touchControlsShown())
        return;
    SceneObject* group = world.find("Overlay/Touch Controls");
    if (!group)
        return;
    const float w = static_cast<float>(canvas->width()), h = static_cast<float>(canvas->height());
    std::vector<TouchButton> buttons;
    for (const auto& [action, zone] : kZones) {
        SceneObject* o = world.find(std::string("Overlay/Touch Controls/") + zone);
        if (!o || !o->shown())
            continue;
        if (std::optional<ScreenRect> r = canvas->rectOf(*o))
            buttons.push_back({action,
                               {r->x / w, r->y / h, r->w / w, r->h / h},
                               std::string_view(action) == "Fire"});
    }
    devices.setTouchButtons(std::move(buttons));
}

}  // namespace wattle
