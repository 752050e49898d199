// The heads-up display beside the weapon in hand, from a 4:3 tablet to a 21:9 phone: no
// counter lies over any part of the gun, the knife or the arms that hold them, and every HUD text
// stands out from its dark edge by at least 4.5:1 even on the palest ground (white); and the
// models on the weapon-selection pedestal keep clear of its arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"
#include "game/flow/SelectWeapon.h"

namespace wattle::test {
namespace {

struct Size {
    int w, h;
    const char* name;
};
constexpr Size kSizes[] = {
    {1024, 768, "4:3"}, {1280, 720, "16:9"}, {2340, 1080, "19.5:9"}, {2520, 1080, "21:9"}};

// Relative luminance of an sRGB colour (WCAG).
float luminance(float r, float g, float b) {
    auto lin = [](float c) {
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(r) + 0.7152f * lin(g) + 0.0722f * lin(b);
}

float contrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

class HudOverWeapon : public GameWorldTest {
protected:
    HudOverWeapon() {
        (void)Fonts::of(*world).load({});
    }

    // Calls `fn` with every shown object below `root` that has a Primitive, and the half size of
    // the primitive's shape (a capsule's size.y is half its height).
    template <class F>
    static void eachShownPrimitive(SceneObject& root, F fn) {
        std::vector<SceneObject*> stack{&root};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->shown())
                continue;
            for (SceneObject* c : o->children()) stack.push_back(c);
            if (const Primitive* p = o->get<Primitive>()) {
                float hy = p->shape == "capsule" ? 1.0f : 0.5f;
                fn(*o, Vec3{0.5f * p->size.x, hy * p->size.y, 0.5f * p->size.z});
            }
        }
    }
    // Where `local`, a point of `o`, lands on the screen through `vp`; nothing when it is behind
    // the eye.
    static std::optional<Vec3> onScreen(const SceneObject& o, Vec3 local, const Mat4& vp,
                                        const Size& s) {
        auto c = vp.transform4(o.transformPoint(local));
        if (c[3] <= 0.001f)
            return std::nullopt;
        return Vec3{(c[0] / c[3] * 0.5f + 0.5f) * static_cast<float>(s.w),
                    (0.5f - c[1] / c[3] * 0.5f) * static_cast<float>(s.h), 0};
    }
    // Every shown primitive below `root` as the screen box of its shape's corners through `vp`;
    // parts behind the eye or off screen are left out.
    static std::vector<std::pair<std::string, ScreenRect>> screenBoxes(SceneObject& root,
                                                                       const Mat4& vp,
                                                                       const Size& s) {
        std::vector<std::pair<std::string, ScreenRect>> out;
        eachShownPrimitive(root, [&](const SceneObject& o, Vec3 h) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int i = 0; i < 8; ++i) {
                Vec3 local{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
                std::optional<Vec3> at = onScreen(o, local, vp, s);
                if (!at)
                    return;
                x0 = std::min(x0, at->x), x1 = std::max(x1, at->x);
                y0 = std::min(y0, at->y), y1 = std::max(y1, at->y);
            }
            if (x1 < 0 || y1 < 0 || x0 > static_cast<float>(s.w) || y0 > static_cast<float>(s.h))
                return;
            out.push_back({o.name() + " of " + (o.parent() ? o.parent()->name() : ""),
                           ScreenRect{x0, y0, x1 - x0, y1 - y0}});
        });
        return out;
    }
    // Points along every edge of every shown primitive's shape below `root`, on screen: a long
    // thin part turned across the view is followed, not boxed.
    static std::vector<std::pair<std::string, Vec3>> screenPoints(SceneObject& root, const Mat4& vp,
                                                                  const Size& s) {
        std::vector<std::pair<std::string, Vec3>> out;
        eachShownPrimitive(root, [&](const SceneObject& o, Vec3 h) {
            for (int axis = 0; axis < 3; ++axis)
                for (int corner = 0; corner < 4; ++corner)
                    for (int k = 0; k <= 8; ++k) {
                        float t = -1 + 2 * static_cast<float>(k) / 8;
                        float a = corner & 1 ? 1.0f : -1.0f, b = corner & 2 ? 1.0f : -1.0f;
                        Vec3 l = axis == 0   ? Vec3{t * h.x, a * h.y, b * h.z}
                                 : axis == 1 ? Vec3{a * h.x, t * h.y, b * h.z}
                                             : Vec3{a * h.x, b * h.y, t * h.z};
                        if (std::optional<Vec3> at = onScreen(o, l, vp, s))
                            out.push_back({o.name(), *at});
                    }
        });
        return out;
    }
    // The world's interface laid out on a screen of size `s`.
    Canvas& laidOutAt(const Size& s) {
        Canvas& canvas = Canvas::of(*world);
        canvas.layout(*world, s.w, s.h);
        return canvas;
    }
    static bool overlap(const ScreenRect& a, const ScreenRect& b) {
        float across = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
        float down = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
        return across > 1 && down > 1;
    }

