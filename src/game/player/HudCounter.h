#pragma once
// The heads-up display's counter labels: one component registered under a name per counter
// (UI_Ammo, UI_Clips, UI_Grenades, UI_Level, UI_Lives, UI_Score, UI_Turkeys, UI_WPS_Level). The
// name picks the counter's rule: its label kind, its format and the value it shows. Every frame,
// paused too, the label on the counter's own object gets `display` with "{0}" replaced by the
// value in decimal.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace wattle {

class RichText;
class Text;

class HudCounter : public Component {
public:
    enum class Label { Rich, Basic };
    struct Rule {
        const char* component;  // the name scenes and templates use
        Label label;            // which label of its own object it writes
        const char* display;
        int (*value)();
        // Shown instead of the count while the pistol is in hand, or null.
        const char* withPistol;
    };
    static std::span<const Rule> rules();
    // The rule of a registered counter name, or null.
    static const Rule* ruleFor(std::string_view component);

    // `display` with "{0}" replaced by `value` in decimal.
    static std::string format(std::string_view display, int value);
    // What the counter shows now.
    static std::string text(const Rule& rule);

protected:
    void onStart() override;
    void onFrame() override;

private:
    const Rule* rule_ = nullptr;
    RichText* m_Text = nullptr;   // a rich-text counter's label
    Text* m_BasicText = nullptr;  // a basic-text counter's label
};

}  // namespace wattle
