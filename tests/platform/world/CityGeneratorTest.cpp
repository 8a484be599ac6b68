/*
 * Builds one synthetic road network and checks the cities that CityGenerator plans around it. The
 * same decks, barriers and pillars serve twice: they fill the ClearanceMap handed to the
 * generator, and they become the RoadSolid outlines that tooClose measures by plain geometry, so
 * the map is not judged by its own answers. The network is built once and shared as a constant,
 * while each generator test makes its own plan from spec(), sometimes altered first. The
 * parameterised points question the map directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Quat.h"
#include "platform/world/CityGenerator.h"
#include "platform/world/ClearanceMap.h"
#include "tests/platform/world/ClearanceCheck.h"

namespace freerun::test {
namespace {

// Thickness of the decks in metres, given to both the map and solidOf so that they agree on the
// underside: 30 - 1.2 = 28.8 m for the raised deck.
constexpr float slab = 1.2f;

/// A small network: a deck 30 m up running diagonally across the plan on pillars, with barriers
/// along both edges, and a street deck on the ground across it.
struct Network {
    DeckIndex decks;
    std::vector<OrientedBox> barriers, pillars;
    ClearanceMap map;

    Network() {
        // Radians for sin and cos; angleAxis below takes the same 35 in degrees. The two must
        // agree, or the barriers and pillars would stand askew to the deck.
        const float yaw = 35 * std::numbers::pi_v<float> / 180;
        const Vec3 along{std::sin(yaw), 0, std::cos(yaw)}, across{std::cos(yaw), 0, -std::sin(yaw)};
        const Quat turn = Quat::angleAxis(35, {0, 1, 0});
        // Each 20 m step is a rectangle 14 m wide, split into two triangles along one diagonal.
        for (float s = -1200; s < 1200; s += 20) {
            const Vec3 a = along * s + Vec3{0, 30, 0}, b = along * (s + 20) + Vec3{0, 30, 0};
            decks.add({a - across * 7, a + across * 7, b + across * 7, {}});
            decks.add({a - across * 7, b + across * 7, b - across * 7, {}});
            // Centred half a step on with a half length of 10 m, so consecutive barriers meet end
            // to end. At 7.2 m out and 0.2 m half width, the inner face lies on the deck's edge at
            // 7 m; the heights run from 29.7 to 31.3 m.
            for (float side : {-7.2f, 7.2f}) barriers.push_back({a + along * 10 + across * side + Vec3{0, 0.5f, 0}, turn, {0.2f, 0.8f, 10}});
            // Every fourth step, so one stands at the origin, where a test point expects it. The
            // centre is at 14.4 m and the half height is 14.4 m: from the ground to the slab's
            // underside.
            if (static_cast<int>(s) % 80 == 0) pillars.push_back({a + Vec3{0, -15.6f, 0}, turn, {1, 14.4f, 1}});
        }
        for (float x = -1200; x < 1200; x += 20) {
            decks.add({{x, 0, 300}, {x, 0, 312}, {x + 20, 0, 312}, {}});
            decks.add({{x, 0, 300}, {x + 20, 0, 312}, {x + 20, 0, 300}, {}});
        }
        // The index is finished after the last triangle and before the map reads it.
        decks.finish();
        map.keepClearOf(decks, slab);
        for (const OrientedBox& b : barriers) map.keepClearOf(b);
        for (const OrientedBox& b : pillars) map.keepClearOf(b);
    }

    // The network again as outlines and height ranges, taken from the same lists that the map was
    // filled from.
    std::vector<RoadSolid> solids() const {
        std::vector<RoadSolid> out;
        for (const DeckIndex::Triangle& t : decks.triangles()) out.push_back(solidOf(t, slab));
        for (const OrientedBox& b : barriers) out.push_back(solidOf(b, "a barrier"));
        for (const OrientedBox& b : pillars) out.push_back(solidOf(b, "a pillar"));
        return out;
    }
};

// Built at the first call and kept, so the tests share one map instead of filling it again for
// each.
const Network& network() {
    static const Network n;
    return n;
}

// A square of 2 km with one centre, a strip of sea along its high-z side, a clearing and a
// sightline. Only the seed varies between calls.
CitySpec spec(std::uint32_t seed = 7) {
    CitySpec s;
    s.seed = seed;
    s.extent = {-1000, -1000, 1000, 1000};
    s.centres = {{0, 0}};
    s.sea = {{-1000, 800, 1000, 1000}};
    s.clearings = {{300, -600, 500, -400}};
    s.sightlines = {{{-600, 20, -900}, 20}};
    return s;
}

// A place in the plan and the inclusive bounds of the ceiling expected there. Equal bounds demand
// an exact value, as for ClearanceMap::open; an upper bound of -10 means that not even something
// at ground level fits.
struct Point {
    const char* name;
    float x, z;
    float lowest, highest;
};

class ClearanceMapPoints : public ::testing::TestWithParam<Point> {};

TEST_P(ClearanceMapPoints, AllowWhatKeepsTenMetresClear) {
    const Point& p = GetParam();
    // Asks about a square of 2 m round the point. Under the raised deck the answer should be near
    // 28.8 - 10 = 18.8 m.
    const float ceiling = network().map.ceilingOver(p.x - 1, p.z - 1, p.x + 1, p.z + 1);
    EXPECT_GE(ceiling, p.lowest);
    EXPECT_LE(ceiling, p.highest);
}

// The elevated deck's slab is 28.8 m up; its pillars stand every 80 m along the middle.
INSTANTIATE_TEST_SUITE_P(
    Plan, ClearanceMapPoints,
    ::testing::Values(Point{"FarFromEverything", -700, 700, ClearanceMap::open, ClearanceMap::open},
                      Point{"UnderTheDeckBetweenPillars", 40 * 0.5736f, 40 * 0.8192f, 18, 18.8f},
                      Point{"OnAPillar", 0, 0, -1e9f, -10},
                      Point{"BesideTheGroundStreet", -600, 315, -1e9f, -10},
                      Point{"FortyMetresFromTheDeck", 40 * 0.8192f - 200 * 0.5736f, -40 * 0.5736f - 200 * 0.8192f,
                            ClearanceMap::open, ClearanceMap::open}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CityGenerator, NothingStandsWithinTenMetresOfADeckABarrierOrAPillar) {
    const CityPlan plan = CityGenerator::generate(spec(), network().map);
    // Without this an empty or sparse city would pass, since there would be little or nothing for
    // tooClose to find.
    ASSERT_GT(plan.buildings, 200u);
    for (const std::string& problem : tooClose(plan, network().solids(), ClearanceMap::clearance)) ADD_FAILURE() << problem;
}

TEST(CityGenerator, BuildsRoundTheRoadsFromHousesToTowersAndNothingOnTheWaterOrTheClearings) {
    const CitySpec s = spec();
    const CityPlan plan = CityGenerator::generate(s, network().map);
    float tallest = 0, lowest = 1e9f;
    bool underTheDeck = false;
    for (const CityBlock& block : plan.blocks)
        for (const CityBox& b : block.solids) {
            for (const PlanRect& r : {s.sea[0], s.clearings[0]})
                EXPECT_FALSE(r.overlaps({b.min.x, b.min.z, b.max.x, b.max.z})) << "a box at " << b.min.x << ", " << b.min.z;
            // Only windowed boxes standing on the ground count towards the heights, so an upper
            // tier, a roof or a mast does not distort them.
            if (b.windowSeed > 0 && b.min.y == 0) {
                tallest = std::max(tallest, b.max.y);
                lowest = std::min(lowest, b.max.y);
            }
            // Under the elevated deck's middle, between its pillars.
            underTheDeck |= network().map.ceilingOver(b.min.x, b.min.z, b.max.x, b.max.z) < 30;
        }
    EXPECT_GT(tallest, 100) << "towers near the centre";
    EXPECT_LT(lowest, 12) << "houses towards the edges";
    EXPECT_LE(tallest, CityGenerator::tallest);
    EXPECT_TRUE(underTheDeck) << "low buildings stand under the deck";
    // Stops the test here if the count is wrong, because the next line indexes the first
    // rectangle.
    ASSERT_EQ(plan.sea.size(), 1u);
    EXPECT_EQ(plan.sea[0], s.sea[0]);
}

// The city draws a box without an underside unless it hangs: whatever else stands must rest on
// the ground or wholly on the top of another box, where its underside never shows.
TEST(CityGenerator, EveryBoxButThoseThatHangRestsOnTheGroundOrOnAnotherBox) {
    const CityPlan plan = CityGenerator::generate(spec(), network().map);
    // Both kinds are counted so that the test cannot pass merely because the city holds neither.
    std::size_t hanging = 0, stacked = 0;
    for (const CityBlock& block : plan.blocks)
        for (const CityBox& b : block.solids) {
            if (b.hangs) {
                ++hanging;
                continue;
            }
            if (b.min.y == 0) continue;
            // The support must be in the same block and its top must equal this underside exactly,
            // with no tolerance. Its footprint must contain the whole box; flush edges are
            // allowed.
            const bool onTop = std::any_of(block.solids.begin(), block.solids.end(), [&](const CityBox& under) {
                return under.max.y == b.min.y && under.min.x <= b.min.x && under.min.z <= b.min.z &&
                       under.max.x >= b.max.x && under.max.z >= b.max.z;
            });
            EXPECT_TRUE(onTop) << "a box at " << b.min.x << ", " << b.min.y << ", " << b.min.z << " stands on nothing";
            ++stacked;
        }
    EXPECT_GT(hanging, 0u) << "the parks' tree crowns";
    EXPECT_GT(stacked, 0u) << "roofs, stepped tops, crowns and masts";
}

TEST(CityGenerator, TheSameSeedGivesTheSameCityAndAnotherSeedAnother) {
    // Flattens a plan to six numbers a box. Comparing the lists is exact and depends on order, so
    // the same seed must also give blocks and boxes in the same sequence.
    auto boxes = [](const CityPlan& plan) {
        std::vector<float> out;
        for (const CityBlock& block : plan.blocks)
            for (const CityBox& b : block.solids) out.insert(out.end(), {b.min.x, b.min.z, b.max.x, b.max.y, b.max.z, b.color.r});
        return out;
    };
    const auto first = boxes(CityGenerator::generate(spec(7), network().map));
    EXPECT_EQ(first, boxes(CityGenerator::generate(spec(7), network().map)));
    EXPECT_NE(first, boxes(CityGenerator::generate(spec(8), network().map)));
}

TEST(CityGenerator, NothingStandsInTheViewAheadOfASightline) {
    const CitySpec s = spec();
    const Sightline& sight = s.sightlines[0];
    const float yaw = sight.yaw * std::numbers::pi_v<float> / 180;
    // A yaw of 0 looks along +z. The direction has no height, so the view stays at the sightline's
    // own 20 m and lower buildings may stand beneath it.
    const Vec3 ahead{std::sin(yaw), 0, std::cos(yaw)};
    const CityPlan plan = CityGenerator::generate(s, network().map);
    std::size_t beside = 0;
    for (const CityBlock& block : plan.blocks)
        for (const CityBox& b : block.solids) {
            // Walks the view in steps of 1 m, both ends included, and the first box holding a
            // sample ends the test.
            for (float d = 0; d <= CityGenerator::sightDistance; d += 1) {
                const Vec3 p = sight.from + ahead * d;
                ASSERT_FALSE(p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z &&
                             p.z <= b.max.z)
                    << "a box " << d << " m ahead";
            }
            const Vec3 mid = (b.min + b.max) * 0.5f - sight.from;
            // The dot product is the distance along the view, whatever the offset to the side.
            // Counting boxes between 0 and sightDistance shows that the view was not kept free by
            // leaving the whole area empty.
            beside += Vec3::dot(mid, ahead) > 0 && Vec3::dot(mid, ahead) < CityGenerator::sightDistance;
        }
    EXPECT_GT(beside, 10u) << "the city still stands along the view";
}

TEST(CityGenerator, AnExtentWithNoRoomGivesNoCity) {
    CitySpec s = spec();
    // Zero width and depth, with the centre, sea and clearing left as they were: the extent alone
    // must rule out blocks and ground.
    s.extent = {0, 0, 0, 0};
    const CityPlan plan = CityGenerator::generate(s, network().map);
    EXPECT_TRUE(plan.blocks.empty());
    EXPECT_TRUE(plan.ground.empty());
}

}  // namespace
}  // namespace freerun::test
