/*
 * Drives agents across navigation meshes built from colliders inside a running engine, and checks
 * where they go, how long they take and what they report on the way. A test usually lays out its
 * world in a set order: obstacles, then the surface, then the agents. It then runs frames so that
 * a request is planned and walked, with walk() as the shared loop that detects arrival. The
 * geometry is simple enough for the expected places and times to be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "tests/support/TestEngine.h"

namespace freerun {
// It sits in the namespace of Vec3 so that gtest finds it by argument-dependent lookup and prints
// coordinates in failure messages.
void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace freerun

namespace freerun::test {
namespace {

constexpr double frameTime = 0.02;
// How close "at the destination" is: the arrival tolerance and one frame of walking.
constexpr float arrivalSlack = 0.12f;

/// A 40 m × 40 m floor whose top is at y = 0, obstacles on it, and the surface built last so it
/// sees them.
struct NavWorld {
    // Must stay ahead of ground, whose initialiser already creates an object through it.
    TestEngine t;
    GameObject& ground = object("Ground", {0, -0.5f, 0});
    NavMeshSurface* surface = nullptr;

    NavWorld() { box(ground, {40, 1, 40}); }

    GameObject& object(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
        return t.object(name, at, parent);
    }
    template <class C>
    C& add(GameObject& o) {
        return TestEngine::add<C>(o);
    }
    BoxCollider& box(GameObject& o, Vec3 size) {
        auto& b = add<BoxCollider>(o);
        b.size = size;
        return b;
    }
    /// A 4 m × 4 m block standing on the floor around `centre`, `height` tall.
    void obstacle(Vec3 centre, float height = 2) {
        // The position is relative to the ground, whose centre lies at y = -0.5. A height of 2
        // gives a local y of 1.5, a world centre at 1 and a block from 0 to 2. The y of the given
        // centre is not used.
        box(object("Block", {centre.x, 0.5f + height / 2, centre.z}, &ground), {4, height, 4});
    }
    NavMeshSurface& build() { return *(surface = &add<NavMeshSurface>(ground)); }
    NavMeshAgent& agent(Vec3 at, const std::string& name = "Walker") { return add<NavMeshAgent>(object(name, at)); }
    void frames(int n) { t.frames(n, frameTime); }
    NavigationSystem& navigation() { return NavigationSystem::of(*t.engine); }
};

Vec3 where(const NavMeshAgent& a) { return a.transform().position(); }

/// Runs frames until the agent, having set off, stands still with no path pending; the scaled
/// seconds until it stopped, or none within `seconds`.
std::optional<double> walk(NavWorld& w, NavMeshAgent& a, double seconds, const std::function<void()>& eachFrame = {}) {
    // The result is in scaled time, but the limit counts frames: 30 seconds are 1500 frames of
    // 0.02 s, whatever the time scale.
    const double start = w.t.engine->time().time();
    double before = start;
    bool setOff = false;
    for (int i = 0; i < seconds / frameTime; ++i) {
        Vec3 last = where(a);
        w.frames(1);
        if (eachFrame) eachFrame();
        bool still = where(a) == last;
        setOff = setOff || !still;
        // The variable before holds the time at which this motionless frame began, so the frame
        // itself is not counted.
        if (setOff && still && !a.pathPending()) return before - start;
        before = w.t.engine->time().time();
    }
    return std::nullopt;
}

struct Stroll {
    float speed;
    float stoppingDistance;
    float timeScale;
};

class NavigationStroll : public ::testing::TestWithParam<Stroll> {};

TEST_P(NavigationStroll, WalksToTheDestinationNoFasterThanItsSpeedAndFacesTheWay) {
    const Stroll s = GetParam();
    NavWorld w;
    w.build();
    NavMeshAgent& a = w.agent({-10, 0, 0});
    a.speed = s.speed;
    a.stoppingDistance = s.stoppingDistance;
    w.t.engine->time().setTimeScale(s.timeScale);
    w.frames(1);
    ASSERT_TRUE(a.requestPath({10, 0, 0}));

    std::optional<double> took = walk(w, a, 30);
    ASSERT_TRUE(took) << "stuck at " << testing::PrintToString(where(a));
    const float distance = 20 - s.stoppingDistance;
    // No trip can beat distance over speed: 20 / 3.5 ≈ 5.7 s for the first pace, 18 / 6 = 3 s for
    // the one that stops 2 m short. The upper bound adds the time to reach full speed and a margin
    // of 1.5 s. Both hold at half time scale too, since walk() returns scaled seconds.
    EXPECT_GE(*took, distance / s.speed);
    EXPECT_LE(*took, distance / s.speed + s.speed / a.acceleration + 1.5);
    EXPECT_NEAR(where(a).x, 10 - s.stoppingDistance, arrivalSlack);
    EXPECT_NEAR(where(a).z, 0, arrivalSlack);
    EXPECT_NEAR(where(a).y, 0, 0.25f);
    EXPECT_LE(a.remainingDistance(), s.stoppingDistance + arrivalSlack);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90, 3);

    Vec3 stoppedAt = where(a);
    w.frames(25);
    EXPECT_EQ(where(a), stoppedAt);
}

INSTANTIATE_TEST_SUITE_P(Paces, NavigationStroll, ::testing::Values(
    Stroll{3.5f, 0, 1},
    Stroll{6, 2, 1},
    Stroll{3.5f, 0, 0.5f}));

TEST(Navigation, RemainingDistanceIsTheStraightLineUntilPlannedThenThePathLeft) {
    NavWorld w;
    w.obstacle({0, 0, 0});
    w.build();
    NavMeshAgent& a = w.agent({-8, 0, 0.5f});
    w.frames(1);
    const Vec3 goal{8, 0, -0.5f};

    ASSERT_TRUE(a.requestPath(goal));
    EXPECT_TRUE(a.pathPending());
    EXPECT_NEAR((a.destination() - goal).magnitude(), 0, 0.25f) << "snapped onto the mesh, just above the floor";
    EXPECT_FLOAT_EQ(a.remainingDistance(), (a.destination() - where(a)).magnitude());

    w.frames(1);
    EXPECT_FALSE(a.pathPending());
    float planned = a.remainingDistance();
    EXPECT_GT(planned, (a.destination() - where(a)).magnitude() + 0.5f) << "the path goes round the block";

    w.frames(50);
    // Distance covered in the first second from a standstill: v·t less the v²/(2a) lost while
    // speeding up at a constant rate. The 50 frames of 0.02 s make t = 1.
    const float walked = a.speed * 1.0f - a.speed * a.speed / (2 * a.acceleration);
    EXPECT_NEAR(a.remainingDistance(), planned - walked, 0.3f) << "one second later, having sped up";
}

TEST(Navigation, PathIsPendingFromTheRequestToTheNextNavigationUpdateOnly) {
    NavWorld w;
    w.build();
    NavMeshAgent& a = w.agent({0, 0, 0});
    EXPECT_FALSE(a.pathPending());
    w.frames(1);

    ASSERT_TRUE(a.requestPath({5, 0, 5}));
    EXPECT_TRUE(a.pathPending());
    w.frames(1);
    EXPECT_FALSE(a.pathPending());

    EXPECT_FALSE(a.requestPath({500, 0, 0}));
    EXPECT_FALSE(a.pathPending()) << "a refused request changes nothing";
    EXPECT_NEAR(a.destination().x, 5, 1e-3f);
}

TEST(Navigation, GoesAroundAnObstacleWithoutEnteringIt) {
    NavWorld w;
    w.obstacle({0, 0, 0});
    w.build();
    NavMeshAgent& a = w.agent({-10, 0, 0});
    w.frames(1);
    ASSERT_TRUE(a.requestPath({10, 0, 0}));

    float travelled = 0;
    Vec3 last = where(a);
    bool entered = false;
    std::optional<double> took = walk(w, a, 30, [&] {
        Vec3 p = where(a);
        travelled += (p - last).magnitude();
        last = p;
        entered = entered || (std::abs(p.x) < 2 && std::abs(p.z) < 2);
    });
    ASSERT_TRUE(took);
    EXPECT_FALSE(entered);
    // Hugging the bare corners would take 2·√(8² + 2²) + 4 ≈ 20.49 m against 20 m straight, so a
    // way that keeps clear of them comes out above 20.5.
    EXPECT_GT(travelled, 20.5f);
}

TEST(Navigation, WithoutAutoBrakingItKeepsItsSpeedToTheEndAndArrivesSooner) {
    struct Run {
        double took = 0;
        float speedNearTheEnd = 0;
    };
    auto run = [](bool autoBraking) {
        NavWorld w;
        w.build();
        NavMeshAgent& a = w.agent({-10, 0, 0});
        a.autoBraking = autoBraking;
        w.frames(1);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda must
        // return a Run.
        EXPECT_TRUE(a.requestPath({10, 0, 0}));
        Run r;
        Vec3 last = where(a);
        r.took = walk(w, a, 30, [&] {
                     Vec3 p = where(a);
                     // Taken once, on the first frame past x = 9.6, which is within the last 0.4
                     // m. At 3.5 m/s a frame covers 0.07 m, so full speed cannot step over this
                     // stretch.
                     if (p.x > 9.6f && r.speedNearTheEnd == 0)
                         r.speedNearTheEnd = (p - last).magnitude() / static_cast<float>(frameTime);
                     last = p;
                 }).value_or(99);
        EXPECT_NEAR(where(a).x, 10, arrivalSlack) << "braking " << autoBraking;
        return r;
    };
    Run braking = run(true);
    Run running = run(false);
    EXPECT_LT(running.took, braking.took - 0.2);
    EXPECT_GT(running.speedNearTheEnd, 3.5f * 0.9f);
    EXPECT_LT(braking.speedNearTheEnd, 3.5f * 0.6f);
}

TEST(Navigation, WithoutASurfaceTheAgentWaitsThenJoinsTheFirstOneNearIt) {
    NavWorld w;
    NavMeshAgent& a = w.agent({3, 1, 3});
    w.frames(5);
    EXPECT_FALSE(a.requestPath({5, 0, 5}));
    w.frames(5);
    EXPECT_EQ(where(a), (Vec3{3, 1, 3}));
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.remainingDistance(), 0);

    w.build();
    // No frame has run since the surface was added, so a waiting agent has to be placed as the
    // surface joins.
    EXPECT_NEAR(where(a).y, 0, 0.25f) << "snapped onto the floor";
    EXPECT_NEAR(where(a).x, 3, 0.01f);
    ASSERT_TRUE(a.requestPath({8, 0, 3}));
    EXPECT_TRUE(walk(w, a, 10));
}

struct FarGoal {
    const char* what;
    Vec3 asked;
    bool accepted;
    /// Where the destination is snapped to (the floor ends a radius and a cell short of its edge),
    /// or, when refused, where the agent stays.
    Vec3 endsNear;
};

class NavigationFarGoal : public ::testing::TestWithParam<FarGoal> {};

TEST_P(NavigationFarGoal, OffTheMeshIsSnappedWithinTheSearchBoxAndRefusedBeyondIt) {
    const FarGoal g = GetParam();
    NavWorld w;
    w.build();
    NavMeshAgent& a = w.agent({-10, 0, 0});
    w.frames(1);

    EXPECT_EQ(a.requestPath(g.asked), g.accepted) << g.what;
    EXPECT_NEAR((a.destination() - g.endsNear).magnitude(), 0, 1) << g.what;
    // A refused agent does not set off, so walk() runs out its 20 s and returns nothing; the
    // result is ignored and the place checked instead.
    walk(w, a, 20);
    EXPECT_NEAR((where(a) - a.destination()).magnitude(), 0, arrivalSlack) << g.what;
    EXPECT_FALSE(a.pathPending()) << g.what;
}

// The floor reaches 20 m from the origin: the first goal is 1 m past the edge and gets snapped
// back, the second is 40 m past it. The third is within the floor's outline but 9 m too low.
INSTANTIATE_TEST_SUITE_P(Goals, NavigationFarGoal, ::testing::Values(
    FarGoal{"past the edge of the floor", {-10, 0, 21}, true, {-10, 0, 19}},
    FarGoal{"far off the floor", {-10, 0, 60}, false, {-10, 0, 0}},
    FarGoal{"under the floor, out of the box", {-10, -9, 0}, false, {-10, 0, 0}}));

TEST(Navigation, AGoalOnGroundItCannotReachLeadsItAsCloseAsItGets) {
    NavWorld w;
    w.obstacle({10, 0, 0}, 4);
    w.build();
    NavMeshAgent& a = w.agent({-10, 0, 0});
    w.frames(1);

    ASSERT_TRUE(a.requestPath({10, 4.5f, 0})) << "the top of the block is mesh, out of reach";
    EXPECT_NEAR(a.destination().y, 4, 0.25f);
    ASSERT_TRUE(walk(w, a, 20));
    Vec3 p = where(a);
    // Distance from the side of the 4 m square block around x = 10: at (7.5, 0, 0) it is max(2.5,
    // 0) - 2 = 0.5.
    float outside = std::max(std::abs(p.x - 10), std::abs(p.z)) - 2;
    EXPECT_GT(outside, 0);
    EXPECT_LT(outside, 1) << "beside the block: " << testing::PrintToString(p);
    EXPECT_LT(a.remainingDistance(), arrivalSlack) << "what is left of the path it could plan";
}

TEST(Navigation, ReadsMeshAndBoxCollidersInWorldSpaceAndSkipsTriggersAndPreparedMeshes) {
    TestEngine t;
    auto& root = t.engine->activeScene()->addRoot(std::make_unique<GameObject>(*t.engine, "Level"));
    auto child = [&](const std::string& name, Vec3 at) -> GameObject& {
        auto o = std::make_unique<GameObject>(*t.engine, name);
        o->transform().setLocalPosition(at);
        return root.addChild(std::move(o));
    };
    // A 2 m quad scaled to 20 m, lifted and moved off the origin; its own offset moves it on.
    GameObject& deck = child("Deck", {100, 5, 0});
    deck.transform().setLocalScale({10, 1, 10});
    auto& quad = static_cast<MeshCollider&>(deck.addComponent(std::make_unique<MeshCollider>()));
    quad.vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    quad.triangles = {0, 1, 2, 0, 2, 3, 0, 1, 99};
    // Local x runs from 0 to 2 with this offset; scaled by 10 and moved by 100, the deck covers x
    // 100 to 120 and z -10 to 10 at y = 5.
    quad.center = {1, 0, 0};
    // A long thin box turned a quarter round, so it runs along x, and mirrored, which turns its
    // faces inside out unless they are put right.
    GameObject& beam = child("Beam", {-100, 0, 0});
    beam.transform().setLocalEulerAngles({0, 90, 0});
    beam.transform().setLocalScale({-1, 1, 1});
    auto& beamBox = static_cast<BoxCollider&>(beam.addComponent(std::make_unique<BoxCollider>()));
    // Turned, the box covers x -120 to -80 and z -2 to 2, with its top at y = 0.5.
    beamBox.size = {4, 1, 40};
    auto& trigger = static_cast<BoxCollider&>(child("Zone", {0, 0, 100}).addComponent(std::make_unique<BoxCollider>()));
    trigger.size = {20, 1, 20};
    trigger.isTrigger = true;
    auto& prepared = static_cast<MeshCollider&>(child("Road", {0, 0, -100}).addComponent(std::make_unique<MeshCollider>()));
    prepared.setMesh(PreparedMesh::build({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}}, {0, 1, 2}));

    auto& surface = static_cast<NavMeshSurface&>(root.addComponent(std::make_unique<NavMeshSurface>()));
    ASSERT_NE(surface.mesh(), nullptr);
    NavigationSystem& nav = NavigationSystem::of(*t.engine);
    struct Probe {
        Vec3 at;
        bool onMesh;
    };
    // Each point expected off the mesh would be on it if one step were missed: x = 95 without the
    // quad's own offset, y = 0 without the lift, z = 15 without the beam's turn, and the last two
    // with the trigger and the prepared mesh taken in.
    for (Probe p : {Probe{{118, 5, 8}, true}, Probe{{95, 5, 0}, false}, Probe{{110, 0, 0}, false},
                    Probe{{-100, 0.5f, 0}, true}, Probe{{-85, 0.5f, 0}, true}, Probe{{-100, 0.5f, 15}, false},
                    Probe{{0, 0.5f, 100}, false}, Probe{{0, 0, -100}, false}}) {
        std::optional<Vec3> found = nav.nearestPoint(p.at);
        EXPECT_EQ(found.has_value(), p.onMesh) << p.at.x << " " << p.at.y << " " << p.at.z;
        if (found && p.onMesh) {
            EXPECT_NEAR((*found - p.at).magnitude(), 0, 0.3f);
        }
    }
    bool told = false;
    for (const std::string& line : t.engine->log().lines())
        told = told || (line.find("/Level: 1 mesh collider") != std::string::npos &&
                        line.find("/Level/Road") != std::string::npos);
    EXPECT_TRUE(told);
}

TEST(Navigation, ASurfaceSwitchedOffStrandsItsAgentsAndSwitchedOnAgainTheyGoOn) {
    NavWorld w;
    NavMeshSurface& surface = w.build();
    NavMeshAgent& a = w.agent({-10, 0, 0});
    w.frames(1);
    ASSERT_TRUE(a.requestPath({10, 0, 0}));
    w.frames(50);

    surface.setEnabled(false);
    EXPECT_FALSE(w.navigation().nearestPoint({0, 0, 0}));
    Vec3 strandedAt = where(a);
    w.frames(20);
    EXPECT_EQ(where(a), strandedAt);

    // No new request is made: the destination from before the switch-off has to be picked up
    // again.
    surface.setEnabled(true);
    EXPECT_TRUE(walk(w, a, 20));
}

TEST(Navigation, AnAgentMovedByHandIsPlacedWhereItWasPutAndKeepsItsDestination) {
    NavWorld w;
    w.build();
    NavMeshAgent& a = w.agent({-10, 0, 0});
    w.frames(1);
    ASSERT_TRUE(a.requestPath({10, 0, 0}));
    w.frames(20);
    a.transform().setPosition({5, 0, 10});
    w.frames(1);
    EXPECT_NEAR(where(a).z, 10, 0.2f);
    // Walking on to a stop without a second request shows that the destination outlived the move;
    // z near 10 above shows that the agent was not pulled back to its old path.
    EXPECT_TRUE(walk(w, a, 20));
}

TEST(Navigation, ACrowdOfAgentsMovesTheSameWayEveryRun) {
    auto run = [] {
        NavWorld w;
        w.obstacle({0, 0, 0});
        w.build();
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) agents.push_back(&w.agent({-12, 0, -5.0f + 2 * i}, "A" + std::to_string(i)));
        w.frames(1);
        // Starts run from z = -5 to 5 and goals from 5 to -5, so the straight routes cross and the
        // agents can get in each other's way.
        for (int i = 0; i < 6; ++i) agents[i]->setDestination({12, 0, 5.0f - 2 * i});
        w.frames(150);
        std::vector<Vec3> at;
        for (auto* a : agents) at.push_back(where(*a));
        return at;
    };
    std::vector<Vec3> first = run();
    // Coordinates are compared exactly, so a result that hung on memory addresses or container
    // order could show up here.
    EXPECT_EQ(run(), first);
    // Each has come more than 3 m from x = -12; without this, two runs of agents standing still
    // would agree as well.
    for (Vec3 p : first) EXPECT_GT(p.x, -9) << "under way";
}

}  // namespace
}  // namespace freerun::test
