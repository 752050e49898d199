// The game's tables against its assets: every widget, tag, template field and model a row names
// is there, of the kind the row expects, so a table and the content cannot drift apart.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/console/StateDump.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/GameWorld.h"
#include "game/content/CurveCheck.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelLayouts.h"
#include "game/flow/SelectWeapon.h"
#include "game/frontend/SettingRows.h"
#include "game/frontend/TitleScreen.h"
#include "game/frontend/UI_MoreOptions.h"
#include "game/player/PlayerAnimate.h"
#include "game/state/MarkerKinds.h"
#include "game/turkeys/TurkeyKinds.h"
#include "game/weapons/Weapons.h"

namespace wattle::test {
namespace {

class Tables : public GameWorldTest {
protected:
    // Each level scene's controller, as the scene file gives it (before any level starts).
    template <class F>
    void eachLevelScene(F&& f) {
        std::set<std::string> scenes(std::begin(kLayoutScenes), std::end(kLayoutScenes));
        for (const std::string& scene : scenes) {
            SCOPED_TRACE(scene);
            GlobalVars::LoadedLevel = 0;  // no layout: nothing is built, the scene stays as read
            world->scenes().loadNow(scene);
            GameController* gc = world->findComponent<GameController>(true);
            ASSERT_NE(gc, nullptr);
            f(scene, *gc);
        }
    }
};

bool carries(const SceneObject& o, std::string_view type) {
    for (const auto& c : o.components())
        if (c->type().name == type)
            return true;
    return false;
}

int countTagged(const SceneObject& o, std::string_view tag) {
    int n = o.tag() == tag;
    for (const SceneObject* c : o.children()) n += countTagged(*c, tag);
    return n;
}

// Every marker kind: its tag is counted by the state dump and stands in some fixed layout, every
// level scene authors its template field with a template that carries the kind's behaviour and
// tag, a turkey's behaviour is a turkey kind, and the curve has its column.
TEST_F(Tables, EveryMarkerKindIsInTheAssets) {
    std::vector<std::string> turkeyComponents;
    TurkeyKinds::each([&]<class T>() { turkeyComponents.push_back(T::kind().component); });
    std::vector<int> inLayouts(kMarkerKindCount, 0);
    eachLevelScene([&](const std::string& scene, GameController& gc) {
        for (std::size_t i = 0; i < kMarkerKindCount; ++i) {
            const MarkerKind& k = kMarkerKinds[i];
            SCOPED_TRACE(k.tag);
            ASSERT_NE(gc.type().field(k.templateField), nullptr);
            const SceneObject* t = gc.MarkerTemplates[i].get();
            ASSERT_NE(t, nullptr) << k.templateField << " is authored";
            EXPECT_TRUE(carries(*t, k.component));
            EXPECT_EQ(t->tag(), k.templateTag);
            EXPECT_NE(TypeRegistry::instance().find(k.component), nullptr);
            bool isTurkeyKind = std::find(turkeyComponents.begin(), turkeyComponents.end(),
                                          k.component) != turkeyComponents.end();
            EXPECT_EQ(isTurkeyKind, k.turkey);
            for (int n = 1; n <= kFixedLayouts; ++n)
                if (kLayoutScenes[n - 1] == scene && n <= static_cast<int>(gc.Levels.size()))
                    if (const SceneObject* layout = gc.Levels[n - 1].get())
                        inLayouts[i] += countTagged(*layout, k.tag);
        }
    });
    auto tags = dumpState(*world)["tags"];
    Result<std::vector<CurveRow>> read = readCurve(fs::path(WATTLE_ASSETS_DIR) / "curve.json");
    ASSERT_TRUE(read) << read.error();
    const std::vector<CurveRow>& curve = *read;
    for (std::size_t i = 0; i < kMarkerKindCount; ++i) {
        const MarkerKind& k = kMarkerKinds[i];
        SCOPED_TRACE(k.tag);
        EXPECT_TRUE(tags.contains(k.tag)) << "counted by the state dump";
        EXPECT_GT(inLayouts[i], 0) << "some fixed layout holds the marker";
        for (const CurveRow& row : curve) EXPECT_EQ(row.markers.count(k.curveColumn), 1u);
    }
}

// Every weapon: its model template exists and is the level controllers' Guns entry, the arms
// have its hold clip, and the carousel shows what it offers in unlock order.
TEST_F(Tables, EveryWeaponIsInTheAssets) {
    eachLevelScene([&](const std::string&, GameController& gc) {
        Animation* arms = nullptr;
        if (SceneObject* a = gc.PlayerAnimate.get())
            arms = a->get<Animation>();
        ASSERT_NE(arms, nullptr);
        for (const Weapon& w : allWeapons()) {
            SCOPED_TRACE(w.name);
            EXPECT_TRUE(world->scenes().templateExists(w.model()));
            EXPECT_NE(std::find(arms->clips.begin(), arms->clips.end(), w.holdClip),
                      arms->clips.end());
            if (w.id == WPN_None)
                continue;
            ASSERT_LE(static_cast<std::size_t>(w.id), gc.Guns.size());
            EXPECT_EQ(gc.Guns[w.id - 1].name, w.model());
        }
    });
    world->scenes().loadNow("WeaponSelect");
    SelectWeapon* select = world->findComponent<SelectWeapon>(true);
    ASSERT_NE(select, nullptr);
    const auto& offered = SelectWeapon::unlockTable();
    ASSERT_EQ(select->Guns.size(), offered.size());
    for (std::size_t i = 0; i < offered.size(); ++i)
        EXPECT_EQ(select->Guns[i].name, secondWeapon(offered[i].weapon)->model()) << i;
}

// Every fixed layout is in the scene the table plays it in, and the replayed ones are among them.
TEST_F(Tables, EveryFixedLayoutIsInItsScene) {
    EXPECT_GE(kReplayFirst, 1);
    EXPECT_LE(kReplayFirst, kFixedLayouts);
    int found = 0;
    eachLevelScene([&](const std::string& scene, GameController& gc) {
        for (int n = 1; n <= kFixedLayouts; ++n)
            if (kLayoutScenes[n - 1] == scene) {
                EXPECT_LE(n, static_cast<int>(gc.Levels.size())) << "layout " << n;
                found += n <= static_cast<int>(gc.Levels.size()) && gc.Levels[n - 1];
            }
    });
    EXPECT_EQ(found, kFixedLayouts);
}

// The options template has each row's widget, with the row's range, calling the row's live
// operation (and only that) as it moves.
TEST_F(Tables, EverySettingHasItsWidgetOnTheOptionsPage) {
    world->scenes().loadNow("Title");
    frames(1);
    world->findComponent<TitleScreen>()->ButtonClick_GraphicsOptions();
    frames(1);
    UI_MoreOptions* page = world->findComponent<UI_MoreOptions>(true);
    ASSERT_NE(page, nullptr);
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = kSettingRows[i];
        SCOPED_TRACE(row.key);
        if (!row.widget)
            continue;  // set by a page of its own (the touch layout editor)
        if (!row.isNumber()) {
            EXPECT_NE(page->Widgets[i].toggle.get(), nullptr) << "a toggle named " << row.widget;
            continue;
        }
        Slider* slider = page->Widgets[i].slider.get();
        ASSERT_NE(slider, nullptr) << "a slider named " << row.widget;
        EXPECT_FLOAT_EQ(slider->minValue, row.lo);
        EXPECT_FLOAT_EQ(slider->maxValue, row.hi);
        EXPECT_GE(row.byDefault, row.lo);
        EXPECT_LE(row.byDefault, row.hi);
        std::string_view wanted = row.liveOperation ? row.liveOperation : "";
        for (const EventCall& call : slider->onValueChanged) {
            EXPECT_EQ(call.target.get(), &page->object());
            EXPECT_EQ(call.operation, wanted) << "a slider that waits for Done calls nothing";
        }
        EXPECT_EQ(slider->onValueChanged.empty(), wanted.empty());
    }
}

}  // namespace
}  // namespace wattle::test
