#include "engine/app/InterfaceLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/render/InHandSilhouette.h"
#include "engine/ui/Canvas.h"

namespace wattle {

namespace {
nlohmann::json rectJson(const ScreenRect& r, float density) {
    return {{"x", r.x / density}, {"y", r.y / density}, {"w", r.w / density}, {"h", r.h / density}};
}

// The covered cells as runs along each row, CSS pixels.
nlohmann::json inHandRuns(World& world, const Canvas& canvas, float density) {
    constexpr float kCellCss = 2;
    const InHandSilhouette s =
        inHandSilhouette(world, canvas.width(), canvas.height(), kCellCss * density);
    nlohmann::json runs = nlohmann::json::array();
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.columns;) {
            if (!s.at(c, r)) {
                ++c;
                continue;
            }
            int end = c;
            while (s.at(end, r)) ++end;
            runs.push_back({static_cast<float>(c) * kCellCss, static_cast<float>(r) * kCellCss,
                            static_cast<float>(end - c) * kCellCss, kCellCss});
            c = end;
        }
    return runs;
}
}  // namespace

nlohmann::json interfaceLayout(const Canvas& canvas, World* world) {
    const float d = canvas.screen().density > 0 ? canvas.screen().density : 1;
    nlohmann::json controls = nlohmann::json::array(), texts = nlohmann::json::array();
    for (const Interactive& i : canvas.interactive()) {
        const SceneObject* o = i.object.get();
        if (!o)
            continue;
        nlohmann::json c = rectJson(i.rect, d);
        c["path"] = widgetPath(*o);
        c["enabled"] = i.enabled;
        c["kind"] = i.kind == Interactive::Kind::Button   ? "button"
                    : i.kind == Interactive::Kind::Toggle ? "toggle"
                                                          : "slider";
        controls.push_back(c);
    }
    for (const DrawCommand& c : canvas.drawList())
        if (c.kind == DrawCommand::Kind::Text && c.color.a > 0.01f && !c.text.empty()) {
            nlohmann::json t = rectJson(c.rect, d);
            t["text"] = c.text;
            t["size"] = c.pixelSize / d;
            t["path"] = c.source;
            texts.push_back(t);
        }
    nlohmann::json out{{"width", static_cast<float>(canvas.width()) / d},
                       {"height", static_cast<float>(canvas.height()) / d},
                       {"density", d},
                       {"compact", canvas.compact()},
                       {"safe", rectJson(canvas.safeArea(), d)},
                       {"controls", controls},
                       {"texts", texts}};
    if (world)
        out["inHand"] = inHandRuns(*world, canvas, d);
    return out;
}

}  // namespace wattle
