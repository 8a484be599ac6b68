#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/cart/Cart.h"
#include "platform/cart/CartTrack.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VisibilitySystem.h"
#include "platform/world/LaneRoute.h"
#include "script/AI/AI_Engine.h"
#include "script/run/OtherCar/OC_Off.h"
#include "script/run/OtherCar/OC_Spawn.h"
#include "script/run/OtherCar/OC_Spawn2.h"
#include "script/run/OtherCar/STS_Spawn.h"
#include "script/run/StartPosSelect.h"
#include "tests/support/RoadFiles.h"
#include "tests/support/ShippedScene.h"

namespace freerun::test {
namespace {

float degreesBetween(Vec3 a, Vec3 b) {
    const float c = std::clamp(Vec3::dot(a.normalized(), b.normalized()), -1.0f, 1.0f);
    return std::acos(c) * 180 / std::numbers::pi_v<float>;
}

/// Where a point heading some way lies on the lane nearest it that runs that way (within 30°).
struct Fit {
    LanePoint at;
    /// Degrees between the heading and the lane's.
    float turn = 180;
};

std::optional<Fit> fitOf(const LaneGraph& graph, Vec3 point, Vec3 heading) {
    auto runsThatWay = [&](LaneId id) {
        const auto on = graph.nearest(point, 3, [id](LaneId other) { return other == id; });
        return on && degreesBetween(graph.pose(id, on->distance).forward, heading) < 30;
    };
    const auto at = graph.nearest(point, 3, runsThatWay);
    if (!at) return std::nullopt;
    return Fit{*at, degreesBetween(graph.pose(at->lane, at->distance).forward, heading)};
}

Value stateOf(const Component& c, const std::string& field) { return c.table().field(field)->get(c); }

/// The eight cars a spawn volume switches on.
std::vector<GameObject*> carsOf(const Engine& engine, const Component& spawn) {
    std::vector<GameObject*> cars;
    for (int i = 1; i <= 8; ++i) cars.push_back(engine.find(stateOf(spawn, "otherCar" + std::to_string(i)).asString()));
    return cars;
}

std::string where(Vec3 p) {
    std::ostringstream s;
    s << p.x << ", " << p.y << ", " << p.z;
    return s.str();
}

/// Every waypoint of `track` on a lane's centre line, heading its way; and the whole curve on the
/// decks of lanes running its way, so that a cart never cuts a corner or leaves the lanes when it
/// eases over from one lane to the next.
void expectOnTheLanes(const LaneGraph& graph, const CartTrack& track) {
    SCOPED_TRACE(track.gameObject().path());
    ASSERT_GT(track.length(), 1000);
    int waypointsOff = 0, curveOff = 0;
    float along = 0;
    for (const Vec3 local : track.waypoints) {
        const Vec3 p = track.transform().transformPoint(local);
        // The waypoint's place on the curve: the curve runs through every waypoint in order.
        while (along < track.length() && (track.positionAt(along) - p).magnitude() > 0.05f) along += 0.05f;
        const auto fit = fitOf(graph, p, track.tangentAt(along));
        if (fit && std::abs(fit->at.offset) <= 0.5f && fit->at.gap <= 0.2f && fit->turn <= 3) continue;
        if (++waypointsOff <= 3)
            ADD_FAILURE() << "waypoint at " << where(p) << " is off its lane: "
                          << (fit ? "offset " + std::to_string(fit->at.offset) + " m, height " + std::to_string(fit->at.gap) +
                                        " m, " + std::to_string(fit->turn) + " degrees off"
                                  : std::string("no lane"));
    }
    for (float d = 0; d < track.length(); d += 5) {
        const Vec3 p = track.positionAt(d);
        const auto fit = fitOf(graph, p, track.tangentAt(d));
        if (fit && fit->at.gap <= 0.2f && fit->turn <= 5) continue;
        if (++curveOff <= 3)
            ADD_FAILURE() << "the curve leaves the lanes " << d << " m along, at " << where(p) << ": "
                          << (fit ? std::to_string(fit->at.gap) + " m off the deck, " + std::to_string(fit->turn) + " degrees off"
                                  : std::string("no lane"));
    }
    EXPECT_EQ(waypointsOff, 0);
    EXPECT_EQ(curveOff, 0);
}

/// Whether `point` lies inside the box collider of `volume`.
bool inside(const GameObject& volume, Vec3 point) {
    const BoxCollider& box = *volume.getComponent<BoxCollider>();
    const Vec3 local = volume.transform().inverseTransformPoint(point) - box.center;
    return std::abs(local.x) <= box.size.x / 2 && std::abs(local.y) <= box.size.y / 2 && std::abs(local.z) <= box.size.z / 2;
}

/// The lane under a course start, running its way.
LanePoint laneUnder(const LaneGraph& graph, const StartPosSelect::Start& start) {
    const auto fit = fitOf(graph, start.position, Quat::euler({0, start.yaw, 0}) * Vec3{0, 0, 1});
    EXPECT_TRUE(fit) << start.name << " stands on no lane";
    return fit ? fit->at : LanePoint{};
}

/// The touch-control run as it opens, the flow off: its cars set off the volumes any car does.
class TouchRunTraffic : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = new ShippedScene("FreeRun6", {ShippedScene::noFlow}); }
    static void TearDownTestSuite() { delete run; }
    static inline ShippedScene* run = nullptr;
};

