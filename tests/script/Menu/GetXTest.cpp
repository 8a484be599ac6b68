/*
 * Checks when GetX's Enter moves the game on to the FreeRunAI scene. The cases put the Course,
 * Weather and Car lists at chosen heights, call Enter, run one frame and read the active scene's
 * name, which stays "Test" if the check failed. A temporary project folder holds the target
 * scene's file for the parameterized cases.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/ui/RectTransform.h"
#include "script/Menu/GetX.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

struct ListRest {
    const char* what;
    float course, weather, car;
    bool enters;
};

std::ostream& operator<<(std::ostream& out, const ListRest& c) { return out << c.what; }

class EnterCheck : public ::testing::TestWithParam<ListRest> {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes whole.
        root = fs::temp_directory_path() / ("freerun-getx-" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        std::ofstream(root / "scenes/FreeRunAI.json") << R"({"objects": [{"name": "Marker"}]})";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

Ref<GameObject> listAt(TestEngine& t, const char* name, float y) {
    GameObject& o = t.object(name);
    TestEngine::add<RectTransform>(o).setAnchoredPosition({0, y});
    return &o;
}

TEST_P(EnterCheck, GoesOnToTheAISceneOnlyWithEveryListStrictlyWithinOneOfTheMiddle) {
    Project project;
    project.scenes = {"Select", "FreeRunAI"};
    TestEngine t(root.string(), project);
    auto& check = TestEngine::add<GetX>(t.object("Enter"));
    check.Course = listAt(t, "Course", GetParam().course);
    check.Weather = listAt(t, "Weather", GetParam().weather);
    check.Car = listAt(t, "Car", GetParam().car);
    check.Enter();
    // The scene is read only after a frame has run, not straight after Enter.
    t.frames(1);
    EXPECT_EQ(t.engine->activeScene()->name(), GetParam().enters ? "FreeRunAI" : "Test");
}

// The bounds are exclusive: 0.999 passes on either side of the middle, 1 and -1 do not, and one
// list out is enough to fail.
INSTANTIATE_TEST_SUITE_P(Bounds, EnterCheck, ::testing::Values(
    ListRest{"all at the middle", 0, 0, 0, true},
    ListRest{"all just inside", 0.999f, -0.999f, 0.999f, true},
    ListRest{"course exactly at 1", 1, 0, 0, false},
    ListRest{"weather exactly at -1", 0, -1, 0, false},
    ListRest{"car exactly at 1", 0, 0, 1, false},
    ListRest{"car a whole item away", 0, 0, 100, false}));

TEST(EnterCheckObjects, AListObjectWithoutAUIRectFailsTheCheck) {
    Project project;
    project.scenes = {"Select", "FreeRunAI"};
    TestEngine t("", project);
    auto& check = TestEngine::add<GetX>(t.object("Enter"));
    check.Course = listAt(t, "Course", 0);
    check.Weather = listAt(t, "Weather", 0);
    // The other two lists sit at the middle, so this object alone decides the outcome.
    check.Car = &t.object("NotAList");
    check.Enter();
    t.frames(1);
    EXPECT_EQ(t.engine->activeScene()->name(), "Test");
}

}  // namespace
}  // namespace freerun::test
