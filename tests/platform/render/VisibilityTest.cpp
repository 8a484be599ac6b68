/*
 * Checks when objects are told that they came into or left the view of the cameras, and that box
 * meshes face outwards. View builds cameras and boxes in a test engine, and each box carries a
 * Watcher that records its hooks in the order they arrive. The tests run some frames, move or
 * switch something, run more frames and compare the whole record, so a repeated hook fails as
 * surely as a lost one. The box mesh test stands apart and works on the geometry alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Lifecycle.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

using Events = std::vector<std::string>;

/// Writes down the visibility hooks its object gets, and checks each comes after its start.
class Watcher final : public Behaviour<Watcher> {
public:
    static const FieldTable& fields() {
        static const FieldTable table = FieldTable::of<Watcher>("Watcher", [](auto&) {});
        return table;
    }
    // This object's hooks since it was created; never cleared, so expectations list the full
    // history.
    Events events;
    /// Where every watcher that shares it writes its object's name and the hook, in the order
    /// they come.
    Events* shared = nullptr;

protected:
    void onBecameVisible() override { note("visible"); }
    void onBecameInvisible() override { note("invisible"); }

private:
    // Both hooks pass through here, so the check that the component has started covers each of
    // them.
    void note(const char* what) {
        EXPECT_TRUE(Lifecycle::isStarted(*this)) << what << " before start";
        events.push_back(what);
        if (shared) shared->push_back(gameObject().name() + " " + what);
    }
};

std::shared_ptr<const Mesh> unitBox() {
    auto mesh = std::make_shared<Mesh>();
    // The three low bits of `corner` choose the signs of x, y and z: corner 5, binary 101, gives
    // (0.5, -0.5, 0.5).
    for (int corner = 0; corner < 8; ++corner)
        mesh->positions.push_back({corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f});
    return mesh;
}

/// Cameras and 1 m boxes in the default 1280 × 720 project.
struct View {
    TestEngine t;

    /// A camera at `at` turned `yaw` degrees from +z, 60° high, clipping at 0.3 m and 1000 m.
    Camera& camera(Vec3 at, float yaw = 0) {
        GameObject& o = t.engine->createObject("Camera");
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, yaw, 0});
        return static_cast<Camera&>(o.addComponent(std::make_unique<Camera>()));
    }
    /// A box at `at` with a Watcher beside its renderer.
    Watcher& box(Vec3 at, bool active = true, const std::string& name = "Box", GameObject* parent = nullptr) {
        GameObject& o = t.object(name, {}, parent);
        // Switched before the components are added, so a box asked for as inactive is never active
        // with its renderer and Watcher on it until the test turns it on.
        o.setActive(active);
        o.transform().setPosition(at);
        auto renderer = std::make_unique<MeshRenderer>();
        renderer->setMesh(unitBox());
        o.addComponent(std::move(renderer));
        return static_cast<Watcher&>(o.addComponent(std::make_unique<Watcher>()));
    }
};

struct PlaceCase {
    const char* name;
    Vec3 at;
    bool seen;
};

class VisibilityPlace : public ::testing::TestWithParam<PlaceCase> {};

// Three frames with one expected event show that staying in view isn't reported again. The boxes
// have size: the one at x = -12 reaches in to -11.5, still outside the 10.8 m the view spans at
// its far face, 10.5 m ahead. The one centred 0.5 m ahead runs from 0 to 1 m and so straddles the
// 0.3 m near clip.
TEST_P(VisibilityPlace, ABoxInsideTheViewBecomesVisibleOnce) {
    View v;
    v.camera({0, 0, 0});
    Watcher& box = v.box(GetParam().at);
    v.t.frames(3);
    EXPECT_EQ(box.events, GetParam().seen ? Events{"visible"} : Events{});
}

// The view is 60° high and, at 16:9, about 91.5° wide: at 10 m ahead it reaches 5.8 m up and 10.3 m
// to the side.
INSTANTIATE_TEST_SUITE_P(Places, VisibilityPlace, ::testing::Values(
    PlaceCase{"Ahead", {0, 0, 10}, true},
    PlaceCase{"Behind", {0, 0, -10}, false},
    PlaceCase{"JustInsideTheFarClip", {0, 0, 999}, true},
    PlaceCase{"BeyondTheFarClip", {0, 0, 1100}, false},
    PlaceCase{"AcrossTheNearClip", {0, 0, 0.5f}, true},
    PlaceCase{"WideButInsideTheCanvasAspect", {10, 0, 10}, true},
    PlaceCase{"BeyondTheSide", {-12, 0, 10}, false},
    PlaceCase{"AboveTheTop", {0, 7, 10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// `leave` runs once between frames, after the box has been seen; `expected` includes that first
// "visible".
struct LeaveCase {
    const char* name;
    std::function<void(Watcher&)> leave;
    Events expected;
};

class VisibilityLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(VisibilityLeave, ABoxThatLeavesTheViewBecomesInvisibleOnce) {
    View v;
    v.camera({0, 0, 0});
    Watcher& box = v.box({0, 0, 10});
    v.t.frames(2);
    GetParam().leave(box);
    v.t.frames(3);
    EXPECT_EQ(box.events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ways, VisibilityLeave, ::testing::Values(
    LeaveCase{"MovedBehind", [](Watcher& w) { w.transform().setPosition({0, 0, -10}); }, {"visible", "invisible"}},
    LeaveCase{"MovedBeyondTheFarClip", [](Watcher& w) { w.transform().setPosition({0, 0, 1200}); },
              {"visible", "invisible"}},
    LeaveCase{"RendererSwitchedOff", [](Watcher& w) { w.getComponent<MeshRenderer>()->setEnabled(false); },
              {"visible", "invisible"}},
    LeaveCase{"RendererHidden", [](Watcher& w) { w.getComponent<MeshRenderer>()->shown = false; }, {"visible", "invisible"}},
    // A switched-off object hears nothing; it starts unseen when it comes back.
    LeaveCase{"ObjectSwitchedOff", [](Watcher& w) { w.gameObject().setActive(false); }, {"visible"}},
    LeaveCase{"ObjectSwitchedOffAndOnInOneFrame",
              [](Watcher& w) {
                  // No frame runs between the two calls, yet a second "visible" is expected:
                  // switching the object off forgets that it was seen, without an "invisible".
                  w.gameObject().setActive(false);
                  w.gameObject().setActive(true);
              },
              {"visible", "visible"}},
    LeaveCase{"HiddenAndShownAgain",
              [](Watcher& w) {
                  MeshRenderer& r = *w.getComponent<MeshRenderer>();
                  r.shown = false;
                  // A frame has to run while the renderer is hidden; it is the one that yields the
                  // "invisible" between the two sightings.
                  w.engine().frame(1.0 / 60);
                  r.shown = true;
              },
              {"visible", "invisible", "visible"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cameras stand back to back, so the box passes from one view straight into the other.
// Visibility belongs to the box and not to each camera, so the move brings no event.
TEST(Visibility, OneCameraSeeingTheBoxIsEnough) {
    View v;
    v.camera({0, 0, 0});
    Camera& back = v.camera({0, 0, 0}, 180);
    Watcher& box = v.box({0, 0, 10});
    v.t.frames(2);
    box.transform().setPosition({0, 0, -10});
    v.t.frames(2);
    EXPECT_EQ(box.events, Events{"visible"}) << "handed from the front camera to the back one";
    back.gameObject().setActive(false);
    v.t.frames(2);
    EXPECT_EQ(box.events, (Events{"visible", "invisible"})) << "the back camera switched off";
}

TEST(Visibility, ASwitchedOffCameraSeesNothing) {
    View v;
    Camera& camera = v.camera({0, 0, 0});
    camera.setEnabled(false);
    Watcher& box = v.box({0, 0, 10});
    v.t.frames(2);
    // Swaps which switch is off: first the component was disabled on an active object, now an
    // enabled component sits on an inactive one. Either alone must keep the camera from seeing.
    camera.gameObject().setActive(false);
    camera.setEnabled(true);
    v.t.frames(2);
    EXPECT_EQ(box.events, Events{});
    camera.gameObject().setActive(true);
    v.t.frames(2);
    EXPECT_EQ(box.events, Events{"visible"});
}

TEST(Visibility, ARendererSwitchedOnStartsUnseen) {
    View v;
    v.camera({0, 0, 0});
    // Has everything needed to be seen except an active object, so its empty record comes from
    // that alone.
    Watcher& late = v.box({0, 0, 10}, false);
    Watcher& box = v.box({0, 0, 10});
    v.t.frames(2);
    EXPECT_EQ(late.events, Events{}) << "while off";
    late.gameObject().setActive(true);
    v.t.frames(2);
    EXPECT_EQ(late.events, Events{"visible"}) << "switched on in view";
    // Off and on again between two passes still counts as coming into view afresh.
    box.gameObject().setActive(false);
    box.gameObject().setActive(true);
    v.t.frames(1);
    EXPECT_EQ(box.events, (Events{"visible", "visible"}));
}

TEST(Visibility, ABoxFollowsItsParentOutOfViewAndBack) {
    View v;
    v.camera({0, 0, 0});
    GameObject& carrier = v.t.object("Carrier");
    Watcher& box = v.box({0, 0, 10}, true, "Box", &carrier);
    v.t.frames(2);
    // Only the parent moves: the box, 10 m along the carrier's z, goes to z = -90. Later the half
    // turn points that offset backwards, giving 100 - 10 = 90.
    carrier.transform().setPosition({0, 0, -100});
    v.t.frames(2);
    carrier.transform().setPosition({0, 0, 100});
    carrier.transform().setEulerAngles({0, 180, 0});
    v.t.frames(2);
    EXPECT_EQ(box.events, (Events{"visible", "invisible", "visible"}))
        << "carried behind the camera, then turned round 100 m ahead, which puts it 90 m in front";
}

TEST(Visibility, NotificationsGoInHierarchyOrderWhateverOrderTheRenderersCameOnIn) {
    View v;
    v.camera({0, 0, 0});
    Events log;
    std::vector<Watcher*> boxes;
    // Created inactive so that the shared log is attached before any hook can fire.
    for (const char* name : {"A", "B", "C"}) boxes.push_back(&v.box({0, 0, 10}, false, name));
    for (Watcher* box : boxes) box->shared = &log;
    // Switched on as C, A, B, so a log in order of activation would differ from the expected one.
    for (int i : {2, 0, 1}) boxes[static_cast<std::size_t>(i)]->gameObject().setActive(true);
    v.t.frames(1);
    EXPECT_EQ(log, (Events{"A visible", "B visible", "C visible"}));
}

// Renderers cull the faces seen from behind, so every triangle must turn its front, as the mesh's
// winding rule has it, the way its normals face: out of the box.
TEST(BoxMeshes, TurnEveryTriangleOutwards) {
    TestEngine t;
    GameObject& car = t.object("Car");
    auto& renderer = TestEngine::add<MeshRenderer>(car);
    auto& box = TestEngine::add<BoxMesh>(car);
    box.size = {1.8f, 1.2f, 4.2f};
    box.center = {0, 0.6f, 0};
    // Assigning the fields directly tells the component nothing; this call reports the change, and
    // the bounds below depend on the new size and centre.
    Lifecycle::fieldChanged(box, "size");
    const Mesh& mesh = *renderer.mesh();
    // Six faces of two triangles, three indices each.
    ASSERT_EQ(mesh.indices.size(), 36u);
    // The renderer places the shared box: it spans the size around the centre.
    EXPECT_EQ(renderer.localBounds().min, box.center - box.size * 0.5f);
    EXPECT_EQ(renderer.localBounds().max, box.center + box.size * 0.5f);
    // Applies the renderer's scale and offset to a shared vertex, giving the corner where it is
    // drawn.
    auto placed = [&](std::uint32_t i) { return renderer.meshOffset() + Vec3::scale(mesh.positions[i], renderer.meshScale()); };
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = placed(mesh.indices[i]), b = placed(mesh.indices[i + 1]), c = placed(mesh.indices[i + 2]);
        // The order of the corners sets the sign of this cross product; swapping two of them would
        // turn the front inwards.
        const Vec3 front = Vec3::cross(b - a, c - a);
        EXPECT_GT(Vec3::dot(front, mesh.normals[mesh.indices[i]]), 0) << "triangle " << i / 3;
        // A check that doesn't rely on the stored normals: from the centre, any corner of a face
        // lies on that face's outer side, so the product is positive only if the front points out.
        EXPECT_GT(Vec3::dot(front, a - box.center), 0) << "triangle " << i / 3 << " faces into the box";
    }
}

}  // namespace
}  // namespace freerun::test