TEST_F(TouchRunTraffic, EveryTrackRidesTheLanes) {
    const LaneGraph& graph = run->lanes();
    int tracks = 0;
    for (const auto& child : run->find("/Traffic/Tracks").children()) {
        expectOnTheLanes(graph, *child->getComponent<CartTrack>());
        ++tracks;
    }
    EXPECT_GE(tracks, 13);
    // The extra car, copied from its template onto its spot when the run starts.
    GameObject& extra = run->find("/TrafficCar");
    expectOnTheLanes(graph, *extra.children()[0]->getComponent<CartTrack>());
    EXPECT_LT((extra.transform().position() - STS_Spawn::spot).magnitude(), 1e-3f);
}

TEST_F(TouchRunTraffic, EachGroupWaitsAheadOfItsStartBesideThePlayersLaneAndItsVolumeStandsOnThatLane) {
    const LaneGraph& graph = run->lanes();
    for (const StartPosSelect::Start& start : StartPosSelect::starts()) {
        SCOPED_TRACE(start.name);
        const LanePoint under = laneUnder(graph, start);
        LaneRoute ahead(graph, under.lane, under.distance);
        ahead.extend(600);
        auto onTheStartsLane = [&](Vec3 p) -> std::optional<float> {
            const auto fit = fitOf(graph, p, ahead.pose(0).forward);
            if (!fit) return std::nullopt;
            for (std::size_t i = 0; i < ahead.stretches().size(); ++i) {
                const auto& s = ahead.stretches()[i];
                if (s.lane == fit->at.lane && fit->at.distance >= s.from - 1 && fit->at.distance <= s.to + 1 &&
                    std::abs(fit->at.offset) <= 0.5f)
                    return ahead.startOf(i) + fit->at.distance - s.from;
            }
            return std::nullopt;
        };

        GameObject& volume = run->find(std::string("/Spawn_") + start.name);
        const auto* spawn = volume.getComponent<OC_Spawn>();
        ASSERT_NE(spawn, nullptr);
        ASSERT_TRUE(volume.getComponent<BoxCollider>()->isTrigger);
        const BoxCollider& box = *volume.getComponent<BoxCollider>();
        const auto metres = onTheStartsLane(volume.transform().position() - Vec3{0, box.size.y / 2 - 1, 0});
        ASSERT_TRUE(metres) << "the volume stands off the start's lane, at " << where(volume.transform().position());
        EXPECT_GT(*metres, 5);
        EXPECT_LT(*metres, 100);
        // A car on the lane passes through it.
        const LanePose passing = ahead.pose(*metres);
        EXPECT_TRUE(inside(volume, passing.position + passing.up * 0.3f));
        EXPECT_TRUE(inside(volume, passing.position + passing.up * 1.4f));

        for (GameObject* car : carsOf(*run->engine, *spawn)) {
            ASSERT_NE(car, nullptr);
            EXPECT_EQ(car->parent()->path(), std::string("/Traffic/") + start.name);
            const Cart& cart = *car->getComponent<Cart>();
            EXPECT_FLOAT_EQ(cart.position, stateOf(*car->getComponent<OC_Off>(), "StartPos").asNumber());
            const Vec3 waits = cart.track->positionAt(cart.position);
            // Ahead of the start, where the player meets it, and clear of the player's own lane.
            const float gone = Vec3::dot(waits - start.position, ahead.pose(0).forward);
            EXPECT_GT(gone, 100) << car->path();
            EXPECT_LT(gone, 500) << car->path();
            EXPECT_FALSE(onTheStartsLane(waits)) << car->path() << " waits on the player's lane";
        }
    }
}

TEST_F(TouchRunTraffic, AVolumeAnyCarSetsOffStandsAcrossEveryTrackOfItsGroup) {
    int volumes = 0;
    for (OC_Spawn2* spawn : run->engine->findAll<OC_Spawn2>()) {
        SCOPED_TRACE(spawn->gameObject().path());
        ++volumes;
        for (GameObject* car : carsOf(*run->engine, *spawn)) {
            const CartTrack& track = *car->getComponent<Cart>()->track;
            bool through = false;
            for (float d = 0; d < track.length() && !through; d += 1) through = inside(spawn->gameObject(), track.positionAt(d));
            EXPECT_TRUE(through) << car->path() << " never passes through it";
        }
    }
    EXPECT_EQ(volumes, 2);
}

