// Interface widgets: events bound by class and operation name run through the registry; the
// slider keeps its value in range; the toggle and button respect their interactable flag.
#include "engine/core/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInvoke.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/RadialProgress.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

// Receives the widgets' events.
class UiProbe : public Component {
public:
    int clicks = 0;
    int changes = 0;
    void Clicked() { ++clicks; }
    void Changed() { ++changes; }
    // The object stays until the end of the frame, so calls bound after this one in the same click
    // still reach the probe.
    void DestroySelf() { world().destroy(object()); }
    // These strings are the names that the scene below and EventCall bind to; renaming one here
    // means renaming it there.
    static void describe(TypeBuilder<UiProbe>& t) {
        t.operation("Clicked", &UiProbe::Clicked)
            .operation("Changed", &UiProbe::Changed)
            .operation("DestroySelf", &UiProbe::DestroySelf);
    }
};
WATTLE_COMPONENT(UiProbe);

// Builds a small scene from JSON for each test, with one receiver that counts the events of the
// widgets under "Panel".
class Widgets : public WorldTest {
protected:
    Widgets() {
        // Some values are out of range on purpose: alpha 1.5 and slider value 9 with a maximum of
        // 5 must be brought in on loading. "Play" binds Clicked twice, so one click counts 2.
        auto build = buildSceneFile(*world, world->scenes(), "widgets.json", R"({
          "objects": [
            { "name": "Receiver", "components": [ { "type": "UiProbe" } ] },
            { "name": "Panel", "components": [ { "type": "InterfaceGroup", "alpha": 1.5 } ],
              "children": [
                { "name": "Play", "components": [ { "type": "Button", "onClick": [
                    { "target": "Receiver", "component": "UiProbe", "operation": "Clicked" },
                    { "target": "Receiver", "component": "UiProbe", "operation": "Clicked" } ] } ] },
                { "name": "Quality", "components": [ { "type": "Slider", "minValue": 0,
                    "maxValue": 5, "value": 9, "wholeNumbers": true, "onValueChanged": [
                    { "target": "Receiver", "component": "UiProbe", "operation": "Changed" } ] } ] },
                { "name": "Invert", "components": [ { "type": "Toggle", "onValueChanged": [
                    { "target": "Receiver", "component": "UiProbe", "operation": "Changed" } ] } ] },
                { "name": "Ring", "components": [ { "type": "RadialProgress", "value": 45 } ] }
              ] }
          ] })");
        // The built objects must be in the world before find() can look up the receiver.
        world->adoptStored(build->takeRoots());
        probe = world->find("Receiver")->get<UiProbe>();
    }
    // The path is relative to "Panel". Nothing is checked for null, so the name and T must match
    // the JSON.
    template <class T>
    T& widget(const char* path) {
        return *world->find(std::string("Panel/") + path)->get<T>();
    }
    // Not owned. It dangles once the receiver is destroyed and the frame has ended.
    UiProbe* probe;
};

TEST_F(Widgets, AButtonClickRunsEveryBoundOperationUnlessItCannotBeUsed) {
    Button& play = widget<Button>("Play");
    EXPECT_TRUE(play.click());
    EXPECT_EQ(probe->clicks, 2);
    play.interactable = false;
    EXPECT_FALSE(play.click());
    play.interactable = true;
    // Hiding the parent is enough: the button's own flag is on again, yet the click is refused.
    world->find("Panel")->setShown(false);
    EXPECT_FALSE(play.click()) << "a hidden button takes no clicks";
    EXPECT_EQ(probe->clicks, 2);
}

TEST_F(Widgets, ACallWhoseTargetIsGoneIsSkippedWithALine) {
    Button& play = widget<Button>("Play");
    // Placed first, so the destroy request comes before the two Clicked calls, which must still
    // run.
    play.onClick.insert(play.onClick.begin(),
                        EventCall{probe->object().ref(), "UiProbe", "DestroySelf"});
    EXPECT_TRUE(play.click());
    EXPECT_EQ(probe->clicks, 2) << "the receiver goes only at the end of the frame";
    frames(1);
    // Drops earlier lines, so the comparison below sees only those of the second click.
    Log::clear();
    // The result says that the button took the click, not that a bound call ran. The probe is gone
    // by now, so only the log is examined.
    EXPECT_TRUE(play.click());
    const std::string gone = " not run: its target object is gone";
    EXPECT_EQ(Log::lines(),
              (std::vector<std::string>{"Button \"Play\" onClick: UiProbe.DestroySelf" + gone,
                                        "Button \"Play\" onClick: UiProbe.Clicked" + gone,
                                        "Button \"Play\" onClick: UiProbe.Clicked" + gone}));
}

