#include "game/frontend/ControllerMappingWindow.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ControllerMapping.h"
#include "engine/ui/Text.h"

namespace wattle {

ControllerMapping* ControllerMappingWindow::mapping() const {
    return object().get<ControllerMapping>();
}

std::string ControllerMappingWindow::rowText(const std::string& label, const std::string& keys,
                                             const std::string& buttons) {
    return label + ": " + (keys.empty() ? "no key" : keys) + " | " +
           (buttons.empty() ? "no button" : buttons);
}

void ControllerMappingWindow::onStart() {
    if (!mapping())
        logWarning("ControllerMappingWindow on \"" + object().name() +
                   "\": no ControllerMapping beside it");
    refresh();
}

void ControllerMappingWindow::onFrame() {
    refresh();
}

void ControllerMappingWindow::onDeactivate() {
    // A hidden window takes no key: the next press goes to the game again.
    if (ControllerMapping* m = mapping())
        m->cancelRebind();
}

// One line per binding, made the first time it is needed and kept up to date each frame (a
// rebinding shows as soon as the key is pressed).
void ControllerMappingWindow::refresh() {
    ControllerMapping* m = mapping();
    SceneObject* parent = Rows.get();
    if (!m || !parent)
        return;
    std::vector<ControllerMapping::Row> rows = m->rows();
    std::vector<SceneObject*> lines = parent->children();
    for (std::size_t i = lines.size(); i < rows.size(); ++i) {
        SceneObject& line = world().createObject("Row " + std::to_string(i + 1), parent);
        line.setLocalPosition({0, -RowSpacing * static_cast<float>(i), 0});
        line.add<Text>().fontSize = FontSize;
        lines.push_back(&line);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Text* text = lines[i]->get<Text>();
        bool used = i < rows.size();
        lines[i]->setShown(used);
        if (!used || !text)
            continue;
        bool selected = static_cast<int>(i) == m->Selected;
        text->text =
            (selected ? "> " : "  ") + rowText(rows[i].label, rows[i].keys, rows[i].buttons);
        text->color = selected ? SelectedColour : RowColour;
    }
    if (Text* status = StatusText.get())
        status->text = m->Status.empty()
                           ? "Choose a line, then Rebind and press the new key or button"
                           : m->Status;
}

void ControllerMappingWindow::click() {
    if (AudioPlayer* audio = object().get<AudioPlayer>())
        audio->playOneShot(ClickSound);
}

void ControllerMappingWindow::ButtonClicked_Next() {
    click();
    if (ControllerMapping* m = mapping())
        m->SelectNext();
    refresh();
}

void ControllerMappingWindow::ButtonClicked_Previous() {
    click();
    if (ControllerMapping* m = mapping())
        m->SelectPrevious();
    refresh();
}

void ControllerMappingWindow::ButtonClicked_Rebind() {
    click();
    if (ControllerMapping* m = mapping())
        m->BeginRebind();
    refresh();
}

void ControllerMappingWindow::ButtonClicked_RestoreDefaults() {
    click();
    if (ControllerMapping* m = mapping())
        m->RestoreDefaults();
    refresh();
}

void ControllerMappingWindow::ButtonClicked_Save() {
    click();
    if (ControllerMapping* m = mapping())
        m->Save();
    refresh();
}

void ControllerMappingWindow::ButtonClicked_Close() {
    click();
    if (ControllerMapping* m = mapping())
        m->cancelRebind();
    object().setShown(false);
}

void ControllerMappingWindow::describe(TypeBuilder<ControllerMappingWindow>& t) {
    t.field("Rows", &ControllerMappingWindow::Rows)
        .field("StatusText", &ControllerMappingWindow::StatusText)
        .field("ClickSound", &ControllerMappingWindow::ClickSound)
        .field("RowSpacing", &ControllerMappingWindow::RowSpacing)
        .field("FontSize", &ControllerMappingWindow::FontSize)
        .field("RowColour", &ControllerMappingWindow::RowColour)
        .field("SelectedColour", &ControllerMappingWindow::SelectedColour)
        .operation("ButtonClicked_Next", &ControllerMappingWindow::ButtonClicked_Next)
        .operation("ButtonClicked_Previous", &ControllerMappingWindow::ButtonClicked_Previous)
        .operation("ButtonClicked_Rebind", &ControllerMappingWindow::ButtonClicked_Rebind)
        .operation("ButtonClicked_RestoreDefaults",
                   &ControllerMappingWindow::ButtonClicked_RestoreDefaults)
        .operation("ButtonClicked_Save", &ControllerMappingWindow::ButtonClicked_Save)
        .operation("ButtonClicked_Close", &ControllerMappingWindow::ButtonClicked_Close);
}

WATTLE_COMPONENT(ControllerMappingWindow);

}  // namespace wattle
