/*
 * Checks which copy of a car template two spawners create for a given set of saved values, and
 * where they put it. Each case gets a temporary content folder and an engine reading it, with the
 * values saved before the spawner is added. After a few frames the scene's root objects are
 * searched for copies, and their number, position and rotation are compared with the case. The two
 * spawners treat a missing flag in opposite ways, so each has its own list of cases.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "script/run/Trush/CarSpawn.h"
#include "script/run/Trush/NA1spawn.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

struct Pose {
    Vec3 position;
    // Euler angles in degrees, turned into a quaternion for the comparison.
    Vec3 rotation;
};

struct SpawnCase {
    const char* what;
    // The car and course choices are saved as floats and the branch flags as ints, through
    // separate store calls, hence two maps.
    std::map<std::string, float> floats;
    std::map<std::string, int> ints;
    std::optional<Pose> copy;  // none: nothing is created
};

/// A content folder of its own holding the car template "NA1", and an engine reading it.
class Spawners : public ::testing::TestWithParam<SpawnCase> {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        root = fs::temp_directory_path() / ("freerun-spawners-" + std::to_string(::getpid()));
        fs::create_directories(root / "templates");
        // The temporary stream closes at the end of this statement, so the template is fully
        // written before the engine is created.
        std::ofstream(root / "templates/NA1.json") << R"({"name": "NA1"})";
        t = std::make_unique<TestEngine>(root.string());
        for (auto& [key, value] : GetParam().floats) t->engine->store().saveFloat(key, value);
        for (auto& [key, value] : GetParam().ints) t->engine->store().saveInt(key, value);
    }
    void TearDown() override {
        // The engine goes first, so it is no longer there when its content folder is deleted.
        t.reset();
        fs::remove_all(root);
    }

    template <class Spawner>
    void place() {
        auto spawner = std::make_unique<Spawner>();
        spawner->NA1 = {"NA1"};
        t->engine->createObject("Spawner").addComponent(std::move(spawner));
        // Running past the first frame also lets a spawner that keeps creating copies show itself,
        // as the count below must be exactly one.
        t->frames(3);
    }

    void expectCopy() const {
        std::vector<GameObject*> copies;
        // The spawner's own object is named "Spawner", so it is not counted as a copy.
        for (auto& r : t->engine->activeScene()->roots())
            if (r->name() == "NA1") copies.push_back(r.get());
        const auto& wanted = GetParam().copy;
        // A failed assertion returns from this function, which keeps the access to the first copy
        // below from running on an empty list.
        ASSERT_EQ(copies.size(), wanted ? 1u : 0u);
        if (!wanted) return;
        const Transform& made = copies[0]->transform();
        EXPECT_NEAR((made.position() - wanted->position).magnitude(), 0, 1e-3);
        // Forward and up together fix the whole rotation; forward alone would miss a roll about
        // the car's long axis.
        Quat q = Quat::euler(wanted->rotation);
        EXPECT_NEAR((made.forward() - q * Vec3{0, 0, 1}).magnitude(), 0, 1e-5);
        EXPECT_NEAR((made.up() - q * Vec3{0, 1, 0}).magnitude(), 0, 1e-5);
    }

    fs::path root;
    std::unique_ptr<TestEngine> t;
};

// Each spawner has its own fixture class because cases are instantiated per class, and the same
// values lead to different results.
class NA1Spawner : public Spawners {};
class OldestSpawner : public Spawners {};

TEST_P(NA1Spawner, MakesOneCopyAtTheChosenStartOrNone) {
    place<NA1spawn>();
    expectCopy();
}

TEST_P(OldestSpawner, MakesOneCopyBesideTheOriginOrNone) {
    place<CarSpawn>();
    expectCopy();
}

// Test names may not contain spaces or signs, so each such character becomes an underscore:
// "course 10" gives course_10 and "course -10" gives course__10, which stay distinct. The cast is
// needed because isalnum is undefined for negative char values.
std::string nameOf(const ::testing::TestParamInfo<SpawnCase>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// -150 lies inside the car window, whose edges -200 and -100 are tested as outside. No course is
// saved here, which some cases rely on.
const std::map<std::string, float> na1On{{"CarSelect", -150}};
std::map<std::string, float> na1At(float course) { return {{"CarSelect", -150}, {"CourseSelect", course}}; }

// Each course window is tried with its flag on and off, in several cases just inside an edge, such
// as -551 beside -550. A missing course and flag lead to the same start as course 0 with flag 0.
// In the last case the flags set belong to other courses and the course's own is missing, so the
// start for flag 0 is expected.
INSTANTIATE_TEST_SUITE_P(Starts, NA1Spawner, ::testing::Values(
    SpawnCase{"empty store", {}, {}, std::nullopt},
    SpawnCase{"cc flag 1", na1At(0), {{"Cc1", 1}}, Pose{{361, 71.1f, -3.7f}, {0, 90, 0}}},
    SpawnCase{"cc flag 0", na1At(0), {{"Cc1", 0}}, Pose{{719.7f, 60.25f, 27.6f}, {0, -90, 0}}},
    SpawnCase{"cc missing course and flag", na1On, {}, Pose{{719.7f, 60.25f, 27.6f}, {0, -90, 0}}},
    SpawnCase{"nc flag 1", na1At(-300), {{"Nc1i", 1}}, Pose{{2333, 156.8f, -1610.3f}, {0, -90, 0}}},
    SpawnCase{"nc flag 0", na1At(-399), {{"Nc1i", 0}}, Pose{{794, 155.9f, -1610.82f}, {0, 96, 0}}},
    SpawnCase{"east flags on", na1At(-600),
              {{"Cc1", 1}, {"Nc1i", 1}, {"Sc1i", 1}, {"Cc2_1i", 1}, {"Ur1i", 1}, {"Br1i", 1}}, Pose{{-4229.7f, 199.9f, 861}, {0, 90, 0}}},
    SpawnCase{"east flags off", na1At(-551), {{"Cc1", 0}, {"Br1i", 0}}, Pose{{-4229.7f, 199.9f, 861}, {0, 90, 0}}},
    SpawnCase{"cc2 flag 1", na1At(900), {{"Cc2_1i", 1}, {"Cc2_2i", 0}}, Pose{{-265, 113.9f, 8087}, {4, 40, 0}}},
    SpawnCase{"cc2 flag 0", na1At(900), {{"Cc2_1i", 0}, {"Cc2_2i", 1}}, Pose{{-231, 224.5f, 6650}, {0, 60, 0}}},
    SpawnCase{"sc flag 1", na1At(-900), {{"Sc1i", 1}}, Pose{{4206, 170, 2273}, {0, 40, 0}}},
    SpawnCase{"sc flag 0", na1At(-851), {{"Sc1i", 0}}, Pose{{5133, 170.1f, 3438}, {0, -140, 0}}},
    SpawnCase{"ur flag 1", na1At(600), {{"Ur1i", 1}}, Pose{{-874, 116.3f, 6495}, {-3.2f, 146, 0}}},
    SpawnCase{"ur flag 0", na1At(501), {{"Ur1i", 0}}, Pose{{-731, 129.2f, 6215.2f}, {0, -35, 0}}},
    SpawnCase{"br flag 1", na1At(325), {{"Br1i", 1}}, Pose{{-1229, 68.2f, 8685}, {0, -90, 0}}},
    SpawnCase{"br flag 0", na1At(399), {{"Br1i", 0}}, Pose{{-6081, 161.45f, 2023}, {0, -91, 0}}},
    SpawnCase{"a flag of 2", na1At(0), {{"Cc1", 2}}, std::nullopt},
    SpawnCase{"flags of other courses", na1At(600), {{"Cc1", 1}, {"Br1i", 1}},
              Pose{{-731, 129.2f, 6215.2f}, {0, -35, 0}}}), nameOf);

// Window edges count as outside: 399 creates a copy and 400 does not. Courses 10 and -10 save no
// flag, but a missing flag still picks a start within that window, so the course value alone must
// prevent the copy.
INSTANTIATE_TEST_SUITE_P(WindowBounds, NA1Spawner, ::testing::Values(
    SpawnCase{"car -100", {{"CarSelect", -100}}, {{"Cc1", 1}}, std::nullopt},
    SpawnCase{"car -200", {{"CarSelect", -200}}, {{"Cc1", 1}}, std::nullopt},
    SpawnCase{"course 10", na1At(10), {}, std::nullopt},
    SpawnCase{"course -10", na1At(-10), {}, std::nullopt},
    SpawnCase{"course -200", na1At(-200), {}, std::nullopt},
    SpawnCase{"course -400", na1At(-400), {}, std::nullopt},
    SpawnCase{"course -550", na1At(-550), {}, std::nullopt},
    SpawnCase{"course -650", na1At(-650), {}, std::nullopt},
    SpawnCase{"course 850", na1At(850), {}, std::nullopt},
    SpawnCase{"course 950", na1At(950), {}, std::nullopt},
    SpawnCase{"course -850", na1At(-850), {}, std::nullopt},
    SpawnCase{"course -950", na1At(-950), {}, std::nullopt},
    SpawnCase{"course 500", na1At(500), {}, std::nullopt},
    SpawnCase{"course 700", na1At(700), {}, std::nullopt},
    SpawnCase{"course 250", na1At(250), {}, std::nullopt},
    SpawnCase{"course 400", na1At(400), {}, std::nullopt},
    SpawnCase{"course between windows", na1At(100), {}, std::nullopt}), nameOf);

// Here a missing flag acts as 1, unlike in the spawner above, and the course plays no part. That
// is why car -200 can leave the flag out and still test only the car value.
INSTANTIATE_TEST_SUITE_P(Cases, OldestSpawner, ::testing::Values(
    SpawnCase{"empty store", {}, {}, std::nullopt},
    SpawnCase{"missing flag counts as on", na1On, {}, Pose{{-1, 0, 0}, {0, 0, 0}}},
    SpawnCase{"flag 1 whatever the course", na1At(600), {{"Cc1", 1}}, Pose{{-1, 0, 0}, {0, 0, 0}}},
    SpawnCase{"flag 0", na1On, {{"Cc1", 0}}, std::nullopt},
    SpawnCase{"flag 2", na1On, {{"Cc1", 2}}, std::nullopt},
    SpawnCase{"car -100", {{"CarSelect", -100}}, {{"Cc1", 1}}, std::nullopt},
    SpawnCase{"car -200", {{"CarSelect", -200}}, {}, std::nullopt}), nameOf);

}  // namespace
}  // namespace freerun::test
