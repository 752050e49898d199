// The canvas's flowing layout (UIFlow): menus set out anew in rows and columns where the
// authored design does not fit the screen.
#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/ActiveWidget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ForScreen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFlow.h"
#include "engine/ui/UIRect.h"

namespace wattle {

namespace {
constexpr float kFlowSliderW = 200;  // a slider's width at most, reference pixels, in a flow
}  // namespace

// The rows of a UIFlow: which children take part, how tall each is, then the columns.
void Canvas::flow(SceneObject& panel, const ScreenRect& area) {
    const UIFlow& f = *panel.get<UIFlow>();
    const float s = scale_;
    float gap = f.gap * s;
    const float columnGap = f.columnGap * s, margin = f.margin * s;
    const float labelGap = 20 * s;
    struct Row {
        SceneObject* object;
        SceneObject* label = nullptr;  // a label authored to the control's left
        float w = 0, h = 0;            // the control's (or the text's) own size
        float extra = 0;               // room to its right (a slider's value)
        float labelW = 0, labelH = 0;
        bool stacked = false;
    };
    std::vector<Row> rows;
    float reserveTop = 0, reserveBottom = 0;
    auto shownWidget = [this](const SceneObject& c) {
        return c.shown() && leadsToWidget_.count(&c);
    };
    const float roomW = std::max(0.0f, area.w - 2 * margin);
    for (SceneObject* c : panel.children()) {
        if (!shownWidget(*c))
            continue;
        if (const ForScreen* kind = active<ForScreen>(*c); kind && kind->touch != screen_.touch)
            continue;
        // A widget pinned to an edge or a corner (a version line) keeps its place, and the
        // rows keep clear of the band it takes at the top or the bottom.
        if (const UIRect* pin = c->get<UIRect>();
            pin && (pin->anchor.x != 0.5f || pin->anchor.y != 0.5f || pin->anchorMax.x >= 0)) {
            float pw = 0, ph = 0;
            ownSize(*c, area, pw, ph);
            float band = ph + std::abs(c->localPosition().y) * s;
            if (pin->anchorMax.x < 0 && pin->anchor.y == 0)
                reserveBottom = std::max(reserveBottom, band);
            else if (pin->anchorMax.x < 0 && pin->anchor.y == 1)
                reserveTop = std::max(reserveTop, band);
            continue;
        }
        bool control = active<Button>(*c) || active<Slider>(*c) || active<Toggle>(*c);
        bool text = active<Text>(*c) || active<RichText>(*c);
        if (!control && !text) {
            // An image with nothing on it is a backdrop for the authored places: left out.
            bool bare = std::none_of(c->children().begin(), c->children().end(),
                                     [&](SceneObject* g) { return shownWidget(*g); });
            if (active<Image>(*c) && bare)
                leftOut_.insert(c);
            continue;  // a panel of its own keeps its place
        }
        Row row{c};
        ownSize(*c, area, row.w, row.h);
        if (active<Slider>(*c))
            row.w = std::min(row.w, kFlowSliderW * s);  // room for a second column
        if (Slider* slider = active<Slider>(*c); slider && !slider->valueFormat.empty())
            row.extra = 134 * s;  // the value written beside the track
        if (control)
            for (SceneObject* g : c->children())
                if (shownWidget(*g) && g->localPosition().x < -1 &&
                    (active<Text>(*g) || active<RichText>(*g)) && !active<Button>(*g)) {
                    row.label = g;
                    ownSize(*g, area, row.labelW, row.labelH);
                    break;
                }
        if (row.label && row.labelW + labelGap + row.w + row.extra > roomW)
            row.stacked = true;
        rows.push_back(row);
    }
    if (rows.empty())
        return;
    auto heightOf = [&](const Row& r) {
        return r.stacked ? r.labelH + r.h : std::max(r.h, r.labelH);
    };
    // Columns, top to bottom, each as tall as the room allows.
    const float roomH = std::max(0.0f, area.h - 2 * margin - reserveTop - reserveBottom);
    const float middle = area.y + reserveTop + (area.h - reserveTop - reserveBottom) / 2;
    struct Column {
        std::vector<std::size_t> rows;
        float labelW = 0, w = 0, h = 0;
    };
    auto pack = [&](float rowGap, bool oneColumn) {
        std::vector<Column> columns(1);
        float used = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            float h = heightOf(rows[i]);
            if (!oneColumn && !columns.back().rows.empty() && used + rowGap + h > roomH) {
                columns.emplace_back();
                used = 0;
            }
            used += (columns.back().rows.empty() ? 0 : rowGap) + h;
            columns.back().rows.push_back(i);
        }
        for (Column& col : columns) {
            for (std::size_t i : col.rows)
                if (rows[i].label && !rows[i].stacked)
                    col.labelW = std::max(col.labelW, rows[i].labelW);
            for (std::size_t i : col.rows) {
                const Row& r = rows[i];
                float w = r.label && !r.stacked ? col.labelW + labelGap + r.w + r.extra
                          : r.label             ? std::max(r.labelW, r.w + r.extra)
                                                : r.w;
                col.w = std::max(col.w, w);
                col.h += (col.h > 0 ? rowGap : 0) + heightOf(r);
            }
        }
        return columns;
    };
    auto widthOf = [&](const std::vector<Column>& columns) {
        float w = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) w += (c ? columnGap : 0) + columns[c].w;
        return w;
    };
    std::vector<Column> columns = pack(gap, false);
    if (columns.size() > 1 && widthOf(columns) > roomW && rows.size() > 1) {
        // No room for a second column (a small phone upright): one column, its rows closer.
        float total = 0;
        for (const Row& r : rows) total += heightOf(r);
        float closer = (roomH - total) / static_cast<float>(rows.size() - 1);
        if (closer >= 0) {
            gap = std::min(gap, closer);
            columns = pack(gap, true);
        }
    }
    const float blockW = widthOf(columns);
    float x = area.cx() - blockW / 2;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column& col = columns[c];
        float y = middle - col.h / 2;  // each column centred on its own
        for (std::size_t i : col.rows) {
            const Row& r = rows[i];
            float h = heightOf(r);
            if (r.label && !r.stacked) {
                flowed_[r.label] = {x, y + (h - r.labelH) / 2, r.labelW, r.labelH};
                flowed_[r.object] = {x + col.labelW + labelGap, y + (h - r.h) / 2, r.w, r.h};
            } else if (r.label) {
                flowed_[r.label] = {x, y, r.labelW, r.labelH};
                flowed_[r.object] = {x, y + r.labelH, r.w, r.h};
            } else {
                flowed_[r.object] = {x + (col.w - r.w) / 2, y, r.w, r.h};
            }
            y += h + gap;
        }
        x += col.w + columnGap;
    }
}

}  // namespace wattle
