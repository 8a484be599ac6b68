/*
 * Drives a track and the carts on it through an engine and compares lengths, places and directions
 * with values known from geometry. Rail sets up the engine, a track object and its waypoints; a
 * test then asks the track directly, or puts a cart on it and runs frames, after which the cart's
 * position in metres and the transform of its object must agree with the track. The shapes are
 * largely straights and rings, whose answers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/cart/Cart.h"
#include "platform/cart/CartTrack.h"
#include "platform/core/FieldEdit.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

// Starts at (0, 0, radius) and turns towards +x, so the fourth point of circle(12, 100) is (100,
// 0, 0). The last point does not repeat the first; closing the ring is left to the looped track.
std::vector<Vec3> circle(int points, float radius) {
    std::vector<Vec3> ring;
    for (int i = 0; i < points; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        ring.push_back({radius * std::sin(a), 0, radius * std::cos(a)});
    }
    return ring;
}

void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

/// A track object at `at` and, when asked, a cart object riding it.
struct Rail {
    // Declared in the order they are built: the object needs the engine and the track needs the
    // object. The references are good only while t lives.
    TestEngine t;
    GameObject& trackObject;
    CartTrack& track;

    explicit Rail(std::vector<Vec3> points, bool looped = false, Vec3 at = {})
        : trackObject(t.engine->createObject("Track")),
          track(static_cast<CartTrack&>(trackObject.addComponent(std::make_unique<CartTrack>()))) {
        trackObject.transform().setPosition(at);
        track.setWaypoints(std::move(points), looped);
    }

    Cart& cart(float speed, float position = 0) {
        // Track, speed and start are set before the component joins its object, so it never runs
        // without a track.
        auto made = std::make_unique<Cart>();
        made->track = &track;
        made->speed = speed;
        made->position = position;
        return static_cast<Cart&>(t.engine->createObject("Car").addComponent(std::move(made)));
    }
};

struct LengthCase {
    const char* name;
    std::vector<Vec3> points;
    bool looped;
    float expected;
};

class CartTrackLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CartTrackLength, MeasuresTheSmoothCurveInMetres) {
    Rail rail(GetParam().points, GetParam().looped);
    // Half a percent, plus a tenth of a millimetre so that an expected 0 leaves some room.
    // Straight chords through the 12 points of the ring would give 621.2 m against 628.3 m, off by
    // more than the 3.1 m allowed, so the curve itself has to be measured.
    EXPECT_NEAR(rail.track.length(), GetParam().expected, GetParam().expected * 0.005f + 1e-4f);
}

const float ringOf100 = 2 * std::numbers::pi_v<float> * 100;

// Repeating the first point at the end, as RingClosedByHand does, must not add length to a looped
// track, and a list of one point or none measures 0 rather than failing.
INSTANTIATE_TEST_SUITE_P(Tracks, CartTrackLength, ::testing::Values(
    LengthCase{"EvenStraight", {{0, 0, 0}, {0, 0, 400}, {0, 0, 800}}, false, 800},
    LengthCase{"UnevenStraight", {{0, 0, 0}, {0, 0, 10}, {0, 0, 700}}, false, 700},
    LengthCase{"RepeatedWaypoint", {{0, 0, 0}, {0, 0, 100}, {0, 0, 100}, {0, 0, 200}}, false, 200},
    LengthCase{"Ring", circle(12, 100), true, ringOf100},
    LengthCase{"RingOfTwoKilometres", circle(16, 2000 / (2 * std::numbers::pi_v<float>)), true, 2000},
    LengthCase{"RingClosedByHand", [] { auto r = circle(12, 100); r.push_back(r.front()); return r; }(), true,
               ringOf100},
    LengthCase{"OneWaypoint", {{5, 0, 5}}, false, 0},
    LengthCase{"NoWaypoints", {}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
    const char* name;
    float distance;
    Vec3 position;
};

class CartTrackOpenStraight : public ::testing::TestWithParam<PlaceCase> {};

// Unevenly spaced waypoints: only a true arc-length table puts 50 m halfway along.
TEST_P(CartTrackOpenStraight, PlacesByMetresInWorldSpaceAndClampsAtTheEnds) {
    Rail rail({{0, 0, 0}, {10, 0, 0}, {100, 0, 0}}, false, {10, 2, 5});
    expectNear(rail.track.positionAt(GetParam().distance), GetParam().position, 0.01f, "position");
    // Past either end the direction is still that of the track, not zero.
    expectNear(rail.track.tangentAt(GetParam().distance), {1, 0, 0}, 1e-3f, "tangent");
}

INSTANTIATE_TEST_SUITE_P(Distances, CartTrackOpenStraight, ::testing::Values(
    PlaceCase{"Start", 0, {10, 2, 5}}, PlaceCase{"InTheShortSegment", 5, {15, 2, 5}},
    PlaceCase{"Halfway", 50, {60, 2, 5}}, PlaceCase{"End", 100, {110, 2, 5}},
    PlaceCase{"BeforeTheStart", -20, {10, 2, 5}}, PlaceCase{"PastTheEnd", 150, {110, 2, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CartTrack, ALoopWrapsDistanceBothWaysAndStaysOnItsCurve) {
    Rail rail(circle(12, 100), true);
    const float length = rail.track.length();
    // The last distance is a metre short of the seam, so the 10 m step below crosses it.
    for (float d : {0.0f, 37.0f, 300.0f, length - 1}) {
        const std::string at = "at " + std::to_string(d);
        Vec3 p = rail.track.positionAt(d);
        expectNear(rail.track.positionAt(d + length), p, 0.05f, at + " plus a lap");
        expectNear(rail.track.positionAt(d - 2 * length), p, 0.05f, at + " less two laps");
        // Midway between two waypoints a straight chord would be only 96.6 m from the centre.
        EXPECT_NEAR(p.magnitude(), 100, 0.5f) << at;
        // Clockwise seen from above: the direction of travel is the radius turned a quarter right.
        expectNear(rail.track.tangentAt(d), Vec3{p.z, 0, -p.x} / p.magnitude(), 0.01f, at + " tangent");
        EXPECT_NEAR((rail.track.positionAt(d + 10) - p).magnitude(), 10, 0.05f) << at << ": 10 m on";
    }
}

TEST(CartTrack, TurnsWithItsObject) {
    Rail rail({{0, 0, 0}, {0, 0, 100}});
    // A quarter turn takes the track's +z to the world's +x, so waypoints count in the object's
    // own space.
    rail.trackObject.transform().setEulerAngles({0, 90, 0});
    expectNear(rail.track.positionAt(40), {40, 0, 0}, 0.01f, "position");
    expectNear(rail.track.tangentAt(40), {1, 0, 0}, 1e-3f, "tangent");
}

TEST(CartTrack, AnEditedWaypointListReshapesTheCurve) {
    Rail rail({{0, 0, 0}, {0, 0, 100}});
    // Goes through the field by name, not through setWaypoints(). The curve must follow either
    // way, so nothing measured from the old points may be kept.
    editField(rail.track, "waypoints", Value::Array{Value::Array{0, 0, 0}, Value::Array{0, 0, 250}});
    EXPECT_NEAR(rail.track.length(), 250, 0.01f);
    rail.track.setWaypoints({{0, 0, 0}, {30, 0, 0}}, false);
    expectNear(rail.track.positionAt(30), {30, 0, 0}, 0.01f, "after setWaypoints");
}

struct RideCase {
    const char* name;
    bool looped;
    float speed;
    float start;
    int frames;
    float timeScale;
    float expected;  // metres along the track afterwards, counted on past the lap on a loop
};

class CartRide : public ::testing::TestWithParam<RideCase> {};

TEST_P(CartRide, MovesSpeedTimesScaledFrameTimeAndPlacesItsObject) {
    const RideCase& c = GetParam();
    Rail rail(c.looped ? circle(12, 100) : std::vector<Vec3>{{0, 0, 0}, {0, 0, 100}}, c.looped);
    Cart& cart = rail.cart(c.speed, c.start);
    rail.t.engine->time().setTimeScale(c.timeScale);
    rail.t.frames(c.frames, 0.02);
    float expected = c.expected;
    // fmod keeps the sign of what it divides, so two laps are added first: -2 becomes length - 2,
    // about 626.3, instead of staying -2.
    if (c.looped) expected = std::fmod(expected + 2 * rail.track.length(), rail.track.length());
    EXPECT_NEAR(cart.position, expected, 0.01f);
    expectNear(cart.transform().position(), rail.track.positionAt(expected), 0.01f, "object");
}

// Expected is start + speed × 0.02 × frames × timeScale: 10 × 0.02 × 50 × 0.5 = 5 for HalfTime.
// The open track holds it to 0..100, so 95 + 20 gives 100; on the loop 600 + 40 = 640 comes round
// to about 11.7.
INSTANTIATE_TEST_SUITE_P(Rides, CartRide, ::testing::Values(
    RideCase{"Forward", false, 10, 0, 50, 1, 10},
    RideCase{"HalfTime", false, 10, 0, 50, 0.5f, 5},
    RideCase{"Paused", false, 10, 20, 50, 0, 20},
    RideCase{"StandingCart", false, 0, 42, 5, 1, 42},
    RideCase{"HeldAtTheEnd", false, 10, 95, 100, 1, 100},
    RideCase{"HeldAtTheStart", false, -10, 5, 100, 1, 0},
    RideCase{"BackwardsPastTheStartOfALoop", true, -10, 0, 10, 1, -2},
    RideCase{"OnPastTheEndOfALoop", true, 100, 600, 20, 1, 640}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeadingCase {
    const char* name;
    std::vector<Vec3> points;
};

class CartHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(CartHeading, FacesAlongTheTrackWithoutRoll) {
    Rail rail(GetParam().points);
    // Speed 0 shows that the heading comes from the track and not from movement. In Bend, 30 m
    // lies past the level first 20 m, where the track climbs and turns at once.
    Cart& cart = rail.cart(0, 30);
    rail.t.frames(1);
    expectNear(cart.transform().forward(), rail.track.tangentAt(30), 1e-3f, "forward");
    EXPECT_NEAR(cart.transform().right().y, 0, 1e-4f) << "roll";
}

INSTANTIATE_TEST_SUITE_P(Tracks, CartHeading, ::testing::Values(
    HeadingCase{"East", {{0, 0, 0}, {100, 0, 0}}},
    HeadingCase{"South", {{0, 0, 0}, {0, 0, -100}}},
    HeadingCase{"Uphill", {{0, 0, 0}, {0, 20, 100}}},
    HeadingCase{"DownhillWest", {{0, 0, 0}, {-100, -30, 0}}},
    HeadingCase{"Bend", {{0, 0, 0}, {0, 0, 20}, {20, 5, 40}, {60, 5, 40}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cart, StandsStillWhileItsObjectIsOffAndGoesOnFromThere) {
    Rail rail({{0, 0, 0}, {0, 0, 100}});
    Cart& cart = rail.cart(10);
    rail.t.frames(10);
    cart.gameObject().setActive(false);
    // Would be another 5 m if the cart ran while off; switched on again, it goes on from 2 m
    // without catching up.
    rail.t.frames(25);
    EXPECT_NEAR(cart.position, 2, 1e-3f);
    expectNear(cart.transform().position(), {0, 0, 2}, 1e-3f, "while off");
    cart.gameObject().setActive(true);
    rail.t.frames(10);
    EXPECT_NEAR(cart.position, 4, 1e-3f);
    expectNear(cart.transform().position(), {0, 0, 4}, 1e-3f, "back on");
}

TEST(Cart, SetPositionPlacesTheObjectAtOnceEvenWhileItIsOff) {
    Rail rail({{0, 0, 0}, {100, 0, 0}}, false, {0, 1, 0});
    Cart& cart = rail.cart(10);
    rail.t.frames(1);
    cart.gameObject().setActive(false);
    // No frame runs between this and the checks, so setPosition() itself has to move and turn the
    // object. The five frames after that add 1 m, giving 31.
    cart.setPosition(30);
    EXPECT_FLOAT_EQ(cart.position, 30);
    expectNear(cart.transform().position(), {30, 1, 0}, 1e-3f, "placed");
    expectNear(cart.transform().forward(), {1, 0, 0}, 1e-3f, "facing");
    cart.gameObject().setActive(true);
    rail.t.frames(5);
    EXPECT_NEAR(cart.position, 31, 1e-3f);
}

}  // namespace
}  // namespace freerun::test
