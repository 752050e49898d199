#include "game/content/WeaponListCheck.h"

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/content/ContentCheck.h"
#include "game/content/LevelSceneCheck.h"
#include "game/flow/GameController.h"
#include "game/flow/SelectWeapon.h"
#include "game/weapons/Weapons.h"

namespace wattle {

namespace {

template <class C>
void collect(SceneObject& o, std::vector<C*>& out) {
    if (C* c = o.get<C>())
        out.push_back(c);
    for (SceneObject* child : o.children()) collect(*child, out);
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Entry i of `list` is the model `models[i]`; `what(i)` says whose it is.
template <class What>
void holdTo(const LoadedFile& f, const Component& c, const char* field,
            const std::vector<TemplateRef>& list, const std::vector<const Weapon*>& weapons,
            ContentReport& report, What what) {
    std::string at = objectPath(c.object());
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        std::string entry = std::string(field) + "[" + std::to_string(i) + "]: ";
        if (i >= list.size() || !list[i]) {
            report.add(f.file, at, entry + "no model for " + what(i));
            continue;
        }
        if (list[i].name != weapons[i]->model())
            report.add(f.file, at,
                       entry + quoted(list[i].name) + ", but " + what(i) + " has the model " +
                           quoted(weapons[i]->model()));
    }
    if (list.size() > weapons.size())
        report.add(f.file, at,
                   std::string(field) + ": " + std::to_string(list.size()) +
                       " entries, but the weapons table has " + std::to_string(weapons.size()));
}

}  // namespace

void checkWeaponLists(const ContentSet& set, ContentReport& report) {
    std::vector<const Weapon*> second;
    for (const Weapon& w : allWeapons())
        if (w.id != WPN_None)
            second.push_back(&w);
    std::vector<const Weapon*> offered;
    for (const SelectWeapon::Unlock& u : SelectWeapon::unlockTable())
        offered.push_back(secondWeapon(u.weapon));

    for (const LoadedFile& f : set.files) {
        if (!f.scene)
            continue;
        std::vector<GameController*> controllers;
        std::vector<SelectWeapon*> carousels;
        for (SceneObject* r : f.roots) {
            collect(*r, controllers);
            collect(*r, carousels);
        }
        for (GameController* gc : controllers)
            holdTo(f, *gc, "GameController.Guns", gc->Guns, second, report,
                   [&](std::size_t i) { return "weapon " + std::to_string(second[i]->id); });
        for (SelectWeapon* s : carousels)
            holdTo(f, *s, "SelectWeapon.Guns", s->Guns, offered, report, [&](std::size_t i) {
                return "the carousel's weapon " + std::to_string(i + 1) + " in unlock order (" +
                       offered[i]->name + ")";
            });
    }
}

}  // namespace wattle
