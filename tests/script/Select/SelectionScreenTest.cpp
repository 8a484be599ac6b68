/*
 * Checks what the selection screen leaves in the save store: the offsets of its three lists, the
 * six branch toggles and the seven start flags. A frame copies each list's vertical offset into
 * its position component, and Selecter's weather_location() writes those copies out, so a test has
 * to run a frame between moving a list and saving it. The toggles are written by toggleONOFF(),
 * while StartPosSave writes the flags when it starts and again through its operations. The tests
 * read the results back from the engine's store, with fallbacks that reveal a missing key or a
 * wrong type.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "script/Select/CarPosition.h"
#include "script/Select/CoursePosition.h"
#include "script/Select/Selecter.h"
#include "script/Select/StartPosSave.h"
#include "script/Select/WeatherPosition.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// A list's moving rect, resting at vertical offset `y`, carrying the position component P.
template <class P>
P& listAt(TestEngine& t, const std::string& name, float y) {
    GameObject& o = t.object(name);
    TestEngine::add<RectTransform>(o).setAnchoredPosition({0, y});
    return TestEngine::add<P>(o);
}

// Looks the operation up by name, so a missing registration is reported with that name.
void callOperation(Component& c, const std::string& name) {
    const OperationInfo* op = c.table().operation(name);
    ASSERT_NE(op, nullptr) << name;
    op->call(c, 0);
}

TEST(SelectionLists, TheFirstOfEachKindIsSavedAndASecondOnlyTracksItsOwnRect) {
    TestEngine t;
    auto& car = listAt<CarPosition>(t, "Car", 120);
    listAt<CoursePosition>(t, "Course", -40);
    listAt<WeatherPosition>(t, "Weather", 75);
    // A second car list with its own offset; if it took over the registration, -200 would be saved
    // as CarSelect instead of 120.
    auto& strayCar = listAt<CarPosition>(t, "StrayCar", -200);
    auto& selecter = TestEngine::add<Selecter>(t.object("Selecter"));
    t.frames(1);
    EXPECT_EQ(CarPosition::instance(), &car);
    EXPECT_FLOAT_EQ(strayCar.carX, -200) << "the second copy still takes its own offset";

    // The rect is now at 130 while the component still holds 120 from the last frame. The save
    // right after this writes 120, and the one after the next frame writes 130.
    car.getComponent<RectTransform>()->setAnchoredPosition({0, 130});
    selecter.weather_location();
    SaveStore& store = t.engine->store();
    EXPECT_FLOAT_EQ(store.loadFloat("CarSelect", 0), 120) << "a save reads the offset of the latest frame";
    t.frames(1);
    selecter.weather_location();
    EXPECT_FLOAT_EQ(store.loadFloat("CarSelect", 0), 130);
    EXPECT_FLOAT_EQ(store.loadFloat("CourseSelect", 0), -40);
    EXPECT_FLOAT_EQ(store.loadFloat("WeatherSelect", 0), 75);
    // Reading the key as an integer gives the fallback, which shows that the stored type matters
    // to whoever loads it.
    EXPECT_EQ(store.loadInt("CarSelect", -1), -1) << "the offsets are saved as floats";
}

TEST(SelectionLists, ARegistrationLeftByAnUnloadedScreenCountsAsNone) {
    TestEngine t;
    listAt<CarPosition>(t, "Car", 10);
    // Opening another scene takes the registered list with it. The instance must then read as null
    // and leave room for the next list to register.
    t.engine->openScene(std::make_unique<Scene>("Select again", 1));
    EXPECT_EQ(CarPosition::instance(), nullptr);
    auto& fresh = listAt<CarPosition>(t, "Car", 20);
    EXPECT_EQ(CarPosition::instance(), &fresh);
}

TEST(SelectionLists, AListWithoutItsPositionComponentKeepsItsSavedOffset) {
    TestEngine t;
    SaveStore& store = t.engine->store();
    // Stands for an offset from an earlier visit. No CoursePosition is added, so the save has to
    // skip this key rather than overwrite it with a default.
    store.saveFloat("CourseSelect", 1300);
    listAt<CarPosition>(t, "Car", 115);
    listAt<WeatherPosition>(t, "Weather", -200);
    auto& selecter = TestEngine::add<Selecter>(t.object("Selecter"));
    t.frames(1);
    selecter.weather_location();
    EXPECT_FLOAT_EQ(store.loadFloat("CarSelect", 0), 115);
    EXPECT_FLOAT_EQ(store.loadFloat("WeatherSelect", 0), -200);
    EXPECT_FLOAT_EQ(store.loadFloat("CourseSelect", 0), 1300);
}

/// The six branch toggles of the screen, all off but the one a case names.
class BranchToggles : public ::testing::TestWithParam<int> {};

TEST_P(BranchToggles, EachKeyIsSavedFromItsOwnToggleAsAFloat) {
    const std::array<const char*, 6> keys{"CCtoggle",    "NCtoggle",   "SCtoggle",
                                          "NewCCtoggle", "LOOPtoggle", "BRtoggle"};
    TestEngine t;
    auto& selecter = TestEngine::add<Selecter>(t.object("Selecter"));
    // Listed in the same order as the keys, so index i means the same branch in both; a change to
    // one array has to be made in the other.
    std::array<Ref<Toggle>*, 6> slots{&selecter.CC,    &selecter.NC,   &selecter.SC,
                                      &selecter.NewCC, &selecter.Loop, &selecter.BR};
    for (int i = 0; i < 6; ++i) {
        auto& toggle = TestEngine::add<Toggle>(t.object(keys[i]));
        toggle.isOn = i == GetParam();
        *slots[i] = &toggle;
    }
    SaveStore& store = t.engine->store();
    // For the toggle that is on, the old 0 must turn into 1. With parameter 2, SCtoggle ends at 1
    // and the other five keys at 0.
    store.saveFloat(keys[GetParam()], 0);  // a value left from an earlier visit
    selecter.toggleONOFF();
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(store.hasKey(keys[i])) << keys[i];
        EXPECT_EQ(store.loadFloat(keys[i], -1), i == GetParam() ? 1.0f : 0.0f) << keys[i];
    }
}

// The end of the range is excluded, so the indices run from 0 to 5.
INSTANTIATE_TEST_SUITE_P(OneOnAtATime, BranchToggles, ::testing::Range(0, 6));

TEST(StartFlags, EveryVisitBeginsWithAllSevenAllowed) {
    const char* flags[] = {"Cc1", "Nc1i", "Sc1i", "Cc2_1i", "Cc2_2i", "Ur1i", "Br1i"};
    TestEngine t;
    SaveStore& store = t.engine->store();
    // Clears the flags first, so each 1 read afterwards was written as StartPosSave started and is
    // not the fallback of -1.
    for (const char* key : flags) store.saveInt(key, 0);
    TestEngine::add<StartPosSave>(t.object("StartPosSave"));
    t.frames(1);
    for (const char* key : flags) EXPECT_EQ(store.loadInt(key, -1), 1) << key;
}

// Pairs an operation with the one flag it may change and the value it must leave there.
struct FlagSwitch {
    const char* operation;
    const char* key;
    int saved;
};

class StartFlagSwitches : public ::testing::TestWithParam<FlagSwitch> {};

TEST_P(StartFlagSwitches, SetOnlyTheirOwnFlag) {
    const char* flags[] = {"Cc1", "Nc1i", "Sc1i", "Cc2_1i", "Cc2_2i", "Ur1i", "Br1i"};
    TestEngine t;
    auto& save = TestEngine::add<StartPosSave>(t.object("StartPosSave"));
    t.frames(1);
    SaveStore& store = t.engine->store();
    // The start has already set the flags to 1, so an ON switch would have nothing to show; its
    // flag is lowered first. An OFF switch changes 1 to 0 and needs no such step.
    if (GetParam().saved == 1) store.saveInt(GetParam().key, 0);
    callOperation(save, GetParam().operation);
    for (const char* key : flags) {
        // Compares the text through std::string, because two char pointers would be compared by
        // address. Flags other than the switched one must keep their 1.
        int expected = std::string(key) == GetParam().key ? GetParam().saved : 1;
        EXPECT_EQ(store.loadInt(key, -1), expected) << key;
    }
}

// Cc2_2i has no row of its own, but each case still checks that it stays at 1.
INSTANTIATE_TEST_SUITE_P(Table, StartFlagSwitches, ::testing::Values(
    FlagSwitch{"cc1ON", "Cc1", 1}, FlagSwitch{"cc1OFF", "Cc1", 0},
    FlagSwitch{"nc1iON", "Nc1i", 1}, FlagSwitch{"nc1iOFF", "Nc1i", 0},
    FlagSwitch{"sc1iON", "Sc1i", 1}, FlagSwitch{"sc1iOFF", "Sc1i", 0},
    FlagSwitch{"cc2_1iON", "Cc2_1i", 1}, FlagSwitch{"cc2_1iOFF", "Cc2_1i", 0},
    FlagSwitch{"ur1iON", "Ur1i", 1}, FlagSwitch{"ur1iOFF", "Ur1i", 0},
    FlagSwitch{"br1iON", "Br1i", 1}, FlagSwitch{"br1iOFF", "Br1i", 0}));

}  // namespace
}  // namespace freerun::test
