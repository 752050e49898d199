#pragma once
// What the devices feed: which keys and buttons hold which action or push which axis, the
// look sensitivities, the stick dead zone and the on-screen touch layout. The game supplies the
// defaults (player, action and axis names are its data); the player's changes live in their own
// JSON file beside the preferences.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace wattle {

// A rectangle in normalised screen coordinates: (0, 0) top left, (1, 1) bottom right.
struct TouchRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    bool operator==(const TouchRect&) const = default;
};

// An on-screen button: holds its action while a finger rests on it.
struct TouchButton {
    std::string action;
    TouchRect rect;
    // The finger holding it also drags the view as it moves (Fire: aim and shoot with one thumb).
    bool alsoLooks = false;
    bool operator==(const TouchButton&) const = default;
};

struct Binding {
    std::string name;                 // the action, or the axis
    int direction = 0;                // 0: an action; -1 or +1: that side of the axis
    std::vector<std::string> inputs;  // key, mouse and controller-button names (KeyNames.h)
    // "Fire", or "Move Horizontal -" / "Move Horizontal +" for an axis side.
    std::string label() const;
    bool operator==(const Binding&) const = default;
};

struct BindingSet {
    std::string player;  // the action-input player the devices feed
    std::vector<Binding> bindings;
    // Actions fed exactly as another one: {"Fire1", "Fire"}. Not rebound on their own.
    std::vector<std::pair<std::string, std::string>> mirrors;
    // Axes the left stick and the touch stick push (x to the right, y forward) and the axes
    // the mouse, the right stick and look drags push (x to the right, y up).
    std::string moveX, moveY, lookX, lookY;

    // Look axis units per mouse count. The look axis holds the counts of one frame times this:
    // a per-frame turn, not a rate, so the same hand movement turns the same at any frame rate;
    // relative mode reports raw counts, so the window's resolution plays no part either.
    float mouseSensitivity = 0.05f;
    // Look axis units per second with the stick fully over (fed as that times the frame's
    // length, so the turn rate does not follow the frame rate).
    float stickSensitivity = 60.0f;
    // Look axis units per window point dragged on the look half of the screen.
    float touchSensitivity = 0.1f;
    // Fraction of the stick's travel around its centre that counts as centred; the travel
    // beyond it is stretched to the full range.
    float deadZone = 0.2f;

    // Touch layout: the finger that lands in stickArea becomes a stick centred where it
    // landed, reaching full travel stickRadius (of the screen's height) away; one that lands in
    // lookArea drags the view. Buttons come before both areas.
    TouchRect stickArea{0, 0, 0.5f, 1};
    TouchRect lookArea{0.5f, 0, 0.5f, 1};
    float stickRadius = 0.12f;
    std::vector<TouchButton> touchButtons;

    // False when the program keeps the four look settings above in a settings file of its own:
    // the bindings file then neither reads nor writes them, so each has one owner. Keys of
    // theirs found in a bindings file are kept there as they stood and ignored.
    bool lookSettingsInFile = true;
    // Fields of the file this program does not read, as they stood (JSON text), written back by
    // the next save so nothing in the file is lost.
    std::map<std::string, std::string> otherFields;
    // Labels of the "bindings" object this program has no action or axis for (another version's),
    // with their lists as they stood (JSON text), written back the same way.
    std::map<std::string, std::string> otherBindings;

    Binding* find(std::string_view label);
    const Binding* find(std::string_view label) const;
    bool operator==(const BindingSet&) const = default;
};

// The bindings file: the inputs of every binding by label and the four look settings.
// Read over `defaults`; a label the file leaves out keeps its default. One odd value costs only
// itself: a setting out of its range is clamped, a value of the wrong kind or a name that is no
// input is skipped, each with a line in `notes` naming it; a list whose every name is unknown
// keeps the label's defaults (an empty list unbinds it). An unknown field or label is kept
// (otherFields, otherBindings) and ignored. Fails with the reason only when the text is no JSON
// object at all.
Result<BindingSet> readBindings(const std::string& text, const BindingSet& defaults,
                                std::vector<std::string>* notes = nullptr);
std::string writeBindings(const BindingSet& set);

// Valid ranges of the look settings.
constexpr float kMinSensitivity = 0.0001f;
constexpr float kMaxSensitivity = 10000.0f;
constexpr float kMaxDeadZone = 0.9f;

}  // namespace wattle
