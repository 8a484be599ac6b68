/*
 * Exercises the scripts that bring traffic cars in and take them out again. Trigger volumes switch
 * on eight parked cars when a body enters, OC_Off switches a car off some time after it leaves the
 * camera's view, and STS_Spawn makes a copy of a template as the scene starts. The volume tests
 * read the Recorder journal for the order of events; the others look at the cart, the delayed
 * calls and the scene's root objects.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cart/Cart.h"
#include "platform/core/FieldEdit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "script/run/OtherCar/OC_Off.h"
#include "script/run/OtherCar/OC_Spawn.h"
#include "script/run/OtherCar/OC_Spawn2.h"
#include "script/run/OtherCar/STS_Spawn.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

struct SpawnCase {
    const char* what;
    bool anyCollider;  // OC_Spawn2 rather than OC_Spawn
    const char* tag;
    bool switchesOn;
};

class SpawnVolume : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnVolume, SwitchesItsEightCarsOnInFieldOrderWhenAContactBegins) {
    TestEngine t;
    // Made last to first, so that the hierarchy order is not the field order.
    for (int i = 8; i >= 1; --i) t.recorder("Car" + std::to_string(i), false);

    GameObject& volume = t.engine->createObject("Volume");
    auto& box = static_cast<BoxCollider&>(volume.addComponent(std::make_unique<BoxCollider>()));
    box.size = {4, 4, 4};
    box.isTrigger = true;
    Component& spawn = GetParam().anyCollider ? volume.addComponent(std::make_unique<OC_Spawn2>())
                                              : volume.addComponent(std::make_unique<OC_Spawn>());
    // The fields are set by name because spawn is held as a plain Component, so one loop serves
    // both script types.
    for (int i = 1; i <= 8; ++i) editField(spawn, "otherCar" + std::to_string(i), "/Car" + std::to_string(i));

    GameObject& visitor = t.engine->createObject("Visitor");
    visitor.setTag(GetParam().tag);
    auto& body = static_cast<Rigidbody&>(visitor.addComponent(std::make_unique<Rigidbody>()));
    // Without gravity the body keeps to the line through the volume's centre.
    body.useGravity = false;
    visitor.addComponent(std::make_unique<BoxCollider>());
    // Starts 5 m before the volume's centre and covers about 12 m in 1.2 s, so the body enters the
    // 4 m box and leaves it on the far side. Each call is therefore one complete entry and exit.
    auto passThrough = [&] {
        body.setPosition({0, 0, -5});
        body.setVelocity({0, 0, 10});
        t.frames(60, 0.02);
    };

    passThrough();
    // Stays empty for a case that must switch nothing on, so the same comparison covers both
    // outcomes.
    std::vector<std::string> expected;
    if (GetParam().switchesOn)
        for (int i = 1; i <= 8; ++i) expected.push_back("Car" + std::to_string(i) + ":enabled");
    std::vector<std::string> switched;
    for (const std::string& e : Recorder::journal())
        if (e.ends_with(":enabled")) switched.push_back(e);
    EXPECT_EQ(switched, expected) << GetParam().what;

    // Clearing the journal leaves only what the second pass causes. Cars switched on by the first
    // pass are still on, so entering again must record no change.
    Recorder::journal().clear();
    passThrough();
    for (const std::string& e : Recorder::journal())
        EXPECT_FALSE(e.ends_with(":enabled") || e.ends_with(":disabled")) << "a second entry: " << e;
}

// OC_Spawn answers only to a body with the tag OC_Spawn, whereas OC_Spawn2 takes the untagged body
// and the player alike.
INSTANTIATE_TEST_SUITE_P(Table, SpawnVolume, ::testing::Values(
    SpawnCase{"the player's car in OC_Spawn", false, "Player", false},
    SpawnCase{"an untagged body in OC_Spawn", false, "Untagged", false},
    SpawnCase{"a body tagged OC_Spawn in OC_Spawn", false, "OC_Spawn", true},
    SpawnCase{"an untagged traffic car in OC_Spawn2", true, "Untagged", true},
    SpawnCase{"the player's car in OC_Spawn2", true, "Player", true}));

/// A traffic car riding a cart at 2 m/s up a straight track along +z, with a box renderer, and a
/// camera at the origin that sees the whole track while it looks along +z.
struct TrafficCar {
    TestEngine t;
    GameObject& eye = t.engine->createObject("Eye");
    GameObject& trackObject = t.engine->createObject("Track");
    GameObject& car = t.engine->createObject("Car");
    Cart* cart = nullptr;

    explicit TrafficCar(float startPos) {
        eye.addComponent(std::make_unique<Camera>());
        auto& track = static_cast<CartTrack&>(trackObject.addComponent(std::make_unique<CartTrack>()));
        track.setWaypoints({{0, 0, 10}, {0, 0, 410}}, false);

        // Kept inactive while its parts are attached, so the car becomes active only with its
        // renderer, cart and OC_Off all in place.
        car.setActive(false);
        car.addComponent(std::make_unique<MeshRenderer>());
        car.addComponent(std::make_unique<BoxMesh>());
        auto made = std::make_unique<Cart>();
        made->track = &track;
        made->speed = 2;
        cart = &static_cast<Cart&>(car.addComponent(std::move(made)));
        Component& off = car.addComponent(std::make_unique<OC_Off>());
        car.setActive(true);
        editField(off, "Myself", "/Car");
        editField(off, "StartPos", startPos);
    }

    void look(float yaw) { eye.transform().setLocalEulerAngles({0, yaw, 0}); }
    double now() const { return t.engine->time().time(); }
    // Stops at the first frame that reaches the given time, so it may run past it by up to one
    // 0.02 s frame. It does nothing if that time has already gone by.
    void runUntil(double time) {
        while (now() < time) t.engine->frame(0.02);
    }
};

TEST(OC_Off, SwitchesTheCarOffTimerSecondsAfterItLeftTheViewEvenIfItCameBackAndRewindsItsCart) {
    TrafficCar w(20);
    w.runUntil(1);
    ASSERT_TRUE(w.car.activeSelf());
    const float rode = w.cart->position;
    EXPECT_GT(rode, 1);

    // Half a turn puts the whole track behind the camera.
    w.look(180);
    w.t.engine->frame(0.02);  // this frame's visibility pass finds the car out of view
    const double left = w.now();
    w.runUntil(left + 3);
    w.look(0);
    // Stopping 0.1 s short of the 5 s delay, and later 0.1 s past it, leaves about five frames of
    // room on each side for frame rounding.
    w.runUntil(left + 4.9);
    EXPECT_TRUE(w.car.activeSelf()) << "before the delay is over";
    EXPECT_GT(w.cart->position, rode);

    w.runUntil(left + 5.1);
    EXPECT_FALSE(w.car.activeSelf()) << "back in view at 3 s, off at 5 s all the same";
    // The cart returns to StartPos, not to 0. The track begins at z = 10, so 20 m along it is z =
    // 30, the place expected of the car itself below.
    EXPECT_FLOAT_EQ(w.cart->position, 20);
    EXPECT_NEAR((w.car.transform().position() - Vec3{0, 0, 30}).magnitude(), 0, 1e-3) << "placed at once";

    w.runUntil(left + 8);
    EXPECT_FLOAT_EQ(w.cart->position, 20) << "a car switched off stands still";
}

TEST(OC_Off, EveryExitFromViewSchedulesOneMoreSwitchOff) {
    TrafficCar w(0);
    w.runUntil(0.5);
    // Out, back and out again makes two exits. The three looks last about 1.5 s together, less
    // than the 5 s delay, so both calls are still waiting when they are counted.
    for (float yaw : {180.0f, 0.0f, 180.0f}) {
        w.look(yaw);
        w.runUntil(w.now() + 0.5);
    }
    EXPECT_EQ(w.t.engine->delayedCalls().pending(), 2u);
}

TEST(STS_Spawn, MakesOneCopyOfItsTemplateAtTheTopOfTheHierarchyWhenTheSceneStarts) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path root = fs::temp_directory_path() / ("freerun-sts-" + std::to_string(::getpid()));
    fs::create_directories(root / "templates");
    // The temporary stream closes at the end of this statement, so the template is fully written
    // before the engine starts.
    std::ofstream(root / "templates/Traffic.json") << R"({"name": "Traffic"})";
    {
        // The inner block destroys the engine before the folder it was given is removed.
        TestEngine t(root.string());
        auto spawner = std::make_unique<STS_Spawn>();
        spawner->otherCar1 = {"Traffic"};
        t.engine->createObject("Spawner").addComponent(std::move(spawner));
        // Running more than one frame shows that the copy is made once, not again on each frame.
        t.frames(3);

        std::vector<GameObject*> copies;
        // Searches the roots alone, so a copy placed under the spawner would not be counted.
        for (auto& r : t.engine->activeScene()->roots())
            if (r->name() == "Traffic") copies.push_back(r.get());
        ASSERT_EQ(copies.size(), 1u);
        const Transform& made = copies[0]->transform();
        EXPECT_NEAR((made.position() - Vec3{-2563, 122.14f, 3729}).magnitude(), 0, 1e-3);
        // Compares directions instead of angles: forward must be +z turned by 52 degrees of yaw,
        // and the up vector below rules out any tilt.
        EXPECT_NEAR((made.forward() - Quat::euler({0, 52, 0}) * Vec3{0, 0, 1}).magnitude(), 0, 1e-5);
        EXPECT_NEAR((made.up() - Vec3{0, 1, 0}).magnitude(), 0, 1e-5);
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace freerun::test
