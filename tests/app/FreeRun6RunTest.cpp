/*
 * Runs the headless game with saved settings and input scripts and reads the dump to see which car
 * is active, where it starts, how it drives and which sky and light are on. Most checks are tables
 * whose rows each start a run of their own. Nearly all use the FreeRun6 scene; one starts the
 * FreeRun scene to check the car it spawns. The last table breaks a copy of the scene in one place
 * at a time and expects the load to fail with a message that names the spot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "tests/support/HeadlessBinary.h"

namespace freerun::test {
namespace {

// Their order here is the order in which activeCars lists them.
const char* const cars[] = {"/NA1", "/T964", "/FC", "/GC8"};

// Joins the paths of all active cars with spaces, so one comparison catches both no car and one
// too many: with two left on it gives "/FC /GC8". A car missing from the scene throws.
std::string activeCars(const std::map<std::string, nlohmann::json>& objects) {
    std::string active;
    for (const char* car : cars)
        if (objects.at(car)["active"].get<bool>()) active += std::string(active.empty() ? "" : " ") + car;
    return active;
}

struct Choice {
    const char* args;
    const char* input;  // null: no input script
    const char* active;
};

class CarChoices : public Headless, public ::testing::WithParamInterface<Choice> {};

// Three frames are enough for a key pressed at time 0 to change the car before the dump.
TEST_P(CarChoices, LeaveExactlyTheChosenCarActive) {
    std::string args = save() + "--scene FreeRun6 --frames 3 --dump " + path("d.json") + " " + GetParam().args;
    if (GetParam().input) {
        write("input.json", GetParam().input);
        args += " --input " + path("input.json");
    }
    RunResult r = freerun(args);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(activeCars(objects("d.json")), GetParam().active);
}

// With nothing saved the FC is active. A key wins over the saved choice: CarSelect=100 alone gives
// the NA1, but with Q pressed the GC8.
INSTANTIATE_TEST_SUITE_P(Table, CarChoices, ::testing::Values(
    Choice{"", nullptr, "/FC"},
    Choice{"--pref CarSelect=100", nullptr, "/NA1"},
    Choice{"--pref CarSelect=-100", nullptr, "/T964"},
    Choice{"--pref CarSelect=-200", nullptr, "/GC8"},
    Choice{"--pref CarSelect=60", nullptr, "/FC"},  // between the bands: the scene's own choice
    Choice{"--pref CarSelect=100", R"([{"at": 0, "key": "Q", "down": true}])", "/GC8"},
    Choice{"", R"([{"at": 0, "key": "E", "down": true}])", "/NA1"},
    Choice{"", R"([{"at": 0, "key": "R", "down": true}, {"at": 0, "key": "W", "down": true}])", "/T964"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

struct Drive {
    const char* what;
    const char* input;
    double seconds;
    // Picks the final checks: a move to the right, or holding the line.
    bool turnsRight;
};

class Drives : public Headless, public ::testing::WithParamInterface<Drive> {};

// With nothing saved the car starts on the central circuit's westbound carriageway at
// (232.4, 66.395, 28), heading −x; its right is +z.
TEST_P(Drives, MoveTheActiveCarAlongTheRoadOnItsWheelsUpright) {
    write("input.json", GetParam().input);
    RunResult r = freerun(save() + "--scene FreeRun6 --pref CarSelect=100 --seconds " +
                          std::to_string(GetParam().seconds) + " --input " + path("input.json") + " --dump " +
                          path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto objects = this->objects("d.json");
    const auto& car = objects.at("/NA1");
    double x = car["position"][0], y = car["position"][1], z = car["position"][2];
    double pitch = car["rotation"][0], yaw = car["rotation"][1], roll = car["rotation"][2];
    // Angles are dumped from 0 to 360, so a slight lean the other way reads close to 360. This
    // folds it back: 359 becomes 1.
    auto tilt = [](double a) { return std::min(a, 360 - a); };
    EXPECT_LT(tilt(pitch), 3) << GetParam().what;
    EXPECT_LT(tilt(roll), 2) << GetParam().what;
    for (const char* wheel : {"/NA1/WheelFL", "/NA1/WheelFR", "/NA1/WheelRL", "/NA1/WheelRR"})
        EXPECT_TRUE(objects.at(wheel)["components"][0]["fields"]["isGrounded"].get<bool>()) << wheel;
    // The car heads towards falling x, so the distance covered is the start's x minus the present
    // one.
    EXPECT_GT(232.4 - x, 60) << GetParam().what;
    // The deck climbs 0.01261 for each metre driven: 100 m on, at x = 132.4, the car should be at
    // about 67.656. Falling through or taking off would miss the 0.3 margin.
    EXPECT_NEAR(y, 66.395 + 0.01261 * (232.4 - x), 0.3) << "on the deck";
    if (GetParam().turnsRight) {
        EXPECT_GT(z, 28.5) << "a right turn heads towards +z";
        // The car sets off at a yaw of 270, and turning right raises it. The turn must stay short
        // of 360, where the reading would start again from 0.
        EXPECT_GT(yaw - 270, 3);
    } else {
        // Without steering the car must neither drift across its lane nor swing its nose.
        EXPECT_NEAR(z, 28, 0.5);
        EXPECT_NEAR(yaw, 270, 0.5);
    }
}

// The first two rows reach the accelerator by different ways, a key and a direct call of the
// button's method, and must meet the same limits. The third steers for half a second and ends half
// a second after letting go.
INSTANTIATE_TEST_SUITE_P(Table, Drives, ::testing::Values(
    Drive{"Z held", R"([{"at": 0.5, "key": "Z", "down": true}])", 15, false},
    Drive{"accelerate button", R"([{"at": 0.5, "call": "touchDRIVE2.AccelButtonDown"}])", 15, false},
    Drive{"accelerate, then right", R"([{"at": 0.5, "call": "touchDRIVE2.AccelButtonDown"},
        {"at": 9, "call": "touchDRIVE2.RightButtonDown"}, {"at": 9.5, "call": "touchDRIVE2.RightButtonUp"}])", 10, true}
), [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Headless, TheSavedCourseAndBranchPutTheCarAtTheirStart) {
    // No car is saved, so the FC is the one to look for. A single frame leaves it no time to move
    // away from its start, which allows the tight margin of 0.001.
    RunResult r = freerun(save() + "--scene FreeRun6 --pref CourseSelect=1300 --pref NCtoggle=0 --frames 1 --dump " +
                          path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto objects = this->objects("d.json");
    const auto& car = objects.at("/FC");
    EXPECT_NEAR(car["position"][0].get<double>(), 1049.77, 1e-3);
    EXPECT_NEAR(car["position"][1].get<double>(), 155.592, 1e-3);
    EXPECT_NEAR(car["position"][2].get<double>(), -1622.59, 1e-3);
    EXPECT_NEAR(car["rotation"][1].get<double>(), 93, 1e-3) << "a yaw of -267 reads 93";
}

TEST_F(Headless, TheKeyboardRunSpawnsTheNA1AtTheSavedStart) {
    RunResult r = freerun(save() + "--scene FreeRun --pref CarSelect=-150 --pref CourseSelect=0 --pref Cc1=1:int "
                          "--frames 1 --dump " + path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto objects = this->objects("d.json");
    ASSERT_TRUE(objects.count("/NA1")) << "one copy of the NA1 template";
    const auto& car = objects.at("/NA1");
    EXPECT_NEAR(car["position"][0].get<double>(), 361, 1e-3);
    EXPECT_NEAR(car["position"][1].get<double>(), 71.1, 1e-3);
    EXPECT_NEAR(car["position"][2].get<double>(), -3.7, 1e-3);
    EXPECT_NEAR(car["rotation"][1].get<double>(), 90, 1e-3);
    // Relies on the order of the components in the dump. This scene's car is driven by DRIVE2pc,
    // where the FreeRun6 cars carry touchDRIVE2.
    EXPECT_EQ(car["components"][3]["type"], "DRIVE2pc");
}

struct Sky {
    const char* args;
    const char* sky;
    const char* light;
};

class Skies : public Headless, public ::testing::WithParamInterface<Sky> {};

TEST_P(Skies, TheSavedWeatherSetsTheSkyAndLeavesOneLightOn) {
    RunResult r = freerun(save() + "--scene FreeRun6 --frames 1 --dump " + path("d.json") + " " + GetParam().args);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The sky stands at the top level of the dump, beside the objects, so the file is parsed once
    // more for it.
    EXPECT_EQ(nlohmann::json::parse(read("d.json"))["sky"], GetParam().sky);
    auto objects = this->objects("d.json");
    // Collects every light that is on. Two lights give a longer string and none an empty one, so
    // the comparison also proves that just one is lit.
    std::string on;
    for (const char* light : {"/SunsetLight", "/DayLight", "/EarlyMorningLight"})
        if (objects.at(light)["active"].get<bool>()) on += light;
    EXPECT_EQ(on, GetParam().light);
}

INSTANTIATE_TEST_SUITE_P(Table, Skies, ::testing::Values(
    Sky{"", "Sunset", "/SunsetLight"},
    Sky{"--pref WeatherSelect=100", "Daytime", "/DayLight"},
    Sky{"--pref WeatherSelect=-200", "EarlyMorning", "/EarlyMorningLight"},
    Sky{"--pref WeatherSelect=150", "Sunset", "/SunsetLight"}  // a bound: the scene as authored
), [](const auto& info) { return "case" + std::to_string(info.index); });

struct Breakage {
    const char* what;
    // Edits the parsed scene in place, before it is written back to the copy.
    std::function<void(nlohmann::json& scene)> apply;
    const char* message;
};

// Returns a reference into the scene so that a change made through it reaches the document.
// Throwing on an unknown name keeps a row from passing with nothing broken.
nlohmann::json& object(nlohmann::json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
        if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
}

nlohmann::json& component(nlohmann::json& o, const std::string& type) {
    for (auto& c : o["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no component " + type);
}

class BrokenCars : public Headless, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenCars, FailTheLoadNamingTheObjectAndField) {
    // The scene is changed in a full copy inside the test's own directory, so the shipped content
    // stays as it is for other tests.
    std::filesystem::copy(FREERUN_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    nlohmann::json scene = nlohmann::json::parse(read("content/scenes/FreeRun6.json"));
    GetParam().apply(scene);
    write("content/scenes/FreeRun6.json", scene.dump(1));
    RunResult r = freerun(save() + "--content " + path("content") + " --scene FreeRun6 --frames 2");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
}

// A field that is erased and one that is set to null must give the same message: both count as not
// set.
INSTANTIATE_TEST_SUITE_P(Table, BrokenCars, ::testing::Values(
    Breakage{"wheel", [](auto& s) { component(object(s, "NA1"), "touchDRIVE2")["fields"].erase("rw"); },
             "/NA1, component touchDRIVE2, field \"rw\": is required and not set"},
    Breakage{"toggle", [](auto& s) { component(object(s, "GC8"), "touchDRIVE2")["fields"]["StrMid"] = nullptr; },
             "/GC8, component touchDRIVE2, field \"StrMid\": is required and not set"},
    Breakage{"engine player", [](auto& s) { component(object(s, "FC"), "touchDRIVE2")["fields"].erase("NA1engine"); },
             "/FC, component touchDRIVE2, field \"NA1engine\": is required and not set"},
    Breakage{"car", [](auto& s) { component(object(s, "CarSelect"), "CarSelect")["fields"].erase("T964"); },
             "/CarSelect, component CarSelect, field \"T964\": is required and not set"},
    Breakage{"body", [](auto& s) {
                 // A reference, so that the erase reaches the scene. The body is the first
                 // component of this car, and touchDRIVE2 cannot work without it.
                 auto& list = object(s, "T964")["components"];
                 list.erase(list.begin());
             },
             "/T964, component touchDRIVE2: needs a Rigidbody component on the same object"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace freerun::test
