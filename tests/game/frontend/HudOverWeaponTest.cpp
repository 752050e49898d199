// The heads-up display beside the weapon in hand, from a 4:3 tablet to a 21:9 phone: no
// counter lies over any part of the gun, the knife or the arms that hold them, and every HUD text
// stands out from its dark edge by at least 4.5:1 even on the palest ground (white); by touch,
// sideways from a 16:9 phone to a tablet, no on-screen button nor the stick's resting ring covers
// the weapon in hand as drawn; and the models on the weapon-selection pedestal keep clear of its
// arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/InHandSilhouette.h"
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
    HudOverWeapon() { (void)Fonts::of(*world).load({}); }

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

// Sideways touch screens in drawable pixels at their density, with a phone's cut-outs.
struct TouchScreen {
    const char* name;
    int w, h;
    CanvasScreen screen;
};
const TouchScreen kTouchScreens[] = {
    {"phone, 19.5:9", 2532, 1170, {3, 141, 0, 141, 63, true}},
    {"phone, 16:9", 1920, 1080, {3, 0, 0, 0, 0, true}},
    {"small phone, 20:9", 1600, 720, {2, 48, 0, 48, 0, true}},
    {"tablet, 16:10", 2560, 1600, {2, 0, 48, 0, 0, true}},
    {"tablet, 4:3", 2048, 1536, {2, 0, 40, 0, 0, true}},
};

TEST_F(HudOverWeapon, NoTouchControlCoversAnyWeaponInHand) {
    constexpr float kSpareCss = 6;
    const int weapons[] = {GameController::WPN_None,      GameController::WPN_MP5,
                           GameController::WPN_Knife,     GameController::WPN_Scar,
                           GameController::WPN_Remington, GameController::WPN_SVD,
                           GameController::WPN_MAC10,     GameController::WPN_AK74};
    const char* zones[] = {"Fire Zone",        "Reload Zone", "Grenade Zone",
                           "Swap Weapon Zone", "Pause Zone",  "Move Stick Zone/Ring"};
    for (int weapon : weapons) {
        GlobalVars::SecondWeapon = weapon;
        GlobalVars::Grenades = 2;
        startLevel("Level4", 12);
        frames(30);  // the hold pose settled
        for (const TouchScreen& t : kTouchScreens) {
            SCOPED_TRACE("weapon " + std::to_string(weapon) + ", " + t.name);
            Canvas& canvas = Canvas::of(*world);
            canvas.setScreen(t.screen);
            canvas.layout(*world, t.w, t.h);
            frames(1);  // the controls placed for this screen
            canvas.layout(*world, t.w, t.h);
            const InHandSilhouette in = inHandSilhouette(*world, t.w, t.h, 2 * t.screen.density);
            ASSERT_GT(in.coveredCount(), 100) << "nothing in hand on screen";
            if (getenv("DUMP")) {
                const float s = canvas.scale();
                const ScreenRect& safe = canvas.safeArea();
                std::string art;
                const int step = static_cast<int>(std::ceil(20 * s / in.cell));
                for (int r = 0; r < in.rows; r += step) {
                    for (int c = 0; c < in.columns; c += step) {
                        bool any = false;
                        for (int a = 0; a < step; ++a)
                            for (int b = 0; b < step; ++b) any = any || in.at(c + b, r + a);
                        art += any ? '#' : '.';
                    }
                    art += '\n';
                }
                printf("%s weapon %d: ref %.0fx%.0f safe %.0f,%.0f %.0fx%.0f (20 ref a char)\n%s",
                       t.name, weapon, t.w / s, t.h / s, safe.x / s, safe.y / s, safe.w / s,
                       safe.h / s, art.c_str());
            }
            int placed = 0;
            for (const char* zone : zones) {
                SceneObject* o = world->find(std::string("Overlay/Touch Controls/") + zone);
                // Swap shows only with a second weapon, Reload only with a gun.
                const std::string_view name = zone;
                if (!o && (name == "Swap Weapon Zone" || name == "Reload Zone"))
                    continue;
                ASSERT_NE(o, nullptr) << zone;
                ++placed;
                std::optional<ScreenRect> r = canvas.rectOf(*o);
                ASSERT_TRUE(r.has_value()) << zone;
                // With a few pixels to spare, for the weapon's sway.
                const float m = kSpareCss * t.screen.density;
                EXPECT_EQ(in.coveredIn(r->x - m, r->y - m, r->w + 2 * m, r->h + 2 * m, true), 0)
                    << zone << " covers the weapon in hand";
            }
            // No Reload with the knife, no Swap with the pistol alone.
            const bool five =
                weapon == GameController::WPN_Knife || weapon == GameController::WPN_None;
            EXPECT_EQ(placed, five ? 5 : 6);
        }
        Canvas::of(*world).setScreen({});
    }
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