TEST_F(Widgets, TheSliderStaysInItsRangeAndReportsEachChange) {
    Slider& s = widget<Slider>("Quality");
    EXPECT_FLOAT_EQ(s.value, 5) << "an authored value beyond the range is brought in";
    // Bringing 9 down to 5 on loading raises no event.
    EXPECT_EQ(probe->changes, 0);
    struct Case {
        float set, value;
        int changes;
    } cases[] = {
        {2.7f, 3, 1},  // whole numbers: rounded
        {3.2f, 3, 1},  // no change, no event
        {-4, 0, 2},   {12, 5, 3}, {2, 2, 4},
    };
    // The cases share one slider and the counts add up, so their order matters: 5 to 3 is the
    // first change, 3.2 rounds to 3 again and adds none, then 0, 5 and 2 make four.
    for (const Case& c : cases) {
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value, c.value) << c.set;
        EXPECT_EQ(probe->changes, c.changes) << c.set;
    }
    // The value 2 in the range 0 to 5 gives 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4f);
    s.setNormalizedValue(1);
    EXPECT_FLOAT_EQ(s.value, 5);
    // With whole numbers still on, the middle of the range, 2.5, could not be held.
    s.wholeNumbers = false;
    s.setNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(s.value, 2.5f);
    s.setValueWithoutNotify(1);
    // Four changes from the table plus the two normalized sets make 6; the silent set adds none.
    EXPECT_EQ(probe->changes, 6);
    // An empty range would make the fraction a division by zero; the answer is 0 instead.
    s.minValue = s.maxValue = 3;
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
}

// The label is worked out from the slider's fields alone: value times scale, cut or rounded to the
// decimals, then put in place of {0}. As a float, 0.29 lies slightly below 0.29, so plain
// truncation of its product with 100 could show 28. A format without {0} comes back as it is.
TEST(SliderValue, TheNumberBesideTheTrackFollowsItsFormat) {
    struct Case {
        const char* format;
        float scale;
        int decimals;
        bool cut;
        float value;
        const char* shown;
    } cases[] = {
        {"{0} %", 100, 0, true, 0.3f, "30 %"},  // cut, yet no 29 from 0.3 x 100
        {"{0} %", 100, 0, true, 0.29f, "29 %"},
        {"{0} %", 100, 0, false, 0.155f, "16 %"},  // rounded
        {"{0}", 1, 0, true, 2.7f, "2"},            // the quality level 2.7 selects
        {"{0}", 1, 0, true, 3.0f, "3"},
        {"{0}", 1, 2, false, 1.0f, "1.00"},
        {"x {0} y", 1, 0, false, 60, "x 60 y"},
        {"no number", 1, 0, false, 5, "no number"},
        {"", 1, 0, false, 5, ""},
    };
    for (const Case& c : cases) {
        Slider s;
        s.maxValue = 100;
        s.valueFormat = c.format;
        s.valueScale = c.scale;
        s.valueDecimals = c.decimals;
        s.valueCut = c.cut;
        // Written straight to the field, so no setter rounds or clamps it before the label is
        // made.
        s.value = c.value;
        EXPECT_EQ(s.valueLabel(), c.shown) << c.format << " " << c.value;
    }
}

TEST_F(Widgets, TheToggleReportsChangesAndTheGroupAndRingClamp) {
    Toggle& t = widget<Toggle>("Invert");
    EXPECT_TRUE(t.click());
    EXPECT_TRUE(t.isOn);
    // The toggle is already on from the click, so this is no change and the count stays at 1.
    t.setIsOn(true);
    EXPECT_EQ(probe->changes, 1);
    t.interactable = false;
    EXPECT_FALSE(t.click());
    // This does flip the toggle, but silently, and it works even though the toggle is not
    // interactable.
    t.setIsOnWithoutNotify(false);
    EXPECT_EQ(probe->changes, 1);

    EXPECT_FLOAT_EQ(world->find("Panel")->get<InterfaceGroup>()->alpha, 1);
    RadialProgress& ring = widget<RadialProgress>("Ring");
    struct Case {
        float percent, shown;
    } cases[] = {{45, 0.45f}, {0, 0}, {100, 1}, {130, 1}, {-10, 0}};
    // The percentage is written to the field unchecked, so fraction() itself must clamp: 130 gives
    // 1.3, held to 1, and -10 is held to 0.
    for (const Case& c : cases) {
        ring.value = c.percent;
        EXPECT_FLOAT_EQ(ring.fraction(), c.shown) << c.percent;
    }
}

}  // namespace
}  // namespace wattle::test
