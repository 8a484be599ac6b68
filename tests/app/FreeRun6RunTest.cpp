#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "tests/support/HeadlessBinary.h"

namespace freerun::test {
namespace {

const char* const cars[] = {"/NA1", "/T964", "/FC", "/GC8"};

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
    bool turnsRight;
};

class Drives : public Headless, public ::testing::WithParamInterface<Drive> {};

TEST_P(Drives, MoveTheActiveCarForwardOnItsWheelsUpright) {
    write("input.json", GetParam().input);
    RunResult r = freerun(save() + "--scene FreeRun6 --pref CarSelect=100 --seconds 15 --input " +
                          path("input.json") + " --dump " + path("d.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto objects = this->objects("d.json");
    const auto& car = objects.at("/NA1");
    double x = car["position"][0], y = car["position"][1], z = car["position"][2];
    double pitch = car["rotation"][0], yaw = car["rotation"][1], roll = car["rotation"][2];
    auto tilt = [](double a) { return std::min(a, 360 - a); };
    EXPECT_LT(tilt(pitch), 2) << GetParam().what;
    EXPECT_LT(tilt(roll), 2) << GetParam().what;
    EXPECT_NEAR(y, 0.05, 0.1) << "on its wheels";
    for (const char* wheel : {"/NA1/WheelFL", "/NA1/WheelFR", "/NA1/WheelRL", "/NA1/WheelRR"})
        EXPECT_TRUE(objects.at(wheel)["components"][0]["fields"]["isGrounded"].get<bool>()) << wheel;
    double distance = std::hypot(x, z);
    EXPECT_GT(distance, 100) << GetParam().what;
    if (GetParam().turnsRight) {
        EXPECT_GT(x, 20) << "a right turn heads towards +x";
        EXPECT_GT(tilt(yaw), 20);
    } else {
        EXPECT_NEAR(x, 0, 0.5);
        EXPECT_LT(tilt(yaw), 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Drives, ::testing::Values(
    Drive{"Z held", R"([{"at": 0.5, "key": "Z", "down": true}])", false},
    Drive{"accelerate button", R"([{"at": 0.5, "call": "touchDRIVE2.AccelButtonDown"}])", false},
    Drive{"accelerate, then right", R"([{"at": 0.5, "call": "touchDRIVE2.AccelButtonDown"},
        {"at": 6, "call": "touchDRIVE2.RightButtonDown"}, {"at": 9, "call": "touchDRIVE2.RightButtonUp"}])", true}
), [](const auto& info) { return "case" + std::to_string(info.index); });

struct Breakage {
    const char* what;
    std::function<void(nlohmann::json& scene)> apply;
    const char* message;
};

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
    std::filesystem::copy(FREERUN_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    nlohmann::json scene = nlohmann::json::parse(read("content/scenes/FreeRun6.json"));
    GetParam().apply(scene);
    write("content/scenes/FreeRun6.json", scene.dump(1));
    RunResult r = freerun(save() + "--content " + path("content") + " --scene FreeRun6 --frames 2");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
}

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
                 auto& list = object(s, "T964")["components"];
                 list.erase(list.begin());
             },
             "/T964, component touchDRIVE2: needs a Rigidbody component on the same object"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace freerun::test
