#include "engine/ui/Canvas.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/ActiveWidget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/ForScreen.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/Markup.h"
#include "engine/ui/RadialProgress.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFlow.h"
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

constexpr float kWrapMargin = 16;  // reference pixels kept free beside a wrapped text

// Words with the spaces after them, each in its run's looks.
struct Word {
    std::string text;
    const TextRun* run;
};
std::vector<Word> wordsOf(const std::vector<TextRun>& runs) {
    std::vector<Word> words;
    for (const TextRun& run : runs) {
        std::size_t at = 0;
        while (at < run.text.size()) {
            std::size_t end = run.text.find(' ', at);
            end = end == std::string::npos ? run.text.size() : end + 1;
            words.push_back({run.text.substr(at, end - at), &run});
            at = end;
        }
    }
    return words;
}
// Lines of words no wider than `width` (a word wider than it has a line of its own).
std::vector<std::vector<Word>> wrapWords(Fonts& fonts, const std::vector<Word>& words,
                                         float width) {
    std::vector<std::vector<Word>> lines(1);
    float used = 0;
    for (const Word& word : words) {
        float w = fonts.measure(word.text, word.run->size, word.run->bold);
        std::size_t trailing = word.text.size() - word.text.find_last_not_of(' ') - 1;
        float inked = w - (trailing ? fonts.measure(std::string(trailing, ' '), word.run->size,
                                                    word.run->bold)
                                    : 0);
        if (!lines.back().empty() && used + inked > width) {
            lines.emplace_back();
            used = 0;
        }
        lines.back().push_back(word);
        used += w;
    }
    return lines;
}
int wrappedLines(Fonts& fonts, const std::string& plain, float size, bool bold, float width) {
    std::vector<TextRun> runs{{plain, {}, size, bold, false}};
    return static_cast<int>(wrapWords(fonts, wordsOf(runs), width).size());
}

Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}
// A positive f moves each channel towards white, a negative one towards black: 0.2 becomes 0.32 at
// 0.15, and 0.15 at -0.25. Alpha is kept.
Color shade(Color c, float f) {
    auto ch = [f](float v) { return f >= 0 ? v + (1 - v) * f : v * (1 + f); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

}  // namespace

bool isWidgetObject(const SceneObject& o) {
    return o.get<Image>() || o.get<Text>() || o.get<RichText>() || o.get<Button>() ||
           o.get<Slider>() || o.get<Toggle>() || o.get<RadialProgress>() ||
           o.get<InterfaceGroup>() || o.get<UIRect>() || o.get<UIFlow>();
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
    flowed_.clear();
    leftOut_.clear();
    width_ = width;
    height_ = height;
    const float fit = std::min(static_cast<float>(height) / kReferenceHeight,
                               static_cast<float>(width) / (kReferenceHeight * 16 / 9));
    scale_ = fit;
    minTarget_ = minTarget;
    compact_ = false;
    if (screen_.touch) {
        // Sized for fingers by the screen's density, not only its pixels.
        scale_ = std::max(fit, kTouchCssPerReference * screen_.density);
        minTarget_ = std::max(minTarget_, kTouchTargetCss * screen_.density);
        compact_ = scale_ > fit * 1.01f;
    }
    safe_ = {screen_.insetLeft, screen_.insetTop,
             std::max(0.0f, static_cast<float>(width) - screen_.insetLeft - screen_.insetRight),
             std::max(0.0f, static_cast<float>(height) - screen_.insetTop - screen_.insetBottom)};
    leadsToWidget_.clear();
    // From the registry of running components, not a walk over every object.
    for (std::type_index kind :
         {std::type_index(typeid(Image)), std::type_index(typeid(Text)),
          std::type_index(typeid(RichText)), std::type_index(typeid(Button)),
          std::type_index(typeid(Slider)), std::type_index(typeid(Toggle)),
          std::type_index(typeid(RadialProgress)), std::type_index(typeid(InterfaceGroup)),
          std::type_index(typeid(UIRect)), std::type_index(typeid(UIFlow))})
        for (Component* c : w.activeOfType(kind))
            for (const SceneObject* o = &c->object(); o && leadsToWidget_.insert(o).second;
                 o = o->parent()) {
            }
    ScreenRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (SceneObject* root : w.roots())
        if (root->shown() && !root->stored())
            place(*root, screen, 1);
}

// Answers from the last layout; a hidden object or a plain group has no entry there and gives
// nullopt.
std::optional<ScreenRect> Canvas::rectOf(const SceneObject& o) const {
    for (const Placed& p : placed_)
        if (p.object.get() == &o)
            return p.rect;
    return std::nullopt;
}

void Canvas::place(SceneObject& o, const ScreenRect& parent, float opacity) {
    if (!o.shown() || !leadsToWidget_.count(&o) || leftOut_.count(&o))
        return;
    if (const ForScreen* kind = active<ForScreen>(o); kind && kind->touch != screen_.touch)
        return;
    if (!isWidgetObject(o)) {
        // Not part of the interface; its children may be (rows under a plain group object),
        // and they sit where the group's own offset puts them.
        ScreenRect moved = wholeScreen(parent) ? safe_ : parent;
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
    float w = 0, h = 0;
    ownSize(o, parent, w, h);
    Vec3 local = o.localPosition();
    bool span = layout && layout->anchorMax.x >= 0 && layout->anchorMax.y >= 0;
    if (compact_ && layout) {
        bool tall = portrait() && layout->portraitAnchor.x >= 0;
        if (tall || layout->compactAnchor.x >= 0) {
            anchor = pivot = tall ? layout->portraitAnchor : layout->compactAnchor;
            local = tall ? layout->portraitPosition : layout->compactPosition;
            span = false;
        }
    }
    ScreenRect r;
    if (auto f = flowed_.find(&o); f != flowed_.end()) {
        r = f->second;
    } else if (span) {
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
    // A backdrop filling the safe area reaches on to the screen's edges, round the cut-outs.
    bool backdrop = active<Image>(o) && !active<Button>(o) && !active<Slider>(o) &&
                    !active<Toggle>(o) && r.x == safe_.x && r.y == safe_.y && r.w == safe_.w &&
                    r.h == safe_.h;
    drawWidgets(
        o, backdrop ? ScreenRect{0, 0, static_cast<float>(width_), static_cast<float>(height_)} : r,
        opacity);
    // What fills the whole screen (a backdrop, the touch layer) is drawn to its edges; what is
    // on it keeps clear of the cut-outs.
    const ScreenRect& inner = wholeScreen(r) ? safe_ : r;
    if (UIFlow* f = active<UIFlow>(o); f && (compact_ || (screen_.touch && f->onTouch)))
        flow(o, inner);
    for (SceneObject* c : o.children()) place(*c, inner, opacity);
}

float Canvas::textPixels(float fontSize) const {
    float px = fontSize * scale_;
    return screen_.touch ? std::max(px, kTouchTextCss * screen_.density) : px;
}

bool Canvas::wholeScreen(const ScreenRect& r) const {
    return r.x <= 0.5f && r.y <= 0.5f && r.w >= static_cast<float>(width_) - 1 &&
           r.h >= static_cast<float>(height_) - 1;
}

void Canvas::ownSize(SceneObject& o, const ScreenRect& parent, float& w, float& h) const {
    const float s = scale_;
    UIRect* layout = o.get<UIRect>();
    w = layout ? layout->size.x * s : 0;
    h = layout ? layout->size.y * s : 0;
    Text* text = active<Text>(o);
    RichText* rich = active<RichText>(o);
    // What a finger presses (a bar that only shows a value, the health, takes none).
    const Slider* slider = active<Slider>(o);
    bool interactiveKind =
        active<Button>(o) || (slider && slider->interactable) || active<Toggle>(o);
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
            const float px = textPixels(static_cast<float>(size));
            ow = fonts_->measure(plain, px, rich != nullptr) + 4 * s;
            oh = px * kLineHeight;
            // Drawn larger than designed, a line wider than the screen wraps.
            const float room = safe_.w - 2 * kWrapMargin * s;
            if (compact_ && ow > room && room > 0) {
                int lines = wrappedLines(*fonts_, plain, px, rich != nullptr, room - 4 * s);
                ow = room;
                oh *= static_cast<float>(lines);
            }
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
}

// One widget's place and looks, shared by the steps that draw its parts.
struct Canvas::WidgetFrame {
    // References to place's object and rectangle: a frame must not outlive the drawWidgets call
    // that made it.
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
        drawText(t->text, false, t->color, textPixels(static_cast<float>(t->fontSize)), false, r,
                 opacity, source);
    if (RichText* t = active<RichText>(o))
        drawText(t->text, true, t->color, textPixels(static_cast<float>(t->fontSize)), true, r,
                 opacity, source);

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
            // A button's own rounding, unless its image has one (a round button).
            c.radius = image->cornerRadius > 0 ? image->cornerRadius * s : kCornerRadius * s;
            if (!button->interactable)
                c.color = withAlpha(c.color, 0.5f);
            else if (isPressed)
                c.color = shade(c.color, -0.25f);
            else if (isHovered)
                c.color = shade(c.color, 0.15f);
        }
        c.color = withAlpha(c.color, opacity);
        draw_.push_back(c);
        // An opaque panel hides the controls drawn before it beneath it: they take no press or
        // focus through it (the title's buttons under the options).
        if (!button && !w.toggle && !w.slider && c.color.a >= 0.95f)
            for (Interactive& i : interactive_)
                if (i.rect.x >= r.x && i.rect.y >= r.y && i.rect.x + i.rect.w <= r.x + r.w &&
                    i.rect.y + i.rect.h <= r.y + r.h)
                    i.enabled = false;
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
    // The track is half as tall as the slider and centred in it, 14 of 28 pixels at scale 1; a bar
    // uses the full rectangle.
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
        // Centred on the value's point, so it sticks out by half its side at either end: 14 pixels
        // for a height of 28.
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
        // r.h / 2 clears a handle standing at the right end, and 14 * s adds a gap.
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
        // The inset comes from the width on both axes, so the border is even: 9.68 on a 44-pixel
        // box, leaving a mark of 24.64.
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
    // At scale 1 pad is 4 and edge 2: the dark rectangle reaches 6 beyond the widget with an
    // outline 8 wide, the white one 4 beyond with an outline 4 wide.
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
    if (compact_ && total > r.w + 1 && r.w > 0) {
        // Laid out wider than its room: line after line, each centred.
        auto lines = wrapWords(fonts, wordsOf(runs), r.w);
        float lineH = tallest * kLineHeight;
        float y = r.cy() - lineH * static_cast<float>(lines.size()) / 2 + (lineH - tallest) / 2;
        for (auto& line : lines) {
            while (!line.empty() && !line.back().text.empty() && line.back().text.back() == ' ')
                line.back().text.pop_back();
            float width = 0;
            for (const Word& word : line)
                width += fonts.measure(word.text, word.run->size, word.run->bold);
            float x = leftAligned ? r.x : r.cx() - width / 2;
            for (const Word& word : line) {
                DrawCommand c;
                c.kind = DrawCommand::Kind::Text;
                float w = fonts.measure(word.text, word.run->size, word.run->bold);
                c.rect = {x, y, w, tallest};
                c.text = word.text;
                c.pixelSize = word.run->size;
                c.bold = word.run->bold;
                c.italic = word.run->italic;
                c.color = withAlpha(word.run->color, opacity);
                c.outline = std::max(1.0f, word.run->size / 16);
                c.outlineColor = {0, 0, 0, 0.6f * c.color.a};
                c.source = source;
                draw_.push_back(c);
                x += w;
            }
            y += lineH;
        }
        return;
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
