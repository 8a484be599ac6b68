/*
 * Moves tagged bodies through trigger volumes and off solid contacts, and checks what cullTest and
 * HandmadeCulling do to their object. cullTest answers by changing the object's layer,
 * HandmadeCulling by switching the object on or off, and both react to the tag "Player" alone.
 * Volumes supplies the physics world, the volume and the visitor; the tests then step 0.02 s at a
 * time and look at the object during the contact and after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "script/Culling/HandmadeCulling.h"
#include "script/Culling/cullTest.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

// These two are positions in the layer list of cullingProject() and must change together with it.
constexpr int waterLayer = 2;
constexpr int noRenderLayer = 3;

Project cullingProject() {
    Project project;
    project.tags = {"Untagged", "Player", "OC_Spawn"};
    project.layers = {"Default", "Ignore Raycast", "Water", "NoRender"};
    return project;
}

/// A real physics world with a fixed 4 m box at the origin and a tagged body to move about it.
struct Volumes {
    TestEngine t{"", cullingProject()};

    GameObject& object(const std::string& name, Vec3 at) { return t.object(name, at); }
    BoxCollider& box(GameObject& o, Vec3 size, bool trigger) {
        auto& b = TestEngine::add<BoxCollider>(o);
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }
    // Starts on the Water layer, so that a move to NoRender can be told from no change. The 4 m
    // box reaches 2 m from the origin on each side.
    template <class C>
    GameObject& volume(bool trigger) {
        GameObject& v = object("Volume", {0, 0, 0});
        v.setLayer(waterLayer);
        box(v, {4, 4, 4}, trigger);
        v.addComponent(std::make_unique<C>());
        return v;
    }
    /// A floating 1 m box with tag `tag` at `at`.
    Rigidbody& visitor(const std::string& tag, Vec3 at) {
        GameObject& o = object("Visitor", at);
        o.setTag(tag);
        auto& body = static_cast<Rigidbody&>(o.addComponent(std::make_unique<Rigidbody>()));
        body.useGravity = false;
        box(o, {1, 1, 1}, false);
        return body;
    }
    void steps(int n) { t.frames(n, 0.02); }
};

struct TagCase {
    const char* tag;
    bool hides;
};

class CullDriveThrough : public ::testing::TestWithParam<TagCase> {};

TEST_P(CullDriveThrough, OnlyThePlayersCarMovesTheVolumeToNoRenderAndItStaysThere) {
    Volumes w;
    GameObject& volume = w.volume<cullTest>(true);
    // The visitor's front starts at z = -4.5 and has 2.5 m to go to the face at -2; its back
    // leaves the far face after 7.5 m.
    w.visitor(GetParam().tag, {0, 0, -5}).setVelocity({0, 0, 10});  // inside from about 0.25 s to 0.75 s
    const int expected = GetParam().hides ? noRenderLayer : waterLayer;
    // 0.5 s in, the visitor is at the centre. The 35 steps after it bring it to 1.2 s and z = 7,
    // well outside.
    w.steps(25);
    EXPECT_EQ(volume.layer(), expected) << "inside";
    w.steps(35);
    EXPECT_EQ(volume.layer(), expected) << "gone out";
}

INSTANTIATE_TEST_SUITE_P(Tags, CullDriveThrough, ::testing::Values(
    TagCase{"Player", true}, TagCase{"Untagged", false}, TagCase{"OC_Spawn", false}));

TEST(cullTest, TheFirstContactAloneChangesNothingButItsEndHidesWithoutAStay) {
    Volumes w;
    GameObject& volume = w.volume<cullTest>(true);
    Rigidbody& car = w.visitor("Player", {0, 0, 0});
    w.steps(1);
    EXPECT_EQ(volume.layer(), waterLayer) << "after the contact began";
    // The jump comes right after the step that began the contact, so the next step sees its end
    // with no step of staying in between.
    car.setPosition({0, 0, 50});
    w.steps(1);
    EXPECT_EQ(volume.layer(), noRenderLayer) << "after the contact ended";
}

TEST(HandmadeCulling, ThePlayersCarEnteringTheVolumeKeepsItsObjectOnWithoutRestartingIt) {
    Volumes w;
    GameObject& volume = w.volume<HandmadeCulling>(true);
    auto recorder = std::make_unique<Recorder>();
    recorder->label = "Volume";
    volume.addComponent(std::move(recorder));
    w.visitor("Player", {0, 0, -5}).setVelocity({0, 0, 10});
    // The journal is shared by all recorders and holds entries from the setup. Clearing it leaves
    // those of the drive, where an object switched off and on again would show although it ends up
    // active.
    Recorder::journal().clear();
    w.steps(60);
    EXPECT_TRUE(volume.activeSelf());
    auto& seen = Recorder::journal();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const std::string& e) { return e == "Volume:enabled" || e == "Volume:disabled"; }),
              0);
}

class HandmadeCollisionEnd : public ::testing::TestWithParam<TagCase> {};

TEST_P(HandmadeCollisionEnd, ThePlayersCarLeavingASolidContactSwitchesTheObjectOff) {
    Volumes w;
    GameObject& floor = w.object("Floor", {0, -0.5f, 0});
    w.box(floor, {10, 1, 10}, false);
    floor.addComponent(std::make_unique<HandmadeCulling>());
    // A 1 m box centred at 0.5 rests exactly on the floor's top at 0, so contact begins without a
    // fall.
    Rigidbody& crate = w.visitor(GetParam().tag, {0, 0.5f, 0});
    crate.useGravity = true;
    w.steps(10);
    EXPECT_TRUE(floor.activeSelf()) << "while the contact lasts";
    // 8 m/s upwards for 0.1 s lifts the crate by more than half a metre and ends the contact.
    crate.setVelocity({0, 8, 0});
    w.steps(5);
    EXPECT_EQ(floor.activeSelf(), !GetParam().hides);
}

INSTANTIATE_TEST_SUITE_P(Tags, HandmadeCollisionEnd, ::testing::Values(
    TagCase{"Player", true}, TagCase{"Untagged", false}));

}  // namespace
}  // namespace freerun::test
