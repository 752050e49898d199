#pragma once
// Gives a label one text for play with a game controller and another for play without. It
// follows whether the player has a controller assigned, from its first frame on and again on
// every frame the count goes from none to some or back; without one, on a touch screen, a third
// text can stand for the keys.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Text;
class RichText;

class UI_ChangeTextForController : public Component {
public:
    std::string ControllerText;
    std::string NoControllerText;
    // Shown instead of NoControllerText where touch is in use and no controller is ("Tap
    // Play"); empty: NoControllerText there too.
    std::string TouchText;
    bool LastHasController = false;

    // Writes the text for LastHasController: to the basic label when there is one, else to the
    // rich-text label.
    void ChangeText();

    static void describe(TypeBuilder<UI_ChangeTextForController>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    bool touchWanted() const;
    bool lastTouch_ = false;
    Text* text = nullptr;
    RichText* rich_text = nullptr;
};

}  // namespace wattle
