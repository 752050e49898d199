#include "engine/ui/Canvas.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/Markup.h"
#include "engine/ui/RadialProgress.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"

namespace wattle {

namespace {

// Own sizes of the kinds, reference pixels.
constexpr float kButtonW = 320, kButtonH = 64;
constexpr float kSliderW = 400, kSliderH = 28;
constexpr float kToggleSide = 44;
constexpr float kRingSide = 128;
constexpr float kLineHeight = 1.25f;  // of the font size
constexpr float kCornerRadius = 12;   // buttons, reference pixels
constexpr float kFocusOutline = 4;    // reference pixels
constexpr Color kTrack{0.1f, 0.1f, 0.1f, 0.8f};
constexpr Color kDefaultButton{0.2f, 0.2f, 0.2f, 0.9f};

template <class T>
T* active(const SceneObject& o) {
    T* t = o.get<T>();
    return t && t->enabled() ? t : nullptr;
}

Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}
Color shade(Color c, float f) {
    auto ch = [f](float v) { return f >= 0 ? v + (1 - v) * f : v * (1 + f); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

}  // namespace

bool isWidgetObject(const SceneObject& o) {
    return o.get<Image>() || o.get<Text>() || o.get<RichText>() || o.get<Button>() ||
           o.get<Slider>() || o.get<Toggle>() || o.get<RadialProgress>() ||
           o.get<InterfaceGroup>() || o.get<UIRect>();
}

std::string widgetPath(const SceneObject& o) {
    std::string path = o.name();
    for (SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

Canvas& Canvas::of(World& world) {
    if (Canvas* c = world.service<Canvas>())
        return *c;
    return world.addService(std::make_unique<Canvas>());
}

void Canvas::layout(World& w, int width, int height, float minTarget) {
    draw_.clear();
    interactive_.clear();
    placed_.clear();
    fills_.clear();
    fonts_ = &Fonts::of(w);
    width_ = width;
    height_ = height;
    scale_ = std::min(static_cast<float>(height) / kReferenceHeight,
                      static_cast<float>(width) / (kReferenceHeight * 16 / 9));
    minTarget_ = minTarget;
    leadsToWidget_.clear();
    // From the registry of running components, not a walk over every object.
    for (std::type_index kind :
         {std::type_index(typeid(Image)), std::type_index(typeid(Text)),
          std::type_index(typeid(RichText)), std::type_index(typeid(Button)),
          std::type_index(typeid(Slider)), std::type_index(typeid(Toggle)),
          std::type_index(typeid(RadialProgress)), std::type_index(typeid(InterfaceGroup)),
          std::type_index(typeid(UIRect))})
        for (Component* c : w.activeOfType(kind))
            for (const SceneObject* o = &c->object(); o && leadsToWidget_.insert(o).second;
                 o = o->parent()) {
            }
    ScreenRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (SceneObject* root : w.roots())
        if (root->shown() && !root->stored())
            place(*root, screen, 1);
}

std::optional<ScreenRect> Canvas::rectOf(const SceneObject& o) const {
    for (const Placed& p : placed_)
        if (p.object.get() == &o)
            return p.rect;
    return std::nullopt;
}

void Canvas::place(SceneObject& o, const ScreenRect& parent, float opacity) {
    if (!o.shown() || !leadsToWidget_.count(&o))
        return;
    if (!isWidgetObject(o)) {
        // Not part of the interface; its children may be (rows under a plain group object),
        // and they sit where the group's own offset puts them.
        ScreenRect moved = parent;
        moved.x += o.localPosition().x * scale_;
        moved.y -= o.localPosition().y * scale_;
        for (SceneObject* c : o.children()) place(*c, moved, opacity);
        return;
    }
    if (InterfaceGroup* g = active<InterfaceGroup>(o))
        opacity *= g->alpha;
    opacity *= o.opacity();

    const float s = scale_;
    UIRect* layout = o.get<UIRect>();
    Vec3 anchor = layout ? layout->anchor : Vec3{0.5f, 0.5f, 0};
    Vec3 pivot = layout ? layout->pivot : Vec3{0.5f, 0.5f, 0};
    float w = layout ? layout->size.x * s : 0;
    float h = layout ? layout->size.y * s : 0;

    Text* text = active<Text>(o);
    RichText* rich = active<RichText>(o);
    bool interactiveKind = active<Button>(o) || active<Slider>(o) || active<Toggle>(o);
    if (w <= 0 || h <= 0) {
        float ow = parent.w, oh = parent.h;  // images, groups and layout boxes fill
        if (active<Button>(o)) {
            ow = kButtonW * s, oh = kButtonH * s;
        } else if (active<Slider>(o)) {
            ow = kSliderW * s, oh = kSliderH * s;
        } else if (active<Toggle>(o)) {
            ow = oh = kToggleSide * s;
        } else if (active<RadialProgress>(o)) {
            ow = oh = kRingSide * s;
        } else if ((text || rich) && !active<Image>(o)) {
            int size = text ? text->fontSize : rich->fontSize;
            std::string plain;
            for (const TextRun& r : parseMarkup(text ? text->text : rich->text, {}, 1, false))
                plain += r.text;
            ow = fonts_->measure(plain, size * s, rich != nullptr) + 4 * s;
            oh = size * s * kLineHeight;
        }
        if (w <= 0)
            w = ow;
        if (h <= 0)
            h = oh;
    }
    if (interactiveKind && minTarget_ > 0) {
        w = std::max(w, minTarget_);
        h = std::max(h, minTarget_);
    }
    Vec3 local = o.localPosition();
    ScreenRect r;
    if (layout && layout->anchorMax.x >= 0 && layout->anchorMax.y >= 0) {
        // A span of the parent: from the anchor corner to anchorMax, grown by size.
        float x0 = parent.x + anchor.x * parent.w, x1 = parent.x + layout->anchorMax.x * parent.w;
        float y0 = parent.y + (1 - layout->anchorMax.y) * parent.h;
        float y1 = parent.y + (1 - anchor.y) * parent.h;
        float gw = layout->size.x * s, gh = layout->size.y * s;
        r = {x0 - gw / 2 + local.x * s, y0 - gh / 2 - local.y * s, x1 - x0 + gw, y1 - y0 + gh};
    } else {
        // Anchors count from the bottom left, like the positions (y up); the screen's y runs
        // down.
        float ax = parent.x + anchor.x * parent.w + local.x * s;
        float ay = parent.y + (1 - anchor.y) * parent.h - local.y * s;
        r = {ax - pivot.x * w, ay - (1 - pivot.y) * h, w, h};
    }

    for (const Placed& f : fills_)
        if (f.object.get() == &o)
            r = f.rect;
    placed_.push_back({o.ref(), r});
    drawWidgets(o, r, opacity);
    for (SceneObject* c : o.children()) place(*c, r, opacity);
}

// One widget's place and looks, shared by the steps that draw its parts.
struct Canvas::WidgetFrame {
    SceneObject& object;
    const ScreenRect& r;
    float opacity;
    std::string source;
    Button* button;
    Toggle* toggle;
    Slider* slider;
    bool isFocused, isHovered, isPressed;
};

void Canvas::drawWidgets(SceneObject& o, const ScreenRect& r, float opacity) {
    const float s = scale_;
    const WidgetFrame w{o,
                        r,
                        opacity,
                        widgetPath(o),
                        active<Button>(o),
                        active<Toggle>(o),
                        active<Slider>(o),
                        focused.get() == &o,
                        hovered.get() == &o,
                        pressed.get() == &o};
    const std::string& source = w.source;

    drawPanel(w);
    if (w.slider)
        drawSlider(w);
    if (w.toggle)
        drawToggle(w);
    if (RadialProgress* ring = active<RadialProgress>(o)) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Ring;
        c.rect = r;
        c.fraction = ring->fraction();
        c.thickness = std::min(r.w, r.h) * 0.12f;
        c.color = withAlpha(ring->color, opacity);
        c.source = source;
        draw_.push_back(c);
    }
    if (Text* t = active<Text>(o))
        drawText(t->text, false, t->color, t->fontSize * s, false, r, opacity, source);
    if (RichText* t = active<RichText>(o))
        drawText(t->text, true, t->color, t->fontSize * s, true, r, opacity, source);

    Button* button = w.button;
    Toggle* toggle = w.toggle;
    Slider* slider = w.slider;
    if ((button || toggle || slider) && w.isFocused)
        drawFocusRing(w);
    if (button || toggle || slider) {
        Interactive::Kind kind = button   ? Interactive::Kind::Button
                                 : toggle ? Interactive::Kind::Toggle
                                          : Interactive::Kind::Slider;
        bool enabled = button   ? button->interactable
                       : toggle ? toggle->interactable
                                : slider->interactable;
        interactive_.push_back({kind, o.ref(), r, enabled && opacity > 0.01f});
    }
}

// The image under a widget, or a button's own panel when it has none.
void Canvas::drawPanel(const WidgetFrame& w) {
    const float s = scale_;
    const ScreenRect& r = w.r;
    const float opacity = w.opacity;
    const std::string& source = w.source;
    Button* button = w.button;
    const bool isHovered = w.isHovered, isPressed = w.isPressed;
    if (Image* image = active<Image>(w.object)) {
        DrawCommand c;
        c.rect = r;
        c.color = image->color;
        c.radius = image->cornerRadius * s;
        c.source = source;
        if (button) {
            c.radius = kCornerRadius * s;
            if (!button->interactable)
                c.color = withAlpha(c.color, 0.5f);
            else if (isPressed)
                c.color = shade(c.color, -0.25f);
            else if (isHovered)
                c.color = shade(c.color, 0.15f);
        }
        c.color = withAlpha(c.color, opacity);
        draw_.push_back(c);
    } else if (button) {
        DrawCommand c;
        c.rect = r;
        c.radius = kCornerRadius * s;
        c.color = withAlpha(isPressed   ? shade(kDefaultButton, -0.25f)
                            : isHovered ? shade(kDefaultButton, 0.15f)
                                        : kDefaultButton,
                            opacity);
        c.source = source;
        draw_.push_back(c);
    }
}

void Canvas::drawSlider(const WidgetFrame& w) {
    const float s = scale_;
    const ScreenRect& r = w.r;
    const float opacity = w.opacity;
    const std::string& source = w.source;
    Slider* slider = w.slider;
    const bool isPressed = w.isPressed;
    float t = slider->normalizedValue();
    // A bar that only shows a value (health) fills its whole height and has no handle.
    bool bar = !slider->interactable && slider->fill;
    DrawCommand track;
    track.rect = bar ? r : ScreenRect{r.x, r.cy() - r.h / 4, r.w, r.h / 2};
    track.radius = bar ? 4 * s : r.h / 4;
    track.color = withAlpha(kTrack, opacity);
    track.source = source;
    draw_.push_back(track);
    if (slider->fill) {
        // The fill object draws itself over the track's filled part.
        fills_.push_back(
            {slider->fill, {track.rect.x, track.rect.y, track.rect.w * t, track.rect.h}});
    } else {
        DrawCommand fill = track;
        fill.rect.w = r.w * t;
        fill.color = withAlpha(kAccent, opacity);
        draw_.push_back(fill);
    }
    if (!bar) {
        DrawCommand handle;
        float side = r.h;
        handle.rect = {r.x + r.w * t - side / 2, r.y, side, side};
        handle.radius = side / 2;
        handle.color = withAlpha(isPressed ? shade(Color{1, 1, 1, 1}, -0.2f) : Color{1, 1, 1, 1},
                                 opacity * (slider->interactable ? 1 : 0.5f));
        handle.source = source;
        draw_.push_back(handle);
    }
    if (!slider->valueFormat.empty()) {
        // The number just right of the track, in a box as tall as the slider.
        constexpr float kValueW = 120;                                        // reference pixels
        ScreenRect box{r.x + r.w + r.h / 2 + 14 * s, r.y, kValueW * s, r.h};  // clear of the handle
        drawText(slider->valueLabel(), false, Color{1, 1, 1, 1}, 24 * s, false, box, opacity,
                 source + " value", true);
    }
}

void Canvas::drawToggle(const WidgetFrame& w) {
    const float s = scale_;
    const ScreenRect& r = w.r;
    const float opacity = w.opacity;
    const std::string& source = w.source;
    Toggle* toggle = w.toggle;
    DrawCommand box;
    box.rect = r;
    box.radius = 6 * s;
    box.color = withAlpha(kTrack, opacity);
    box.outline = 3 * s;
    box.outlineColor = withAlpha(Color{1, 1, 1, 1}, opacity);
    box.source = source;
    draw_.push_back(box);
    if (toggle->isOn) {
        DrawCommand mark;
        float inset = r.w * 0.22f;
        mark.rect = {r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
        mark.radius = 3 * s;
        mark.color = withAlpha(kAccent, opacity);
        mark.source = source;
        draw_.push_back(mark);
    }
}

void Canvas::drawFocusRing(const WidgetFrame& w) {
    const float s = scale_;
    const ScreenRect& r = w.r;
    const float opacity = w.opacity;
    const std::string& source = w.source;
    Button* button = w.button;
    // White inside a dark edge: it shows on the orange buttons, the dark ones and the sky.
    float pad = kFocusOutline * s, edge = 2 * s;
    float radius = (button ? kCornerRadius * s : 6 * s) + pad;
    DrawCommand dark;
    dark.rect = {r.x - pad - edge, r.y - pad - edge, r.w + 2 * (pad + edge),
                 r.h + 2 * (pad + edge)};
    dark.radius = radius + edge;
    dark.color = {0, 0, 0, 0};
    dark.outline = kFocusOutline * s + 2 * edge;
    dark.outlineColor = withAlpha(Color{0.05f, 0.05f, 0.08f, 0.9f}, opacity);
    dark.source = source;
    draw_.push_back(dark);
    DrawCommand ring = dark;
    ring.rect = {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
    ring.radius = radius;
    ring.outline = kFocusOutline * s;
    ring.outlineColor = withAlpha(Color{1, 1, 1, 1}, opacity);
    draw_.push_back(ring);
}

void Canvas::drawText(const std::string& text, bool rich, Color colour, float size, bool bold,
                      const ScreenRect& r, float opacity, const std::string& source,
                      bool leftAligned) {
    std::vector<TextRun> runs = rich ? parseMarkup(text, colour, size, bold)
                                     : std::vector<TextRun>{{text, colour, size, bold, false}};
    Fonts& fonts = *fonts_;
    float total = 0, tallest = 0;
    for (const TextRun& run : runs) {
        total += fonts.measure(run.text, run.size, run.bold);
        tallest = std::max(tallest, run.size);
    }
    // One line, centred in the rectangle (or from its left edge).
    float x = leftAligned ? r.x : r.cx() - total / 2;
    for (const TextRun& run : runs) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        float w = fonts.measure(run.text, run.size, run.bold);
        c.rect = {x, r.cy() - tallest / 2, w, tallest};
        c.text = run.text;
        c.pixelSize = run.size;
        c.bold = run.bold;
        c.italic = run.italic;
        c.color = withAlpha(run.color, opacity);
        // A dark edge all round, so it reads over pale paving and a bright sky alike.
        c.outline = std::max(1.5f, run.size / 12);
        c.outlineColor = {0, 0, 0, 0.85f * c.color.a};
        c.source = source;
        draw_.push_back(c);
        x += w;
    }
}

}  // namespace wattle
