#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <set>

#include "platform/traffic/TrafficModel.h"
#include "platform/world/OpenDriveMap.h"
#include "tests/support/XodrText.h"

namespace freerun::test {
namespace {

/// A ring of two lanes one way, 2 km round, that runs on into itself.
const OpenDriveMap& ring() {
    static const OpenDriveMap map = [] {
        const double r = 2000 / (2 * std::numbers::pi);
        const std::string plan = "<geometry s=\"0\" x=\"0\" y=\"" + xodrNumber(-r) + "\" hdg=\"0\" length=\"2000\"><arc curvature=\"" +
                                 xodrNumber(1 / r) + "\"/></geometry>";
        auto lane = [](int id, const char* mark) {
            const std::string n = std::to_string(id);
            return "<lane id=\"" + n + "\" type=\"driving\"><link><predecessor id=\"" + n + "\"/><successor id=\"" + n +
                   "\"/></link><width sOffset=\"0\" a=\"3.5\" b=\"0\" c=\"0\" d=\"0\"/><roadMark sOffset=\"0\" type=\"" + mark +
                   "\"/></lane>";
        };
        const std::string lanes = "<laneSection s=\"0\"><center><lane id=\"0\" type=\"none\"/></center><right>" +
                                  lane(-1, "broken") + lane(-2, "solid") + "</right></laneSection>";
        const std::string links = "<link><predecessor elementType=\"road\" elementId=\"1\" contactPoint=\"end\"/>"
                                  "<successor elementType=\"road\" elementId=\"1\" contactPoint=\"start\"/></link>";
        return OpenDriveMap::parse(xodrFile(xodrRoad("1", 2000, plan, lanes, links)), "ring.xodr", ReadMode::strict);
    }();
    return map;
}

const OpenDriveMap& onRamp() {
    static const OpenDriveMap map =
        OpenDriveMap::read(std::string(FREERUN_TEST_DATA) + "/roads/OnRamp.xodr", ReadMode::strict);
    return map;
}

/// A straight road of two lanes, 2 km long, joined 300 m from its start by two entry lanes that
/// narrow away side by side over the next 200 m.
const OpenDriveMap& twoLanesEnding() {
    static const OpenDriveMap map = [] {
        auto through = [](int id, const std::string& link) { return xodrLane(id, 3.5, link); };
        auto linked = [&](int id, bool before, bool after) {
            const std::string n = std::to_string(id);
            return (before ? "<predecessor id=\"" + n + "\"/>" : std::string()) + (after ? "<successor id=\"" + n + "\"/>" : std::string());
        };
        auto narrowing = [&](int id) {
            const double l = 200, w = 3.5;
            return "<lane id=\"" + std::to_string(id) + "\" type=\"entry\"><link>" + linked(id, true, false) +
                   "</link><width sOffset=\"0\" a=\"" + xodrNumber(w) + "\" b=\"0\" c=\"" + xodrNumber(-3 * w / (l * l)) +
                   "\" d=\"" + xodrNumber(2 * w / (l * l * l)) + "\"/></lane>";
        };
        const std::string centre = "<center><lane id=\"0\" type=\"none\"/></center>";
        const std::string lanes =
            "<laneSection s=\"0\">" + centre + "<right>" + through(-1, linked(-1, false, true)) + through(-2, linked(-2, false, true)) +
            xodrLane(-3, 3.5, linked(-3, false, true), "entry") + xodrLane(-4, 3.5, linked(-4, false, true), "entry") +
            "</right></laneSection><laneSection s=\"300\">" + centre + "<right>" + through(-1, linked(-1, true, true)) +
            through(-2, linked(-2, true, true)) + narrowing(-3) + narrowing(-4) + "</right></laneSection><laneSection s=\"500\">" +
            centre + "<right>" + through(-1, linked(-1, true, false)) + through(-2, linked(-2, true, false)) + "</right></laneSection>";
        return OpenDriveMap::parse(xodrFile(xodrRoad("1", 2000, xodrLine(0, 0, 0, 0, 2000), lanes)), "ending.xodr", ReadMode::strict);
    }();
    return map;
}

LaneId laneOf(const LaneGraph& g, const char* road, int number, int section = 0) { return *g.find(road, section, number); }

/// A model with the test's own seeded source.
struct Flow {
    explicit Flow(const LaneGraph& lanes, unsigned seed = 7)
        : rng(seed), model(lanes, [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }) {}
    std::mt19937 rng;
    TrafficModel model;
    IntelligentDriver driver;

    void run(float seconds, const std::vector<LaneObstacle>& obstacles = {}) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) model.step(0.02f, obstacles);
    }
};

