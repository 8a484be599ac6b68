#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/world/OpenDriveMap.h"
#include "tests/support/NearestLaneCheck.h"
#include "tests/support/XodrText.h"

namespace freerun::test {
namespace {

constexpr float mm = 1e-3f;

OpenDriveMap readData(const std::string& name) {
    return OpenDriveMap::read(std::string(FREERUN_TEST_DATA) + "/roads/" + name, ReadMode::strict);
}

/// The lane of a road's section and number, which must exist.
LaneId lane(const LaneGraph& graph, const std::string& road, int section, int number) {
    auto id = graph.find(road, section, number);
    EXPECT_TRUE(id) << "no lane " << number << " in section " << section << " of road " << road;
    return id.value_or(0);
}

std::vector<LaneId> sorted(std::vector<LaneId> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(LaneGraph, FollowsLanesThroughASectionChangeInABend) {
    auto map = readData("SectionChange.xodr");
    EXPECT_TRUE(map.warnings().empty());
    const LaneGraph& g = map.lanes();
    EXPECT_EQ(g.lanes().size(), 9u);
    const LaneId r1 = lane(g, "1", 0, -1), r2 = lane(g, "1", 0, -2), l1 = lane(g, "1", 0, 1);
    const LaneId b1 = lane(g, "1", 1, -1), b2 = lane(g, "1", 1, -2), b3 = lane(g, "1", 1, -3), bl1 = lane(g, "1", 1, 1);
    EXPECT_EQ(g.lane(r1).successors, std::vector<LaneId>{b1});
    EXPECT_EQ(g.lane(b2).predecessors, std::vector<LaneId>{r2});
    EXPECT_TRUE(g.lane(b3).predecessors.empty());  // it opens here
    // The left lanes carry traffic the other way, out of the bend into the straight.
    EXPECT_EQ(g.lane(bl1).successors, std::vector<LaneId>{l1});
    EXPECT_TRUE(g.lane(l1).successors.empty());

    // A driver's neighbours: the opposite carriageway is no neighbour.
    EXPECT_EQ(g.lane(r1).right, r2);
    EXPECT_FALSE(g.lane(r1).left);
    EXPECT_EQ(g.lane(r2).left, r1);
    EXPECT_EQ(g.lane(l1).right, lane(g, "1", 0, 2));
    EXPECT_FALSE(g.lane(l1).left);
    EXPECT_TRUE(g.canChange(r1, LaneGraph::Side::right, 50));   // broken
    EXPECT_FALSE(g.canChange(r2, LaneGraph::Side::right, 50));  // no neighbour there
    EXPECT_TRUE(g.canChange(b2, LaneGraph::Side::right, 30));   // the new lane, while broken
    EXPECT_FALSE(g.canChange(b2, LaneGraph::Side::right, 70));  // and once solid
    EXPECT_FALSE(g.canChange(b3, LaneGraph::Side::left, 70));   // one mark, both ways

    // Each lane's own length: the straight is 100 m for all; in the bend of radius 100 m through
    // one radian, the lanes outside it are longer and the one inside it shorter.
    EXPECT_NEAR(g.lane(r2).length, 100, mm);
    EXPECT_NEAR(g.lane(b1).length, 101.75, mm);
    EXPECT_NEAR(g.lane(b2).length, 105.25, mm);
    EXPECT_NEAR(g.lane(b3).length, 108.75, mm);
    EXPECT_NEAR(g.lane(bl1).length, 98.25, mm);
    EXPECT_FLOAT_EQ(g.lane(b1).speedLimit, 25);

    // Poses along the bend: on the lane's circle, heading along it.
    for (float d : {0.0f, 30.0f, 101.75f}) {
        const LanePose p = g.pose(b1, d);
        const double angle = d / 101.75;
        EXPECT_NEAR(p.position.x, 100 + 101.75 * std::sin(angle), mm) << d;
        EXPECT_NEAR(p.position.z, 100 - 101.75 * std::cos(angle), mm) << d;
        EXPECT_NEAR(p.yawDegrees, 90 - angle * 180 / std::numbers::pi, 1e-3) << d;
        EXPECT_NEAR(p.up.y, 1, 1e-6);
    }
    // Against s, a left lane faces west on the straight.
    EXPECT_NEAR(g.pose(l1, 10).yawDegrees, 270, 1e-3);
    EXPECT_NEAR(g.pose(l1, 10).position.x, 90, mm);
}

TEST(LaneGraph, JoinsAnOnRampAndTellsDecksApart) {
    auto map = readData("OnRamp.xodr");
    EXPECT_TRUE(map.warnings().empty());
    const LaneGraph& g = map.lanes();
    const LaneId ramp = lane(g, "20", 0, -1), entry = lane(g, "11", 0, -3), inner = lane(g, "11", 0, -2);
    EXPECT_EQ(g.lane(ramp).successors, std::vector<LaneId>{entry});
    EXPECT_EQ(g.lane(entry).predecessors, std::vector<LaneId>{ramp});
    EXPECT_TRUE(g.lane(entry).successors.empty());  // it tapers away
    EXPECT_EQ(g.lane(entry).type, LaneType::entry);
    EXPECT_EQ(g.lane(ramp).type, LaneType::onRamp);
    EXPECT_EQ(g.lane(lane(g, "10", 0, -1)).successors, std::vector<LaneId>{lane(g, "11", 0, -1)});
    EXPECT_EQ(g.lane(lane(g, "11", 0, 1)).successors, std::vector<LaneId>{lane(g, "10", 0, 1)});
    EXPECT_FALSE(g.find("12", 0, -3));  // a shoulder is no lane to drive
    EXPECT_NEAR(g.lane(ramp).speedLimit, 60 / 3.6, 1e-4);
    EXPECT_NEAR(g.lane(inner).speedLimit, 100 / 3.6, 1e-4);

    // Merging is allowed from the entry lane only.
    EXPECT_EQ(g.lane(entry).left, inner);
    EXPECT_TRUE(g.canChange(entry, LaneGraph::Side::left, 50));
    EXPECT_FALSE(g.canChange(inner, LaneGraph::Side::right, 50));
    EXPECT_NEAR(g.width(entry, 0), 3.5, mm);
    EXPECT_NEAR(g.width(entry, g.lane(entry).length), 0, mm);

    EXPECT_NEAR(g.lane(ramp).length, 100, mm);  // its centre is its reference line
    EXPECT_GT(g.lane(entry).length, 200);       // its centre drifts as it narrows
    EXPECT_LT(g.lane(entry).length, 200.1);
    // The ramp ends exactly where the entry lane starts.
    EXPECT_NEAR((g.pose(ramp, g.lane(ramp).length).position - g.pose(entry, 0).position).magnitude(), 0, mm);

    // The overpass crosses 8 m above the motorway at x = 150: the level decides.
    const LaneId below = lane(g, "10", 0, -1), above = lane(g, "30", 0, -1);
    auto low = g.nearest({150.5f, 0.3f, -1.75f});
    ASSERT_TRUE(low);
    EXPECT_EQ(low->lane, below);
    EXPECT_NEAR(low->distance, 150.5f, 0.01f);
    EXPECT_NEAR(low->offset, 0, 0.01f);
    EXPECT_NEAR(low->gap, 0.3f, 0.01f);
    auto high = g.nearest({150.5f, 8.2f, -1.75f});
    ASSERT_TRUE(high);
    EXPECT_EQ(high->lane, above);
    EXPECT_NEAR(high->distance, 48.25f, 0.01f);
    EXPECT_NEAR(high->offset, -1.25f, 0.01f);  // left of the centre of the northbound lane
    EXPECT_NEAR(high->gap, 0.2f, 0.01f);
    // Between the decks, nearer the upper one's underside, the upper deck is nearer.
    EXPECT_EQ(g.nearest({150.5f, 6, -1.75f})->lane, above);
    // Off every deck, by more than the reach asked for: nothing.
    EXPECT_FALSE(g.nearest({150, 0, -400}, 50));
    auto far = g.nearest({100, 0, -20}, 50);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->lane, lane(g, "10", 0, -2));
    EXPECT_NEAR(far->gap, 20 - 7, 0.01f);
}

TEST(LaneGraph, GoesThroughAJunctionByItsConnections) {
    auto map = readData("Junction.xodr");
    EXPECT_TRUE(map.warnings().empty());
    const LaneGraph& g = map.lanes();
    const LaneId in = lane(g, "1", 0, -1), straight = lane(g, "101", 0, -1), right = lane(g, "102", 0, -1);
    EXPECT_EQ(sorted(g.lane(in).successors), sorted({straight, right}));
    EXPECT_EQ(g.lane(straight).successors, std::vector<LaneId>{lane(g, "2", 0, -1)});
    EXPECT_EQ(g.lane(right).successors, std::vector<LaneId>{lane(g, "3", 0, -1)});
    EXPECT_EQ(g.lane(right).junction, "100");
    EXPECT_EQ(g.lane(in).junction, "");
    // Westbound, two ways in: straight through from the east, and turning left from the south.
    const LaneId out = lane(g, "1", 0, 1), back = lane(g, "101", 0, 1), left = lane(g, "103", 0, -1);
    EXPECT_EQ(sorted(g.lane(out).predecessors), sorted({back, left}));
    EXPECT_EQ(g.lane(lane(g, "2", 0, 1)).successors, std::vector<LaneId>{back});
    EXPECT_EQ(g.lane(lane(g, "3", 0, 1)).successors, std::vector<LaneId>{left});
    // The right turn hugs the inside of its 10 m arc; the left turn swings wide.
    EXPECT_NEAR(g.lane(right).length, 8.25 * std::numbers::pi / 2, mm);
    EXPECT_NEAR(g.lane(left).length, 11.75 * std::numbers::pi / 2, mm);
    EXPECT_NEAR(g.pose(right, g.lane(right).length).yawDegrees, 180, 1e-3);
    EXPECT_NEAR(g.pose(left, g.lane(left).length).yawDegrees, 270, 1e-3);
}

TEST(LaneGraph, KeepsLeftWhereTheRoadsRuleSaysSo) {
    auto map = OpenDriveMap::parse(
        xodrFile(xodrRoad("1", 100, xodrLine(0, 0, 0, 0, 100), xodrSection(0, 2, 2), "", " rule=\"LHT\"")), "lht.xodr",
        ReadMode::strict);
    const LaneGraph& g = map.lanes();
    // Left-hand traffic: the lanes left of the reference line run along it, the outer one on the
    // driver's left.
    const LaneId l1 = *g.find("1", 0, 1), l2 = *g.find("1", 0, 2), r1 = *g.find("1", 0, -1);
    EXPECT_NEAR(g.pose(l1, 10).yawDegrees, 90, 1e-3);
    EXPECT_NEAR(g.pose(l1, 10).position.x, 10, mm);
    EXPECT_NEAR(g.pose(r1, 10).yawDegrees, 270, 1e-3);
    EXPECT_EQ(g.lane(l1).left, l2);
    EXPECT_FALSE(g.lane(l1).right);
}


// The small motorway with its overpass 8 m up; the expressway's own table is a slow test.
TEST(LaneGraph, FindsTheLaneThatMeasuringEveryLaneFinds) {
    checkNearestAgainstEveryLane(readData("OnRamp.xodr").lanes(), 40, 16, 1);
}

}  // namespace
}  // namespace freerun::test