/// What draws a computer car: its body, a model fitted to its wheels on a child of its own.
MeshRenderer& bodyOf(AI_Engine& driver) {
    if (MeshRenderer* own = driver.getComponent<MeshRenderer>()) return *own;
    GameObject* body = driver.gameObject().find("Body");
    if (!body || !body->getComponent<MeshRenderer>()) throw std::runtime_error(driver.gameObject().path() + " draws nothing");
    return *body->getComponent<MeshRenderer>();
}

/// The AI run from each start of the central circuit: the course's branch toggle picks the way.
class ComputerCars : public ::testing::TestWithParam<float> {};

TEST_P(ComputerCars, LapTheirLanesByNodesOnThemAndAreSeenWithinTenSeconds) {
    ShippedScene run("FreeRunAI", {{"CourseSelect", 0}, {"CCtoggle", GetParam()}, ShippedScene::noFlow});
    const LaneGraph& graph = run.lanes();
    std::vector<AI_Engine*> drivers = run.engine->findAll<AI_Engine>();
    ASSERT_EQ(drivers.size(), 8u);
    for (AI_Engine* driver : drivers) {
        SCOPED_TRACE(driver->gameObject().path());
        std::vector<const Transform*> nodes;
        for (const auto& node : driver->path->children())
            if (node->activeSelf()) nodes.push_back(&node->transform());
        ASSERT_GT(nodes.size(), 100u);
        int off = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Vec3 p = nodes[i]->position();
            const Vec3 heading = nodes[(i + 1) % nodes.size()]->position() - nodes[(i + nodes.size() - 1) % nodes.size()]->position();
            const auto fit = fitOf(graph, p, heading);
            // A driver reaches a node only within half a metre of its origin, which rides just
            // over the deck.
            if (fit && std::abs(fit->at.offset) <= 0.3f && fit->at.gap <= 0.15f && fit->turn <= 3) continue;
            if (++off <= 3) ADD_FAILURE() << "node " << i << " at " << where(p) << " is off its lane";
        }
        EXPECT_EQ(off, 0);
        const auto start = fitOf(graph, driver->transform().position(), driver->transform().forward());
        ASSERT_TRUE(start) << "starts off the lanes";
        const auto first = fitOf(graph, nodes[0]->position(), driver->transform().forward());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->at.lane, start->at.lane) << "its first node lies ahead of it on its lane";
    }

    VisibilitySystem& visibility = run.engine->system<VisibilitySystem>();
    std::set<AI_Engine*> seen;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        run.frames(1, 1.0 / 60);
        if (frame < 10 * 60)
            for (AI_Engine* driver : drivers)
                if (visibility.seen(bodyOf(*driver))) seen.insert(driver);
    }
    EXPECT_GE(seen.size(), 4u) << "the cars on the player's way are in view within ten seconds";
    for (AI_Engine* driver : drivers) {
        // 12 m/s for half a minute past nodes 25 m apart: one missed would leave it circling.
        EXPECT_GE(stateOf(*driver, "currentNode").asInteger(), 12) << driver->gameObject().path();
        EXPECT_GT(driver->transform().up().y, 0.99f);
    }
}

INSTANTIATE_TEST_SUITE_P(CircuitStarts, ComputerCars, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param == 1 ? "CCtoSouth" : "CCtoUrbanLoop"; });

/// What the lane layout tool writes from the shipped network is what the content holds.
TEST(LaidContent, IsWhatTheToolMakesOfTheShippedNetwork) {
    TempFolder folder;
    const std::filesystem::path content = FREERUN_CONTENT_DIR, copy = folder.path();
    const char* files[] = {"scenes/FreeRun6.json", "scenes/FreeRunAI.json", "templates/TrafficCar.json"};
    std::filesystem::create_directories(copy / "roads");
    std::filesystem::copy_file(content / "roads/Expressway.xodr", copy / "roads/Expressway.xodr");
    for (const char* file : files) {
        std::filesystem::create_directories((copy / file).parent_path());
        std::filesystem::copy_file(content / file, copy / file);
    }
    ASSERT_EQ(std::system((std::string(FREERUN_LANETRACKS) + " " + copy.string()).c_str()), 0);
    auto text = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    for (const char* file : files) EXPECT_TRUE(text(content / file) == text(copy / file)) << file << " is not what tools/lanetracks makes";
}

}  // namespace
}  // namespace freerun::test
