#include "engine/app/InterfaceLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace wattle {

namespace {
nlohmann::json rectJson(const ScreenRect& r, float density) {
    return {{"x", r.x / density}, {"y", r.y / density}, {"w", r.w / density}, {"h", r.h / density}};
}
}  // namespace

nlohmann::json interfaceLayout(const Canvas& canvas) {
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
    return {{"width", static_cast<float>(canvas.width()) / d},
            {"height", static_cast<float>(canvas.height()) / d},
            {"density", d},
            {"compact", canvas.compact()},
            {"safe", rectJson(canvas.safeArea(), d)},
            {"controls", controls},
            {"texts", texts}};
}

}  // namespace wattle
