/*
 * Checks how buttons, toggles and sliders react to pointers and to scripted calls that address an
 * object directly. The fixture puts widgets at exact canvas rectangles and binds their events to a
 * recorder, so a test drives the pointer system and then compares the numbers the recorder
 * received, in order. Presses are followed by pointer id from down to up, which is what the tests
 * on holding, dragging and letting go rely on. Toggle groups and slider ranges are also exercised
 * by setting values directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FieldEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/support/CanvasProject.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// An open 800 × 600 canvas, the pointer system, and a Recorder that hears the widgets' events
/// through its "Add" operation.
class WidgetFixture : public ::testing::Test {
protected:
    TestEngine world{"", canvasProject()};
    Recorder& heard = world.recorder("heard");
    PointerInput& pointers = world.engine->system<PointerInput>();

    /// A root object holding a T whose canvas rect is `at`.
    template <class T>
    T& widget(const std::string& name, Rect at) {
        // With anchors and pivot at the parent's lower corner, the anchored position is the
        // rectangle's minimum and the size delta its size. The object is complete before it joins
        // the scene. Moving the unique_ptr hands over ownership but does not move the object, so
        // the returned reference stays good.
        auto object = std::make_unique<GameObject>(*world.engine, name);
        auto& rect = static_cast<RectTransform&>(object->addComponent(std::make_unique<RectTransform>()));
        rect.setAnchorMin({0, 0});
        rect.setAnchorMax({0, 0});
        rect.setPivot({0, 0});
        rect.setAnchoredPosition(at.min());
        rect.setSizeDelta(at.size());
        EXPECT_EQ(rect.canvasRect(), at) << name;
        auto& w = static_cast<T&>(object->addComponent(std::make_unique<T>()));
        world.engine->activeScene()->addRoot(std::move(object));
        return w;
    }

    /// A button whose press, release and click reach the recorder as Add base+1, +2, +3.
    Button& button(const std::string& name, Rect at, int base = 0) {
        // A second button with base 10 reports 11, 12 and 13, so one recorder can tell the two
        // apart and show how their events interleave.
        Button& b = widget<Button>(name, at);
        b.onPress.bind({&heard, "Add", static_cast<float>(base + 1)});
        b.onRelease.bind({&heard, "Add", static_cast<float>(base + 2)});
        b.onClick.bind({&heard, "Add", static_cast<float>(base + 3)});
        return b;
    }

    /// The events heard so far, as the numbers added.
    std::vector<int> events() const { return Recorder::added("heard"); }
};

constexpr Rect kLeft{0, 0, 100, 100};
constexpr Rect kRight{200, 0, 100, 100};
constexpr int kPress = 1, kRelease = 2, kClick = 3;

struct TapCase {
    const char* name;
    Vec2 down, up;
    std::vector<int> heard;
};

class ButtonTap : public WidgetFixture, public ::testing::WithParamInterface<TapCase> {};

// The widget under the pointer at the down event owns the whole gesture: let go outside, it is
// released without a click, and a pointer that went down outside presses nothing even if it comes
// up inside. The point (100, 100), the far corner of the rectangle, still counts as inside.
TEST_P(ButtonTap, PressesReleasesAndClicksOnlyWhenLetGoOnIt) {
    const TapCase& c = GetParam();
    button("Accelerate", kLeft);
    pointers.pointerDown(0, c.down);
    pointers.pointerMove(0, c.up);
    pointers.pointerUp(0, c.up);
    EXPECT_EQ(events(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(Pointer, ButtonTap,
                         ::testing::Values(TapCase{"UpInside", {50, 50}, {60, 40}, {kPress, kRelease, kClick}},
                                           TapCase{"UpOnTheEdge", {50, 50}, {100, 100}, {kPress, kRelease, kClick}},
                                           TapCase{"UpOutside", {50, 50}, {150, 50}, {kPress, kRelease}},
                                           TapCase{"DownOutsideUpInside", {150, 50}, {50, 50}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetFixture, TwoPointersHoldTwoButtonsAndLetGoIndependently) {
    button("Accelerate", kLeft, 0);
    button("Steer", kRight, 10);
    pointers.pointerDown(1, {50, 50});
    pointers.pointerDown(2, {250, 50});
    pointers.pointerUp(2, {250, 50});
    EXPECT_EQ(events(), (std::vector<int>{kPress, 10 + kPress, 10 + kRelease, 10 + kClick}));

    pointers.pointerUp(1, {50, 50});
    EXPECT_EQ(events(), (std::vector<int>{kPress, 10 + kPress, 10 + kRelease, 10 + kClick, kRelease, kClick}));
}

TEST_F(WidgetFixture, TheLaterWidgetInHierarchyOrderIsOnTop) {
    button("Back", kLeft, 0);
    // The two rectangles overlap from 50 to 100 both ways, so (75, 75) lies in both and the one
    // added later must take it.
    button("Front", {50, 50, 100, 100}, 10);
    pointers.pointerDown(0, {75, 75});
    pointers.pointerUp(0, {75, 75});
    pointers.pointerDown(0, {25, 25});  // only the back one is there
    pointers.pointerUp(0, {25, 25});
    EXPECT_EQ(events(), (std::vector<int>{10 + kPress, 10 + kRelease, 10 + kClick, kPress, kRelease, kClick}));
}

struct DeafCase {
    const char* name;
    void (*silence)(Button&);
};

class DeafWidget : public WidgetFixture, public ::testing::WithParamInterface<DeafCase> {};

// Both buttons cover the same rectangle, so a top button that took anything would show up as 11,
// 12 or 13. The three calls by object must be ignored as well, which leaves just the lower
// button's events from the pointer.
TEST_P(DeafWidget, TakesNothingAndLetsTheWidgetBelowHaveThePointer) {
    button("Below", kLeft, 0);
    Button& top = button("Top", kLeft, 10);
    GetParam().silence(top);
    pointers.pointerDown(0, {50, 50});
    pointers.pointerUp(0, {50, 50});
    pointers.pressObject(top.gameObject());
    pointers.releaseObject(top.gameObject());
    pointers.clickObject(top.gameObject());
    EXPECT_EQ(events(), (std::vector<int>{kPress, kRelease, kClick}));
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, DeafWidget,
    ::testing::Values(DeafCase{"NotInteractable", [](Button& b) { b.interactable = false; }},
                      DeafCase{"InactiveObject", [](Button& b) { b.gameObject().setActive(false); }},
                      DeafCase{"DisabledComponent", [](Button& b) { b.setEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetFixture, AButtonSwitchedOffWhileHeldIsReleasedWithoutAClick) {
    Button& b = button("Accelerate", kLeft);
    pointers.pointerDown(0, {50, 50});
    // The held button must still get its release, or whatever the press started would never be
    // ended; only the click is withheld.
    b.interactable = false;
    pointers.pointerUp(0, {50, 50});
    EXPECT_EQ(events(), (std::vector<int>{kPress, kRelease}));
}

TEST_F(WidgetFixture, AToggleFlipsOnlyWhenThePointerWentDownAndUpOnIt) {
    Toggle& t = widget<Toggle>("Lights", kLeft);
    // With no fixed argument bound, the event passes on its own value, so the recorder hears 0 for
    // off and 1 for on.
    t.onValueChanged.bind({&heard, "Add", std::nullopt});
    pointers.pointerDown(0, {50, 50});
    EXPECT_TRUE(t.isOn) << "flips on the way up, not down";
    pointers.pointerUp(0, {50, 50});
    EXPECT_FALSE(t.isOn);

    // Two half taps, one leaving the toggle and one arriving on it, must not flip it.
    pointers.pointerDown(0, {50, 50});
    pointers.pointerUp(0, {150, 50});
    pointers.pointerDown(0, {150, 50});
    pointers.pointerUp(0, {50, 50});
    EXPECT_FALSE(t.isOn);

    pointers.clickObject(t.gameObject());
    EXPECT_TRUE(t.isOn);
    EXPECT_EQ(events(), (std::vector<int>{0, 1}));
}

/// Three toggles of one choice, each reporting its changes to a recorder of its own name.
class ToggleChoice : public WidgetFixture {
protected:
    // The group is declared before the toggles because member() takes its address while they are
    // being initialised.
    ToggleGroup& group = TestEngine::add<ToggleGroup>(world.object("Levels"));
    Toggle& low = member("low", {0, 0, 100, 100}, true);
    Toggle& mid = member("mid", {100, 0, 100, 100}, false);
    Toggle& high = member("high", {200, 0, 100, 100}, false);

    Toggle& member(const std::string& name, Rect at, bool on) {
        Toggle& t = widget<Toggle>(name, at);
        // The field is written directly, before the group and the listener are attached, so
        // setting up the starting state reports nothing.
        t.isOn = on;
        t.group = &group;
        t.onValueChanged.bind({&world.recorder(name + "Heard"), "Add", std::nullopt});
        return t;
    }
    // The journal keeps the calls of all recorders in one sequence, so filtering it preserves the
    // order between the three toggles, which separate lists per recorder would lose.
    std::vector<std::string> changes() const {
        std::vector<std::string> out;
        for (const std::string& entry : Recorder::journal())
            if (entry.find("Heard:Add ") != std::string::npos) out.push_back(entry);
        return out;
    }
};

TEST_F(ToggleChoice, ChoosingOneSwitchesTheOthersOffBeforeItsOwnChangeFires) {
    pointers.clickObject(high.gameObject());
    EXPECT_FALSE(low.isOn);
    EXPECT_TRUE(high.isOn);
    EXPECT_EQ(changes(), (std::vector<std::string>{"lowHeard:Add 0", "highHeard:Add 1"}));
}

TEST_F(ToggleChoice, TheChosenOneStaysOnUnlessTheGroupAllowsNone) {
    // Clicking the chosen toggle would leave none on, so it neither changes nor reports until the
    // group allows that.
    pointers.clickObject(low.gameObject());
    EXPECT_TRUE(low.isOn);
    EXPECT_TRUE(changes().empty());

    group.allowSwitchOff = true;
    pointers.clickObject(low.gameObject());
    EXPECT_FALSE(low.isOn);
}

TEST_F(ToggleChoice, AnInactiveGroupTiesNothing) {
    group.gameObject().setActive(false);
    mid.setIsOn(true);
    low.setIsOn(false);
    EXPECT_FALSE(low.isOn);
    EXPECT_TRUE(mid.isOn);
}

struct SetValueCase {
    const char* name;
    float minValue, maxValue;
    bool wholeNumbers;
    float start, set, value;
    bool fires;
};

class SliderSetValue : public WidgetFixture, public ::testing::WithParamInterface<SetValueCase> {};

TEST_P(SliderSetValue, ClampsRoundsAndFiresOnlyOnAChange) {
    const SetValueCase& c = GetParam();
    Slider& s = widget<Slider>("Volume", kLeft);
    s.minValue = c.minValue;
    s.maxValue = c.maxValue;
    s.wholeNumbers = c.wholeNumbers;
    // The start value is written to the field before the listener is bound, so only setValue can
    // fire.
    s.value = c.start;
    s.onValueChanged.bind({&heard, "Add", std::nullopt});
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value, c.value);
    EXPECT_EQ(events().size(), c.fires ? 1u : 0u);
    // events() gives whole numbers, so a value such as 0.25 is compared through the total, which
    // keeps the fraction and equals the single value added.
    if (c.fires) {
        EXPECT_FLOAT_EQ(heard.total, c.value) << "fired with the new value";
    }
}

// The change is judged after clamping and rounding: 7 in a range up to 1 ends at the current 1,
// and 3.4 rounds to the current 3, so neither fires, while 3.6 becomes 4 and does.
INSTANTIATE_TEST_SUITE_P(
    Slider, SliderSetValue,
    ::testing::Values(SetValueCase{"InRange", 0, 1, false, 0, 0.25f, 0.25f, true},
                      SetValueCase{"AboveClampsToMax", 0, 1, false, 0, 3, 1, true},
                      SetValueCase{"BelowClampsToMin", 2, 5, false, 3, -1, 2, true},
                      SetValueCase{"SameValue", 0, 1, false, 0.5f, 0.5f, 0.5f, false},
                      SetValueCase{"ClampedToTheCurrentValue", 0, 1, false, 1, 7, 1, false},
                      SetValueCase{"WholeNumbersRound", 0, 10, true, 0, 3.6f, 4, true},
                      SetValueCase{"RoundsToTheCurrentValue", 0, 10, true, 3, 3.4f, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct CanvasXCase {
    const char* name;
    float x, value;
};

class SliderCanvasX : public WidgetFixture, public ::testing::WithParamInterface<CanvasXCase> {};

// The rectangle spans x 100 to 300, so x 150 is a quarter of the way and gives -1 + 0.25 × 2 =
// -0.5; x beyond an end gives that end. The start value 0.123 matches no expected result, so a
// call that did nothing would fail.
TEST_P(SliderCanvasX, MapsTheRectLeftToRightOntoTheRange) {
    Slider& s = widget<Slider>("Steering", {100, 0, 200, 50});
    s.minValue = -1;
    s.maxValue = 1;
    s.value = 0.123f;
    s.setValueFromCanvasX(GetParam().x);
    EXPECT_FLOAT_EQ(s.value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Slider, SliderCanvasX,
                         ::testing::Values(CanvasXCase{"LeftEnd", 100, -1}, CanvasXCase{"Middle", 200, 0},
                                           CanvasXCase{"Quarter", 150, -0.5f}, CanvasXCase{"RightEnd", 300, 1},
                                           CanvasXCase{"PastTheLeft", 0, -1}, CanvasXCase{"PastTheRight", 700, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetFixture, AnEditedRangeTakesTheValueBackIntoIt) {
    Slider& s = widget<Slider>("Volume", kLeft);
    s.value = 0.8f;
    s.onValueChanged.bind({&heard, "Add", std::nullopt});
    // Lowering the maximum pulls 0.8 down to 0.5 and fires; setting -3 then clamps to the minimum
    // 0 and fires with 0, so the total stays at 0.5.
    editField(s, "maxValue", Value(0.5));
    EXPECT_FLOAT_EQ(s.value, 0.5f);
    editField(s, "value", Value(-3.0));
    EXPECT_FLOAT_EQ(s.value, 0);
    EXPECT_FLOAT_EQ(heard.total, 0.5f) << "fired with 0.5, then 0";
}

TEST_F(WidgetFixture, APointerDragsItsSliderUntilLetGo) {
    Slider& s = widget<Slider>("Steering", {100, 0, 200, 50});
    s.maxValue = 10;
    // A press already sets the value: x 150 is 50 of 200 units along, a quarter of the range up to
    // 10.
    pointers.pointerDown(3, {150, 25});
    EXPECT_FLOAT_EQ(s.value, 2.5f);
    pointers.pointerMove(3, {250, 400});  // off the rect vertically still drags
    EXPECT_FLOAT_EQ(s.value, 7.5f);
    pointers.pointerMove(3, {900, 25});
    EXPECT_FLOAT_EQ(s.value, 10);
    pointers.pointerUp(3, {900, 25});
    // Were the drag still alive, x 100 would take the value to 0.
    pointers.pointerMove(3, {100, 25});
    EXPECT_FLOAT_EQ(s.value, 10) << "the drag ended";

    pointers.slideObject(s.gameObject(), 4);
    EXPECT_FLOAT_EQ(s.value, 4);
}

TEST_F(WidgetFixture, ScriptsPressReleaseAndClickButtonsByObject) {
    Button& b = button("Accelerate", kLeft);
    pointers.pressObject(b.gameObject());
    pointers.releaseObject(b.gameObject());
    // One clickObject call sends press, release and click, so it adds the same three events as a
    // full tap.
    pointers.clickObject(b.gameObject());
    EXPECT_EQ(events(), (std::vector<int>{kPress, kRelease, kClick, kPress, kRelease, kClick}));
}

}  // namespace
}  // namespace freerun::test
