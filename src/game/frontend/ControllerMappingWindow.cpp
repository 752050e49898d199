#include "game/frontend/ControllerMappingWindow.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ControllerMapping.h"
#include "engine/input/InputNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/frontend/ControllerMappingRow.h"

namespace wattle {

// Looked up on every call instead of being stored. It may return null, so each caller tests it,
// and without a mapping the buttons still click but change nothing.
ControllerMapping* ControllerMappingWindow::mapping() const {
    return object().get<ControllerMapping>();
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

// A row: a backing that marks the selection, and the three columns, each text beginning at its
// column's left edge.
SceneObject& ControllerMappingWindow::makeRow(SceneObject& parent, std::size_t index) {
    SceneObject& row = world().createObject("Row " + std::to_string(index + 1), &parent);
    row.setLocalPosition({0, -RowSpacing * static_cast<float>(index), 0});
    UIRect& rect = row.add<UIRect>();
    rect.size = {RowWidth, RowSpacing, 0};
    row.add<Image>().color = {0, 0, 0, 0};
    // The whole line is the button that chooses it.
    row.add<ControllerMappingRow>().Row = static_cast<int>(index);
    row.add<Button>().onClick = {{row.ref(), "ControllerMappingRow", "ButtonClicked_Choose"}};
    const std::pair<const char*, float> columns[] = {
        {"Action", 0.0f}, {"Keys", KeysColumn}, {"Buttons", ButtonsColumn}};
    for (auto [name, at] : columns) {
        SceneObject& cell = world().createObject(name, &row);
        cell.setLocalPosition({12, 0, 0});  // a little in from the column's edge
        UIRect& r = cell.add<UIRect>();
        r.anchor = {at, 0.5f, 0};
        r.pivot = {0, 0.5f, 0};
        cell.add<Text>().fontSize = FontSize;
    }
    return row;
}

// One row per binding, made the first time it is needed and kept up to date each frame (a
// rebinding shows as soon as the key is pressed).
void ControllerMappingWindow::refresh() {
    ControllerMapping* m = mapping();
    SceneObject* parent = Rows.get();
    if (!m || !parent)
        return;
    std::vector<ControllerMapping::Row> rows = m->rows();
    // Children already under Rows count as the first lines, so only the shortfall is made: with 3
    // lines and 5 bindings, rows are added for indices 3 and 4.
    std::vector<SceneObject*> lines = parent->children();
    for (std::size_t i = lines.size(); i < rows.size(); ++i) lines.push_back(&makeRow(*parent, i));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool used = i < rows.size();
        // Surplus lines are hidden, not destroyed, and show again if the list grows.
        lines[i]->setShown(used);
        if (!used)
            continue;
        bool selected = static_cast<int>(i) == m->Selected;
        if (Image* backing = lines[i]->get<Image>())
            backing->color = selected ? SelectedBacking : Color{0, 0, 0, 0};
        const std::string texts[] = {humanBindingLabel(rows[i].label),
                                     humanInputList(rows[i].keyList, "no key"),
                                     humanInputList(rows[i].buttonList, "no button")};
        // Has to match the cell names in makeRow and the order of texts above; a cell that is not
        // found is skipped without a message.
        const char* names[] = {"Action", "Keys", "Buttons"};
        for (int c = 0; c < 3; ++c)
            if (SceneObject* cell = lines[i]->findChild(names[c]))
                if (Text* text = cell->get<Text>()) {
                    text->text = texts[c];
                    text->color = selected ? SelectedColour : RowColour;
                }
    }
    if (Text* status = StatusText.get())
        status->text = m->Status.empty()
                           ? "Choose a row, then Rebind and press the new key or button"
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

// Only begins the rebinding. The key itself is taken by the ControllerMapping, and the
// frame-by-frame refresh shows the outcome.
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

void ControllerMappingWindow::chooseRow(int row) {
    click();
    if (ControllerMapping* m = mapping();
        m && row >= 0 && row < static_cast<int>(m->rows().size())) {
        m->cancelRebind();
        m->Selected = row;
    }
    refresh();
}

// Cancels a pending rebind itself, as onDeactivate does when the window is hidden some other way.
// The click is played before the object that carries the audio player is hidden.
void ControllerMappingWindow::ButtonClicked_Close() {
    click();
    if (ControllerMapping* m = mapping())
        m->cancelRebind();
    object().setShown(false);
}

// Registers the layout numbers and colours as well. refresh picks up a changed colour on the next
// frame, while spacing, columns and font size are read only when a row is made.
void ControllerMappingWindow::describe(TypeBuilder<ControllerMappingWindow>& t) {
    t.field("Rows", &ControllerMappingWindow::Rows)
        .field("StatusText", &ControllerMappingWindow::StatusText)
        .field("ClickSound", &ControllerMappingWindow::ClickSound)
        .field("RowSpacing", &ControllerMappingWindow::RowSpacing)
        .field("FontSize", &ControllerMappingWindow::FontSize)
        .field("RowColour", &ControllerMappingWindow::RowColour)
        .field("SelectedColour", &ControllerMappingWindow::SelectedColour)
        .field("SelectedBacking", &ControllerMappingWindow::SelectedBacking)
        .field("RowWidth", &ControllerMappingWindow::RowWidth)
        .field("KeysColumn", &ControllerMappingWindow::KeysColumn)
        .field("ButtonsColumn", &ControllerMappingWindow::ButtonsColumn)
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