TEST(IntelligentDriver, KeepsTheEquilibriumGapAndSpeedsUpOnAnEmptyRoad) {
    IntelligentDriver d;
    for (float v : {5.0f, 15.0f, 25.0f}) EXPECT_NEAR(d.acceleration(v, d.equilibriumGap(v), v), 0, 1e-3) << v;
    EXPECT_NEAR(d.equilibriumSpeed(d.equilibriumGap(20)), 20, 1e-2);
    EXPECT_NEAR(d.acceleration(0, INFINITY, 0), d.maxAcceleration, 1e-6);
    EXPECT_LT(d.acceleration(d.desiredSpeed, INFINITY, 0), 1e-3);
    EXPECT_GE(d.acceleration(30, 0.1f, 0), -d.hardestBraking) << "braking is bounded";
}

// A car closing on standing cars across the road stops short of them and never rolls backwards.
TEST(TrafficModel, StopsBehindAStandingCarAndNeverReverses) {
    Flow f(ring().lanes());
    const LaneId lane = laneOf(ring().lanes(), "1", -1);
    ASSERT_TRUE(f.model.add(lane, 0, 25, f.driver, 1, 4.5f));
    float lastDistance = 0;
    for (int i = 0; i < 1500; ++i) {
        f.model.step(0.02f, {{lane, 400, 0, 4.5f}, {laneOf(ring().lanes(), "1", -2), 405, 0, 4.5f}});
        const FlowCar& c = f.model.cars().front();
        ASSERT_GE(c.speed, 0);
        ASSERT_GE(c.distance, lastDistance - 1e-4f);
        lastDistance = c.distance;
    }
    const FlowCar& c = f.model.cars().front();
    EXPECT_LT(c.speed, 0.05f);
    const auto ahead = f.model.aheadOf(c);
    ASSERT_TRUE(ahead);
    EXPECT_GT(ahead->gap, 0) << "no overlap";
    EXPECT_LT(ahead->gap, f.driver.minimumGap + 1) << "it closes up to about the minimum gap";
}

// A car of the authored traffic stands inside the back of a standing bus (it knows nothing of
// the flow), another blocks the lane beside: the car coming up behind keeps its gap to the bus's
// back, not to the nearer middle.
TEST(TrafficModel, KeepsItsGapToTheNearestBackAhead) {
    Flow f(ring().lanes());
    const LaneId lane = laneOf(ring().lanes(), "1", -1);
    const auto bus = f.model.add(lane, 400, 0, f.driver, 1, 12);
    const auto car = f.model.add(lane, 100, 25, f.driver, 1, 4.5f);
    ASSERT_TRUE(bus && car);
    f.model.knock(*bus, true);
    f.run(60, {{lane, 398, 0, 4.5f}, {laneOf(ring().lanes(), "1", -2), 400, 0, 4.5f}});
    const FlowCar &b = *f.model.car(*bus), &c = *f.model.car(*car);
    EXPECT_LT(c.speed, 0.05f);
    EXPECT_GE(b.distance - b.length / 2 - (c.distance + c.length / 2), f.driver.minimumGap - 0.01f);
}

// A dense ring runs for ten minutes: no car ever overlaps another or closes below the minimum
// gap, and every car only ever moves to the lane beside it.
TEST(TrafficModel, ADenseRingNeverClosesBelowTheMinimumGap) {
    Flow f(ring().lanes());
    const LaneGraph& g = ring().lanes();
    int added = 0;
    for (int lane : {-1, -2})
        for (float d = 0; d < 2000 - 30; d += 30)
            added += f.model.add(laneOf(g, "1", lane), d, 15, f.driver, 0.85f + 0.1f * ((added * 7) % 4), 4.5f).has_value();
    ASSERT_EQ(added, 2 * 66);
    std::map<std::uint32_t, LaneId> laneOfCar;
    for (const FlowCar& c : f.model.cars()) laneOfCar[c.id] = c.lane;
    for (int i = 0; i < 600 * 50; ++i) {
        f.model.step(0.02f, {});
        for (const FlowCar& c : f.model.cars()) {
            const auto ahead = f.model.aheadOf(c);
            if (ahead) {
                ASSERT_GT(ahead->gap, 0.5f) << "car " << c.id << " at step " << i;
            }
            const LaneId before = laneOfCar[c.id];
            if (c.lane != before) {
                const auto& l = g.lane(before);
                ASSERT_TRUE(l.left == c.lane || l.right == c.lane || l.successors.front() == c.lane) << "car " << c.id;
                laneOfCar[c.id] = c.lane;
            }
        }
    }
}

