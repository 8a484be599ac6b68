/*
 * Checks two scene scripts: one that picks a sky and a light from a saved weather value, and one
 * that turns an object a little every frame. The weather scene starts in a combination that no
 * weather produces, so a wrong change and no change look different. The value must be saved before
 * the changer is added, and the results are read after two frames. The rotor cases vary frame time
 * and time scale while expecting the same final angle.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/FieldEdit.h"
#include "script/run/fusha.h"
#include "script/run/weatherchanger.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

Project withSkies() {
    Project project;
    for (const char* name : {"Sunset", "Day", "Morning", "Authored"}) project.skies[name] = SkyMaterial{name};
    return project;
}

/// A run scene with the authored sky "Authored" and three light objects in a state no weather
/// gives (day and morning on), so that an untouched scene shows.
struct WeatherScene {
    TestEngine t{"", withSkies()};
    // In the order sunset, day, morning, which the changer setup relies on by index.
    std::vector<GameObject*> lights;

    WeatherScene() {
        t.engine->activeScene()->setSky(t.engine->project().sky("Authored"));
        for (const char* name : {"SunsetLight", "DayLight", "MorningLight"}) {
            GameObject& light = t.engine->createObject(name);
            // Converting one side to a string makes this compare the text and not two pointers.
            light.setActive(name != std::string("SunsetLight"));
            lights.push_back(&light);
        }
    }

    void addChanger() {
        auto changer = std::make_unique<weatherchanger>();
        changer->sunset = t.engine->project().sky("Sunset");
        changer->daytime = t.engine->project().sky("Day");
        changer->eMorning = t.engine->project().sky("Morning");
        Component& c = t.engine->createObject("Weather").addComponent(std::move(changer));
        // The lights are set by scene path through the field table once the component is attached,
        // whereas the skies are assigned directly before that.
        editField(c, "sunsetLight", lights[0]->path());
        editField(c, "dayLight", lights[1]->path());
        editField(c, "emorningLight", lights[2]->path());
    }

    std::string sky() const { return t.engine->activeScene()->sky()->name; }
    // Lists the lit objects in creation order, separated by a space, as in "DayLight MorningLight"
    // for the authored state.
    std::string active() const {
        std::string names;
        for (GameObject* light : lights)
            if (light->activeSelf()) names += (names.empty() ? "" : " ") + light->name();
        return names;
    }
};

struct WeatherCase {
    // With no value nothing is saved, which is expected to give the sunset, as a value near 0
    // does.
    std::optional<float> saved;
    const char* sky;
    const char* active;
};

class WeatherChoice : public ::testing::TestWithParam<WeatherCase> {};

TEST_P(WeatherChoice, SetsTheSkyAndLeavesOneLightOnOrLeavesTheSceneAsAuthored) {
    WeatherScene scene;
    if (GetParam().saved) scene.t.engine->store().saveFloat("WeatherSelect", *GetParam().saved);
    scene.addChanger();
    scene.t.frames(2);
    EXPECT_EQ(scene.sky(), GetParam().sky);
    EXPECT_EQ(scene.active(), GetParam().active);
}

// The edges count as outside: -49.9 gives the sunset but -50 changes nothing, and 80 and 150 both
// miss the day that 100 selects. The values 60 and -100 fall in the gaps between windows.
INSTANTIATE_TEST_SUITE_P(Windows, WeatherChoice, ::testing::Values(
    WeatherCase{std::nullopt, "Sunset", "SunsetLight"},
    WeatherCase{-49.9f, "Sunset", "SunsetLight"},
    WeatherCase{100, "Day", "DayLight"},
    WeatherCase{-200, "Morning", "MorningLight"},
    WeatherCase{-50, "Authored", "DayLight MorningLight"},
    WeatherCase{50, "Authored", "DayLight MorningLight"},
    WeatherCase{80, "Authored", "DayLight MorningLight"},
    WeatherCase{150, "Authored", "DayLight MorningLight"},
    WeatherCase{-150, "Authored", "DayLight MorningLight"},
    WeatherCase{-250, "Authored", "DayLight MorningLight"},
    WeatherCase{-100, "Authored", "DayLight MorningLight"},
    WeatherCase{60, "Authored", "DayLight MorningLight"}));

struct RotorCase {
    double frameTime;
    float timeScale;
};

class Rotor : public ::testing::TestWithParam<RotorCase> {};

TEST_P(Rotor, TurnsAboutItsOwnUpAxisByTheSameAngleEveryFrame) {
    TestEngine t;
    GameObject& rotor = t.engine->createObject("Rotor");
    rotor.transform().setLocalEulerAngles({30, 0, 0});  // tilted, so its own up axis is not the world's
    rotor.addComponent(std::make_unique<fusha>());
    t.engine->time().setTimeScale(GetParam().timeScale);
    t.frames(60, GetParam().frameTime);

    // Sixty frames at 0.02 degrees each make 1.2 degrees, whether they last 0.3 s or 6 s in total.
    // Multiplying on the right applies the turn about the rotor's own axis, after the tilt.
    Quat expected = Quat::euler({30, 0, 0}) * Quat::angleAxis(1.2f, {0, 1, 0});
    Vec3 forward = rotor.transform().forward(), wanted = expected * Vec3{0, 0, 1};
    EXPECT_NEAR((forward - wanted).magnitude(), 0, 1e-5);
    // A turn about its own up axis leaves that axis where it was, while a turn about the world's
    // would swing it sideways and fail here.
    EXPECT_NEAR((rotor.transform().up() - expected * Vec3{0, 1, 0}).magnitude(), 0, 1e-5);
}

// The last case stops scaled time, yet the full turn is still expected.
INSTANTIATE_TEST_SUITE_P(FrameTimes, Rotor, ::testing::Values(
    RotorCase{0.005, 1}, RotorCase{0.02, 1}, RotorCase{0.1, 1}, RotorCase{0.02, 0}));

}  // namespace
}  // namespace freerun::test
