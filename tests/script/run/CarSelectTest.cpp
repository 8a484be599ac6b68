/*
 * Shows which of four car models CarSelect leaves active, first from a saved number and then from
 * held keys. CarModels builds the cars and adds the selector as a separate step, because the tests
 * write the saved value to the store before the selector exists. After each run the active cars
 * are read back as one string and compared with the expected names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "script/run/CarSelect.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// The four car models as roots of the run scene, authored in a state no selection produces
/// (NA1 and T964 on), so that an untouched scene shows.
struct CarModels {
    TestEngine t;
    std::vector<GameObject*> cars;

    CarModels() {
        // addSelector picks the cars by index, so this order must match its assignments.
        for (const char* name : {"NA1", "T964", "FC", "GC8"}) {
            GameObject& car = t.engine->createObject(name);
            // The std::string makes this compare text; two plain char pointers would compare
            // addresses.
            car.setActive(name == std::string("NA1") || name == std::string("T964"));
            cars.push_back(&car);
        }
    }

    void addSelector() {
        auto selector = std::make_unique<CarSelect>();
        selector->NA1 = cars[0];
        selector->T964 = cars[1];
        selector->FC = cars[2];
        selector->GC8 = cars[3];
        t.engine->createObject("CarSelect").addComponent(std::move(selector));
    }

    // Joins the names in creation order with single spaces, so two active cars read "NA1 T964" and
    // none gives an empty string.
    std::string active() const {
        std::string names;
        for (GameObject* car : cars)
            if (car->activeSelf()) names += (names.empty() ? "" : " ") + car->name();
        return names;
    }
};

struct SavedChoice {
    std::optional<float> saved;
    const char* active;
};

class CarSelectSaved : public ::testing::TestWithParam<SavedChoice> {};

TEST_P(CarSelectSaved, ActivatesTheCarWhoseBandHoldsTheSavedOffset) {
    CarModels scene;
    if (GetParam().saved) scene.t.engine->store().saveFloat("CarSelect", *GetParam().saved);
    scene.addSelector();
    scene.t.frames(1);
    EXPECT_EQ(scene.active(), GetParam().active);
}

// With nothing saved FC comes on. The last three values lie in no band and leave both authored
// cars on.
INSTANTIATE_TEST_SUITE_P(Bands, CarSelectSaved, ::testing::Values(
    SavedChoice{std::nullopt, "FC"},
    SavedChoice{100, "NA1"},
    SavedChoice{-100, "T964"},
    SavedChoice{-200, "GC8"},
    SavedChoice{210, "GC8"},
    SavedChoice{60, "NA1 T964"},
    SavedChoice{50, "NA1 T964"},
    SavedChoice{-70, "NA1 T964"}));

struct HeldKeys {
    std::vector<const char*> keys;
    const char* active;
};

class CarSelectKeys : public ::testing::TestWithParam<HeldKeys> {};

TEST_P(CarSelectKeys, LeaveTheLastHeldKeysCarActiveAfterEveryStep) {
    CarModels scene;
    scene.t.engine->store().saveFloat("CarSelect", 60);  // keeps the authored NA1 and T964
    scene.addSelector();
    // The keys go down together before the first frame and are never released, so each step sees
    // them all.
    for (const char* key : GetParam().keys) scene.t.engine->keyboard().setKey(key, true);
    for (int step = 0; step < 3; ++step) {
        scene.t.frames(1);
        EXPECT_EQ(scene.active(), GetParam().active) << "after step " << step + 1;
    }
}

// With several keys held, the later one in the order Q, W, E, R wins, so W with R gives T964.
INSTANTIATE_TEST_SUITE_P(Keys, CarSelectKeys, ::testing::Values(
    HeldKeys{{"Q"}, "GC8"},
    HeldKeys{{"W"}, "FC"},
    HeldKeys{{"E"}, "NA1"},
    HeldKeys{{"R"}, "T964"},
    HeldKeys{{"W", "R"}, "T964"},
    HeldKeys{{"Q", "W", "E"}, "NA1"}));

}  // namespace
}  // namespace freerun::test
