#pragma once
// The interface canvas: lays the widget components of the scene out on the screen and turns them
// into a draw list, back to front in tree order (a parent before its children, siblings in
// creation order). Positions are reference pixels of a 720-pixel-high screen, scaled to the real
// one; a widget without a UIRect sits at its local position from its parent's centre, at its
// kind's own size. Buttons, toggles and sliders are kept at least a touch target across.
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/WorldService.h"
#include "engine/ui/DrawList.h"

namespace wattle {

class World;
class SceneObject;
class Component;

// The screen beyond its pixels, as the platform reports it.
struct CanvasScreen {
    float density = 1;  // drawable pixels per CSS pixel
    // Room left free at each edge for cut-outs and rounded corners, pixels.
    float insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
    bool touch = false;  // fingers use it: the interface is sized for them
};

// A widget the pointer, the keys and a controller can act on.
struct Interactive {
    enum class Kind { Button, Toggle, Slider };
    Kind kind = Kind::Button;
    ObjectRef object;
    ScreenRect rect;  // where it takes presses, pixels
    bool enabled = true;
};

class Fonts;

class Canvas : public WorldService {
public:
    static Canvas& of(World& world);

    static constexpr float kReferenceHeight = 720;  // pixels the authored positions assume
    static constexpr Color kAccent{1.0f, 0.55f, 0.1f, 1};
    // On a touch screen a reference pixel is never drawn smaller than this many CSS pixels, so
    // the menus' 20-pixel text reads at 15 and a button's 64 pixels take a finger's 48...
    static constexpr float kTouchCssPerReference = 0.75f;
    // ...and no control a finger uses is smaller than this on its short side.
    static constexpr float kTouchTargetCss = 48;
    // ...and no text smaller than this.
    static constexpr float kTouchTextCss = 14;

    // The screen the next layouts are for (its density, safe area and touch).
    void setScreen(const CanvasScreen& screen) { screen_ = screen; }
    const CanvasScreen& screen() const { return screen_; }

    // Lays out every shown widget for a screen of width x height pixels. `minTarget` is the
    // smallest side of a button, toggle or slider handle in pixels (9 mm at the display's DPI);
    // 0 leaves the authored sizes.
    void layout(World& world, int width, int height, float minTarget = 0);

    const DrawList& drawList() const { return draw_; }
    const std::vector<Interactive>& interactive() const { return interactive_; }
    // Where an object was laid out, if it was.
    std::optional<ScreenRect> rectOf(const SceneObject& o) const;
    float scale() const { return scale_; }
    // Whether the touch minimum made the interface larger than its design fits: menus with a
    // UIFlow are then set out anew.
    bool compact() const { return compact_; }
    bool portrait() const { return height_ > width_; }
    // The screen without its insets, pixels: where every widget is laid out.
    const ScreenRect& safeArea() const { return safe_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // What the looks of the interactive widgets follow; UiFocus sets them.
    ObjectRef focused, hovered, pressed;
    // Where the pointer (or the finger) last was, pixels; UiFocus sets it too.
    float pointerX = 0, pointerY = 0;

private:
    struct Placed {
        ObjectRef object;
        ScreenRect rect;
    };
    void place(SceneObject& o, const ScreenRect& parent, float opacity);
    // The rectangle an object takes by its own kind and size alone, pixels.
    void ownSize(SceneObject& o, const ScreenRect& parent, float& w, float& h) const;
    void flow(SceneObject& panel, const ScreenRect& area);
    bool wholeScreen(const ScreenRect& r) const;
    // A font size in reference pixels as drawn, pixels (at least 14 CSS pixels by touch).
    float textPixels(float fontSize) const;
    struct WidgetFrame;
    void drawWidgets(SceneObject& o, const ScreenRect& r, float opacity);
    void drawPanel(const WidgetFrame& w);
    void drawSlider(const WidgetFrame& w);
    void drawToggle(const WidgetFrame& w);
    void drawFocusRing(const WidgetFrame& w);
    void drawText(const std::string& text, bool rich, Color colour, float size, bool bold,
                  const ScreenRect& r, float opacity, const std::string& source,
                  bool leftAligned = false);

    DrawList draw_;
    std::vector<Interactive> interactive_;
    std::vector<Placed> placed_;
    std::vector<Placed> fills_;  // slider fills, laid out by their slider
    // Objects with a running widget at or below them: the walk skips everything else, so a
    // level of thousands of 3D objects costs nothing to lay out.
    std::unordered_set<const SceneObject*> leadsToWidget_;
    Fonts* fonts_ = nullptr;  // the laid-out world's, measuring the text
    // Rectangles a UIFlow gave its rows, and the decorations it left out.
    std::unordered_map<const SceneObject*, ScreenRect> flowed_;
    std::unordered_set<const SceneObject*> leftOut_;
    CanvasScreen screen_;
    ScreenRect safe_;
    bool compact_ = false;
    float scale_ = 1;
    float minTarget_ = 0;
    int width_ = 0, height_ = 0;
};

// Whether an object carries any widget or layout component.
bool isWidgetObject(const SceneObject& o);
// "Root/Child/Name", for diagnostics.
std::string widgetPath(const SceneObject& o);

}  // namespace wattle
