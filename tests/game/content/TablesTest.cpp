// The game's tables against its assets: every widget, tag, template field and model a row names
// is there, of the kind the row expects, so a table and the content cannot drift apart.
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/GameWorld.h"
#include "game/frontend/SettingRows.h"
#include "game/frontend/TitleScreen.h"
#include "game/frontend/UI_MoreOptions.h"

namespace wattle::test {
namespace {

class Tables : public GameWorldTest {};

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