// Cars on the on-ramp leave the entry lane before it narrows away, even into heavy traffic.
TEST(TrafficModel, AMergeAtHeavyDensityClears) {
    Flow f(onRamp().lanes());
    const LaneGraph& g = onRamp().lanes();
    for (float d = 0; d < 290; d += 22) {
        f.model.add(laneOf(g, "10", -1), d, 20, f.driver, 1, 4.5f);
        f.model.add(laneOf(g, "10", -2), d + 11, 20, f.driver, 1, 4.5f);
    }
    std::vector<std::uint32_t> rampCars;
    for (float d = 5; d < 100; d += 25) rampCars.push_back(*f.model.add(laneOf(g, "20", -1), d, 15, f.driver, 1, 4.5f));
    const LaneId entry = laneOf(g, "11", -3), ramp = laneOf(g, "20", -1);
    std::set<std::uint32_t> merged;
    for (int i = 0; i < 30 * 50; ++i) {
        f.model.step(0.02f, {});
        for (std::uint32_t id : rampCars) {
            const FlowCar& c = *f.model.car(id);
            if (c.lane != entry && c.lane != ramp && !c.changingFrom) merged.insert(id);
        }
    }
    EXPECT_EQ(merged.size(), rampCars.size()) << "every car off the ramp found a gap";
}

// Where two entry lanes end side by side, the cars in the outer one cross both, and no car waits
// where its lane has grown too narrow for it, nor without indicating.
TEST(TrafficModel, CarsLeaveTwoLanesEndingSideBySide) {
    Flow f(twoLanesEnding().lanes());
    const LaneGraph& g = twoLanesEnding().lanes();
    for (float d = 0; d < 450; d += 30) {
        f.model.add(laneOf(g, "1", -1), d, 20, f.driver, 1, 4.5f);
        f.model.add(laneOf(g, "1", -2), d + 15, 20, f.driver, 1, 4.5f);
    }
    std::vector<std::uint32_t> entering;
    for (int number : {-3, -4})
        for (float d = 20; d < 300; d += 60) entering.push_back(*f.model.add(laneOf(g, "1", number), d, 15, f.driver, 1, 4.5f));
    const std::set<LaneId> entries{laneOf(g, "1", -3), laneOf(g, "1", -4), laneOf(g, "1", -3, 1), laneOf(g, "1", -4, 1)};
    std::map<std::uint32_t, float> standing;
    for (int i = 0; i < 60 * 50; ++i) {
        f.model.step(0.02f, {});
        for (const FlowCar& c : f.model.cars()) {
            if (c.changingFrom) continue;
            ASSERT_GE(g.width(c.lane, c.distance), 2.4f) << "car " << c.id << " at step " << i;
            // A driver looks at the lanes beside every half second; by a second's wait it indicates.
            float& waited = standing[c.id];
            waited = entries.contains(c.lane) && c.speed < 0.5f ? waited + 0.02f : 0;
            if (waited > 1) {
                ASSERT_EQ(c.signal, -1) << "car " << c.id << " waits to go left, indicating, at step " << i;
            }
        }
    }
    for (std::uint32_t id : entering) {
        const FlowCar& c = *f.model.car(id);
        EXPECT_FALSE(entries.contains(c.lane) || c.changingFrom) << "car " << id << " is still on lane " << c.lane << " at " << c.distance;
    }
}

// Faster drivers pass a slow one by the lane beside it and come back to the kerb side.
TEST(TrafficModel, AFasterCarPassesASlowOne) {
    Flow f(ring().lanes());
    const LaneGraph& g = ring().lanes();
    const LaneId kerb = laneOf(g, "1", -2);
    const auto slow = f.model.add(kerb, 100, 12, f.driver, 0.45f, 4.5f);
    const auto fast = f.model.add(kerb, 40, 25, f.driver, 1.0f, 4.5f);
    ASSERT_TRUE(slow && fast);
    bool changed = false;
    float passedAt = -1;
    for (int i = 0; i < 60 * 50; ++i) {
        f.model.step(0.02f, {});
        const FlowCar &s = *f.model.car(*slow), &q = *f.model.car(*fast);
        changed = changed || q.lane != kerb;
        if (passedAt < 0 && q.distance > s.distance + 20) passedAt = i * 0.02f;
    }
    EXPECT_TRUE(changed);
    EXPECT_GT(passedAt, 0) << "the fast car got past";
}

TEST(TrafficModel, TheSameSeedGivesTheSameTraffic) {
    auto runOnce = [] {
        Flow f(onRamp().lanes(), 42);
        const LaneGraph& g = onRamp().lanes();
        for (float d = 0; d < 280; d += 25) f.model.add(laneOf(g, "10", -1), d, 20, f.driver, 0.9f, 4.5f);
        for (float d = 5; d < 100; d += 30) f.model.add(laneOf(g, "20", -1), d, 15, f.driver, 1, 4.5f);
        f.run(30);
        std::vector<float> state;
        for (const FlowCar& c : f.model.cars()) state.insert(state.end(), {float(c.lane), c.distance, c.speed});
        return state;
    };
    EXPECT_EQ(runOnce(), runOnce());
}

}  // namespace
}  // namespace freerun::test
