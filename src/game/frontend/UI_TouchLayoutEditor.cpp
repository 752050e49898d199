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
#include "game/frontend/UI_TouchStick.h"

namespace wattle {

namespace {
// The stick's ring: the child "Ring" of the stick.
bool isStickRing(const SceneObject& o) {
    return o.name() == "Ring" && o.parent() && o.parent()->get<UI_TouchStick>();
}

// The touch place of the preview's control `o`, or empty when `o` is none.
std::string placeOf(const SceneObject* o, const SceneObject* preview) {
    if (!o || !preview)
        return {};
    for (const SceneObject* p = o->parent(); p; p = p->parent())
        if (p == preview) {
            if (const UI_TouchButton* b = o->get<UI_TouchButton>())
                return b->Place;
            return isStickRing(*o) ? "Stick" : "";
        }
    return {};
}
}  // namespace

void UI_TouchLayoutEditor::onStart() {
    SceneObject* preview = Preview.get();
    if (!preview)
        return;
    // The controls take presses here, to be dragged (in a level they are the devices'); the
    // stick by its ring where it rests.
    std::vector<SceneObject*> walk{preview};
    while (!walk.empty()) {
        SceneObject* o = walk.back();
        walk.pop_back();
        if ((o->get<UI_TouchButton>() || isStickRing(*o)) && !o->get<Button>())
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
    for (const char* key : GameSettings::kTouchPlaces) s.setTouchPlace(key, TouchPlace{});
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
    const std::string key = placeOf(pressed, Preview.get());
    std::optional<TouchPlace> place = GameSettings::current().touchPlace(key);
    if (!place) {
        dragged_ = {};
        return;
    }
    if (dragged_.get() != pressed) {
        dragged_ = pressed->ref();
        startX_ = canvas->pointerX;
        startY_ = canvas->pointerY;
        startPlace_ = *place;
        select(key);
        return;
    }
    const float s = canvas->scale();
    std::optional<ScreenRect> at = canvas->rectOf(*pressed);
    if (s <= 0 || !at)
        return;
    // Where the finger asks, kept whole within the safe area (the stick's ring within the
    // stick's half too, where a thumb moves it).
    float dx = (canvas->pointerX - startX_) - (place->x - startPlace_.x) * s;
    float dy = (canvas->pointerY - startY_) + (place->y - startPlace_.y) * s;
    ScreenRect bounds = canvas->safeArea();
    if (key == "Stick")
        if (std::optional<ScreenRect> zone = canvas->rectOf(*pressed->parent())) {
            const float right = std::min(bounds.x + bounds.w, zone->x + zone->w);
            const float bottom = std::min(bounds.y + bounds.h, zone->y + zone->h);
            bounds.x = std::max(bounds.x, zone->x);
            bounds.y = std::max(bounds.y, zone->y);
            bounds.w = right - bounds.x;
            bounds.h = bottom - bounds.y;
        }
    dx = std::clamp(dx, std::min(0.0f, bounds.x - at->x),
                    std::max(0.0f, bounds.x + bounds.w - at->x - at->w));
    dy = std::clamp(dy, std::min(0.0f, bounds.y - at->y),
                    std::max(0.0f, bounds.y + bounds.h - at->y - at->h));
    place->x += dx / s;
    place->y -= dy / s;
    GameSettings::current().setTouchPlace(key, *place);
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
