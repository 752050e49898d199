#include "game/frontend/UI_TouchLayoutEditor.h"

#include <algorithm>
#include <optional>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/UI_TouchButton.h"

namespace wattle {

namespace {
// The preview's control under `o`, if `o` is one.
UI_TouchButton* controlOf(SceneObject* o, const SceneObject* preview) {
    if (!o || !preview)
        return nullptr;
    for (const SceneObject* p = o->parent(); p; p = p->parent())
        if (p == preview)
            return o->get<UI_TouchButton>();
    return nullptr;
}
}  // namespace

void UI_TouchLayoutEditor::onStart() {
    SceneObject* preview = Preview.get();
    if (!preview)
        return;
    // The stick floats wherever the thumb lands: nothing to place.
    if (SceneObject* stick = preview->findChild("Move Stick Zone"))
        stick->setShown(false);
    // The controls take presses here, to be dragged (in a level they are the devices').
    std::vector<SceneObject*> walk{preview};
    while (!walk.empty()) {
        SceneObject* o = walk.back();
        walk.pop_back();
        if (o->get<UI_TouchButton>() && !o->get<Button>())
            o->add<Button>();
        for (SceneObject* c : o->children()) walk.push_back(c);
    }
}

void UI_TouchLayoutEditor::click() {
    if (AudioPlayer* audio = object().get<AudioPlayer>())
        audio->playOneShot(ClickSound);
}

void UI_TouchLayoutEditor::fill() {
    const GameSettings& s = GameSettings::current();
    if (Slider* w = OpacitySlider.get())
        w->setValueWithoutNotify(s.touchOpacity * 100);
    select(selected_);
}

void UI_TouchLayoutEditor::select(const std::string& place) {
    const std::optional<TouchPlace> p = GameSettings::current().touchPlace(place);
    if (!p)
        return;
    selected_ = place;
    if (Slider* w = SizeSlider.get())
        w->setValueWithoutNotify(p->size * 100);
    if (Text* t = SizeLabel.get())
        t->text = place + " size";
}

void UI_TouchLayoutEditor::ButtonClicked_Open() {
    object().setShown(true);
    fill();
    click();
}

void UI_TouchLayoutEditor::ButtonClicked_Reset() {
    click();
    GameSettings& s = GameSettings::current();
    for (const char* key : {"Fire", "Reload", "Grenade", "Swap", "Pause"})
        s.setTouchPlace(key, TouchPlace{});
    s.touchOpacity = GameSettings{}.touchOpacity;
    fill();
}

void UI_TouchLayoutEditor::ButtonClicked_Done() {
    click();
    object().setShown(false);
    if (!gameSettingsPath().empty())
        saveGameSettings(gameSettingsPath(), GameSettings::current());
}

void UI_TouchLayoutEditor::OnSizeChange() {
    GameSettings& s = GameSettings::current();
    std::optional<TouchPlace> p = s.touchPlace(selected_);
    if (p && SizeSlider.get()) {
        p->size = SizeSlider.get()->value / 100;
        s.setTouchPlace(selected_, *p);
    }
    s.clampToRanges();
}

void UI_TouchLayoutEditor::OnOpacityChange() {
    GameSettings& s = GameSettings::current();
    if (Slider* w = OpacitySlider.get())
        s.touchOpacity = w->value / 100;
    s.clampToRanges();
}

void UI_TouchLayoutEditor::onFrame() {
    World& w = world();
    Canvas* canvas = w.service<Canvas>();
    bool upright = canvas && canvas->portrait();
    for (auto [ref, shown] :
         {std::pair{&Preview, !upright}, std::pair{&Panel, !upright}, std::pair{&Turn, upright}})
        if (SceneObject* o = ref->get())
            o->setShown(shown);
    if (!canvas)
        return;
    SceneObject* pressed = canvas->pressed.get();
    UI_TouchButton* control = controlOf(pressed, Preview.get());
    std::optional<TouchPlace> place =
        control ? GameSettings::current().touchPlace(control->Place) : std::nullopt;
    if (!place) {
        dragged_ = {};
        return;
    }
    if (dragged_.get() != pressed) {
        dragged_ = pressed->ref();
        startX_ = canvas->pointerX;
        startY_ = canvas->pointerY;
        startPlace_ = *place;
        select(control->Place);
        return;
    }
    const float s = canvas->scale();
    std::optional<ScreenRect> at = canvas->rectOf(*pressed);
    if (s <= 0 || !at)
        return;
    // Where the finger asks, kept whole within the safe area.
    float dx = (canvas->pointerX - startX_) - (place->x - startPlace_.x) * s;
    float dy = (canvas->pointerY - startY_) + (place->y - startPlace_.y) * s;
    const ScreenRect& safe = canvas->safeArea();
    dx = std::clamp(dx, safe.x - at->x, safe.x + safe.w - at->x - at->w);
    dy = std::clamp(dy, safe.y - at->y, safe.y + safe.h - at->y - at->h);
    place->x += dx / s;
    place->y -= dy / s;
    GameSettings::current().setTouchPlace(control->Place, *place);
    GameSettings::current().clampToRanges();
}

void UI_TouchLayoutEditor::describe(TypeBuilder<UI_TouchLayoutEditor>& t) {
    t.field("Preview", &UI_TouchLayoutEditor::Preview)
        .field("Panel", &UI_TouchLayoutEditor::Panel)
        .field("Turn", &UI_TouchLayoutEditor::Turn)
        .field("SizeSlider", &UI_TouchLayoutEditor::SizeSlider)
        .field("OpacitySlider", &UI_TouchLayoutEditor::OpacitySlider)
        .field("SizeLabel", &UI_TouchLayoutEditor::SizeLabel)
        .field("ClickSound", &UI_TouchLayoutEditor::ClickSound)
        .operation("ButtonClicked_Open", &UI_TouchLayoutEditor::ButtonClicked_Open)
        .operation("ButtonClicked_Reset", &UI_TouchLayoutEditor::ButtonClicked_Reset)
        .operation("ButtonClicked_Done", &UI_TouchLayoutEditor::ButtonClicked_Done)
        .operation("OnSizeChange", &UI_TouchLayoutEditor::OnSizeChange)
        .operation("OnOpacityChange", &UI_TouchLayoutEditor::OnOpacityChange);
}

WATTLE_COMPONENT(UI_TouchLayoutEditor);

}  // namespace wattle
