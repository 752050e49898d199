#pragma once
// Acting on the laid-out interface: the pointer (mouse or touch) presses buttons, drags sliders
// and flips toggles; the arrow keys or a controller move the focus to the nearest widget in the
// direction pressed and confirm with Enter or A. Left and right on a focused slider move its
// value instead. Works on the canvas's last layout.
#include "engine/ui/Canvas.h"

namespace wattle {

class UiFocus {
public:
    explicit UiFocus(Canvas& canvas) : canvas_(canvas) {}

    void pointerMove(float x, float y);
    void pointerDown(float x, float y);
    // A press and release on the same widget clicks it; returns whether something was clicked.
    bool pointerUp(float x, float y);

    enum class Direction { Up, Down, Left, Right };
    void navigate(Direction d);
    // Clicks the focused button or toggle; returns whether something was clicked.
    bool submit();

    // Drops a focus that is no longer laid out, so a closed panel does not keep it.
    void refresh();

private:
    const Interactive* at(float x, float y) const;
    const Interactive* find(const ObjectRef& o) const;
    void dragSlider(const Interactive& slider, float x);
    bool activate(const Interactive& item);

    Canvas& canvas_;
    bool dragging_ = false;
};

}  // namespace wattle
