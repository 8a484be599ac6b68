#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/CourseStartRun.h"
#include "tests/support/DeckProbe.h"
#include "tests/support/LaneFollower.h"

namespace freerun::test {
namespace {

constexpr float kmh = 1 / 3.6f;
// Checks are made this often (steps of 0.02 s).
constexpr int checkEvery = 10;

std::string where(Vec3 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

/// The run from course start `start` with no traffic, the flow off and the authored traffic
/// switched off: the follower looks at the lanes alone, as a driver with the roads to themselves,
/// and would run into the cars it catches up with.
struct EmptyRoads : CourseStartRun {
    explicit EmptyRoads(std::size_t start) : CourseStartRun(start, {ShippedScene::noFlow}) {
        run.find("/Traffic").setActive(false);
        run.find("/TrafficCar").setActive(false);
    }
};

/// Drives the follower until `done` says so, checking every 0.2 s that a ray finds the deck under
/// every wheel, that the car is upright and in its lane (but where its way moves across), and that
/// it holds the speed of its lane wherever that has not changed for a while.
template <class Done>
void driveAndCheck(CourseStartRun& r, LaneFollower& driver, float seconds, Done done) {
    Rigidbody& body = *r.car.getComponent<Rigidbody>();
    int offDeck = 0, tipped = 0, outOfLane = 0, offSpeed = 0;
    float lastTarget = 0, fastest = 0;
    bool reached = false;
    const int steps = static_cast<int>(seconds / 0.02f);
    int step = 0;
    for (; step < steps && !done(); ++step) {
        driver.drive();
        r.run.frames(1);
        if (step % checkEvery != 0) continue;
        const float t = step * 0.02f;
        const Vec3 p = r.car.transform().position();
        const float speed = body.velocity().magnitude();
        fastest = std::max(fastest, speed);
        if (!deckUnderEveryWheel(*r.run.engine, r.roads, r.car) && ++offDeck <= 3)
            ADD_FAILURE() << "no deck under a wheel at " << t << " s, " << driver.travelled() << " m on, " << where(p);
        if (r.car.transform().up().y < 0.95f && ++tipped <= 3) ADD_FAILURE() << "tipped at " << t << " s, " << where(p);
        if (!driver.movingAcross() && std::abs(driver.offset()) > 1 && ++outOfLane <= 3)
            ADD_FAILURE() << driver.offset() << " m off lane " << driver.lane() << " at " << t << " s, " << where(p);
        // The lane's own speed, held from when the car has come up (or down) to it.
        if (driver.targetSpeed() != lastTarget || driver.targetSpeed() != driver.laneSpeed()) reached = false;
        lastTarget = driver.targetSpeed();
        if (std::abs(speed - driver.targetSpeed()) < 2 * kmh) reached = true;
        const float band = driver.laneSpeed() == LaneFollower::mainSpeed ? 10 * kmh : 5 * kmh;
        if (reached && std::abs(speed - driver.laneSpeed()) > band && ++offSpeed <= 3)
            ADD_FAILURE() << speed / kmh << " km/h where the lane asks for " << driver.laneSpeed() / kmh << " km/h, at " << t
                          << " s, " << where(p);
    }
    EXPECT_TRUE(done()) << "still going after " << seconds << " s, " << driver.travelled() << " m on";
    EXPECT_LT(fastest, LaneFollower::mainSpeed + 5 * kmh);
    EXPECT_EQ(PhysicsWorld::of(*r.run.engine).nonFiniteResets(), 0);
}

class FromEachStart : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FromEachStart, FiveKilometresChoosingTheWayAtRandomStayOnTheLanesAtTheirSpeeds) {
    EmptyRoads r(GetParam());
    std::mt19937 chance(1800 + static_cast<unsigned>(GetParam()));
    LaneRoute::Choices choices;
    choices.move = [&](LaneId) {
        constexpr LaneRoute::Move moves[] = {LaneRoute::Move::stay, LaneRoute::Move::stay, LaneRoute::Move::left,
                                             LaneRoute::Move::right};
        return moves[std::uniform_int_distribution<int>(0, 3)(chance)];
    };
    choices.successor = [&](const LaneGraph::Lane& lane) {
        return std::uniform_int_distribution<std::size_t>(0, lane.successors.size() - 1)(chance);
    };
    LaneFollower driver(*r.run.engine, r.run.lanes(), r.car, choices);
    driveAndCheck(r, driver, 600, [&] { return driver.travelled() >= 5000; });
    EXPECT_FALSE(driver.route().ended());
}

INSTANTIATE_TEST_SUITE_P(CourseStarts, FromEachStart, ::testing::Range<std::size_t>(0, 13),
                         [](const auto& info) { return CourseStartRun::nameOf(info.param); });

/// A ring and the start on it its lap begins from.
struct Ring {
    const char* name;
    std::size_t start;
    friend void PrintTo(const Ring& ring, std::ostream* out) { *out << ring.name; }
};

class RoundEachRing : public ::testing::TestWithParam<Ring> {};

TEST_P(RoundEachRing, ALapInLaneComesBackToTheStart) {
    EmptyRoads r(GetParam().start);
    const Vec3 start = r.car.transform().position();
    LaneFollower driver(*r.run.engine, r.run.lanes(), r.car);
    // The lap: where the way, in lane all round, comes back to the lane it began on.
    LaneRoute lap(r.run.lanes(), driver.route().stretches().front().lane, driver.route().stretches().front().from);
    lap.extend(20'000);
    float length = 0;
    for (std::size_t k = 1; k < lap.stretches().size() && length == 0; ++k)
        if (lap.stretches()[k].lane == lap.stretches().front().lane) length = lap.startOf(k) + lap.stretches().front().from;
    ASSERT_GT(length, 4000) << "the lane never comes back to itself";
    driveAndCheck(r, driver, 600, [&] { return driver.travelled() >= length; });
    EXPECT_LT((r.car.transform().position() - start).magnitude(), 10) << "back where it began";
}

INSTANTIATE_TEST_SUITE_P(Rings, RoundEachRing,
                         ::testing::Values(Ring{"CentralCircuitOutside", 0}, Ring{"CentralCircuitInside", 1},
                                           Ring{"UrbanLoopClockwise", 9}, Ring{"UrbanLoopAnticlockwise", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace freerun::test