    // Everything in hand (weapon, hands, arms) through the view in hand.
    std::vector<std::pair<std::string, ScreenRect>> inHand(const Size& s) {
        Camera* cam = world->findComponent<Camera>();
        if (!cam)
            return {};
        float aspect = static_cast<float>(s.w) / static_cast<float>(s.h);
        return screenBoxes(cam->object(), cam->viewModelProjection(aspect) * cam->viewMatrix(), s);
    }

    void check(int weapon, const char* what) {
        GlobalVars::SecondWeapon = weapon;
        startLevel("Level4", 12);
        frames(30);  // the hold pose settled, the counters written
        ASSERT_NE(world->find("HUD"), nullptr);
        for (const Size& s : kSizes) {
            SCOPED_TRACE(std::string(what) + " at " + s.name);
            Canvas& canvas = laidOutAt(s);
            auto parts = inHand(s);
            ASSERT_FALSE(parts.empty()) << "nothing in hand on screen";
            int texts = 0;
            for (const DrawCommand& c : canvas.drawList()) {
                if (c.kind != DrawCommand::Kind::Text || c.source.rfind("HUD/", 0) != 0 ||
                    c.text.empty())
                    continue;
                ++texts;
                const ScreenRect& t = c.rect;
                for (const auto& [name, r] : parts)
                    EXPECT_FALSE(overlap(t, r))
                        << c.source << " \"" << c.text << "\" lies over " << name;
                // The glyph over its dark edge, the edge laid over white.
                float oa = c.outlineColor.a;
                float er = c.outlineColor.r * oa + (1 - oa), eg = c.outlineColor.g * oa + (1 - oa),
                      eb = c.outlineColor.b * oa + (1 - oa);
                float ta = c.color.a;
                float gr = c.color.r * ta + er * (1 - ta), gg = c.color.g * ta + eg * (1 - ta),
                      gb = c.color.b * ta + eb * (1 - ta);
                float ratio = contrast(luminance(gr, gg, gb), luminance(er, eg, eb));
                EXPECT_GE(ratio, 4.5f) << c.source << " \"" << c.text << "\"";
                EXPECT_GE(c.outline, 1.5f) << c.source << " has no edge to speak of";
            }
            EXPECT_GE(texts, 8) << "the HUD's counters were not laid out";
        }
    }
};

TEST_F(HudOverWeapon, EveryWeaponInHandStaysClearOfTheCountersAndTheTextReads) {
    struct Case {
        int weapon;
        const char* what;
    } cases[] = {
        {GameController::WPN_None, "pistol"},       {GameController::WPN_MP5, "MP5"},
        {GameController::WPN_Knife, "knife"},       {GameController::WPN_Scar, "SCAR"},
        {GameController::WPN_Remington, "shotgun"}, {GameController::WPN_SVD, "SVD"},
        {GameController::WPN_MAC10, "MAC-10"},      {GameController::WPN_AK74, "AK-74"},
    };
    for (const Case& c : cases) check(c.weapon, c.what);
}

// The weapon-selection pedestal: each model, turned all the way round on its stand, keeps clear of
// the carousel's arrows, from 4:3 to 19.5:9.
TEST_F(HudOverWeapon, EveryModelOnThePedestalStaysClearOfTheArrows) {
    world->scenes().waitForBackgroundReads = true;
    GlobalVars::Level = 12;
    world->scenes().loadNow("WeaponSelect");
    frames(2);
    SelectWeapon& select = *world->findComponent<SelectWeapon>(true);
    Camera* cam = world->findComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    SceneObject* slot = select.WeaponSlot.get();
    ASSERT_NE(slot, nullptr);
    for (int position = 0; position < 6; ++position, select.CLICK_Right(), frames(2)) {
        for (const Size& s : kSizes) {
            SCOPED_TRACE("position " + std::to_string(position) + " at " + s.name);
            Canvas& canvas = laidOutAt(s);
            std::vector<ScreenRect> arrows;
            for (const char* a :
                 {"Weapon Select/Select Controls/Left", "Weapon Select/Select Controls/Right"})
                arrows.push_back(*canvas.rectOf(*world->find(a)));
            float aspect = static_cast<float>(s.w) / static_cast<float>(s.h);
            Mat4 vp = cam->projectionMatrix(aspect) * cam->viewMatrix();
            Quat rest = slot->localRotation();
            int seen = 0;
            for (int yaw = 0; yaw < 360; yaw += 15) {
                slot->setLocalRotation(rest * Quat::fromEuler(0, static_cast<float>(yaw), 0));
                for (const auto& [name, p] : screenPoints(*slot, vp, s)) {
                    ++seen;
                    for (const ScreenRect& a : arrows)
                        EXPECT_FALSE(p.x > a.x && p.x < a.x + a.w && p.y > a.y && p.y < a.y + a.h)
                            << name << " at " << yaw << " degrees";
                }
            }
            slot->setLocalRotation(rest);
            EXPECT_GT(seen, 0) << "no model on the pedestal";
        }
    }
}

}  // namespace
}  // namespace wattle::test
