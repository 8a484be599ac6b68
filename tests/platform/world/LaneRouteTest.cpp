#include <gtest/gtest.h>

#include "platform/world/LaneRoute.h"
#include "platform/world/OpenDriveMap.h"

namespace freerun::test {
namespace {

/// The motorway with an on-ramp whose entry lane tapers away, where the marks let cars move from
/// the entry lane onto the motorway but not the other way.
class LaneRouteOnRamp : public ::testing::Test {
protected:
    LaneId lane(const std::string& road, int number) const {
        auto id = graph.find(road, 0, number);
        EXPECT_TRUE(id) << "no lane " << number << " on road " << road;
        return id.value_or(0);
    }
    std::vector<LaneId> lanesOf(const LaneRoute& route) const {
        std::vector<LaneId> out;
        for (const auto& s : route.stretches()) out.push_back(s.lane);
        return out;
    }

    OpenDriveMap map = OpenDriveMap::read(std::string(FREERUN_TEST_DATA) + "/roads/OnRamp.xodr", ReadMode::strict);
    const LaneGraph& graph = map.lanes();
};

TEST_F(LaneRouteOnRamp, MovesOffATaperOntoTheMotorwayAndEndsWhereTheLanesEnd) {
    LaneRoute route(graph, lane("20", -1), 0);
    route.extend(10'000);
    // Over as soon as it is on the entry lane, where it is at full width and the marks allow it,
    // to the same place beside it.
    EXPECT_EQ(lanesOf(route), (std::vector<LaneId>{lane("20", -1), lane("11", -2), lane("12", -2)}));
    EXPECT_TRUE(route.ended());
    const auto& s = route.stretches();
    EXPECT_FLOAT_EQ(s[0].to, graph.lane(lane("20", -1)).length);
    EXPECT_NEAR(s[1].from, 0, 0.5f);
    EXPECT_FLOAT_EQ(s[2].from, 0);
    EXPECT_FLOAT_EQ(s[2].to, graph.lane(lane("12", -2)).length);
    EXPECT_NEAR(route.length(), 100 + (200 - s[1].from) + 300, 1e-3f);
    EXPECT_TRUE(route.movesAcrossAfter(0));
    EXPECT_FALSE(route.movesAcrossAfter(1));

    // Read by metres along it: the end of one stretch is the start of the next.
    EXPECT_EQ(route.locate(route.startOf(2)).first, 2u);
    EXPECT_FLOAT_EQ(route.locate(route.startOf(2) + 40).second, 40);
    const LanePose last = route.pose(route.length() + 100);
    EXPECT_NEAR(last.position.x, 800, 1e-2f);
}

TEST_F(LaneRouteOnRamp, MovesWhereTheDriverChoosesOnlyWhereTheMarksAllow) {
    struct Case {
        int from;
        LaneRoute::Move move;
        int onMerge;  // the lane taken on along the merge
    };
    const Case cases[] = {
        {-1, LaneRoute::Move::right, -2},  // across the broken line
        {-2, LaneRoute::Move::right, -2},  // not into the entry lane
        {-2, LaneRoute::Move::left, -1},
        {-1, LaneRoute::Move::left, -1},   // over the centre line is no lane of this way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.move == LaneRoute::Move::left ? " left" : " right"));
        const LaneId merge = lane("11", c.from);
        LaneRoute::Choices choices;
        choices.move = [&](LaneId id) { return id == merge ? c.move : LaneRoute::Move::stay; };
        LaneRoute route(graph, lane("10", c.from), 250, choices);
        route.extend(400);
        ASSERT_FALSE(route.stretches().empty());
        EXPECT_EQ(graph.lane(route.stretches().back().lane).number, c.onMerge);
        EXPECT_FLOAT_EQ(route.length(), 400);
    }
}

TEST_F(LaneRouteOnRamp, LaidOutBitByBitIsTheSameWay) {
    LaneRoute whole(graph, lane("20", -1), 30), steps(graph, lane("20", -1), 30);
    whole.extend(500);
    for (float m = 7; m < 500; m += 7) steps.extend(m);
    steps.extend(500);
    ASSERT_EQ(steps.stretches().size(), whole.stretches().size());
    for (std::size_t i = 0; i < whole.stretches().size(); ++i) {
        EXPECT_EQ(steps.stretches()[i].lane, whole.stretches()[i].lane);
        EXPECT_NEAR(steps.stretches()[i].from, whole.stretches()[i].from, 1e-3f);
        EXPECT_NEAR(steps.stretches()[i].to, whole.stretches()[i].to, 1e-3f);
    }
}

TEST(LaneRoute, TakesTheSuccessorTheDriverPicksThroughAJunction) {
    auto map = OpenDriveMap::read(std::string(FREERUN_TEST_DATA) + "/roads/Junction.xodr", ReadMode::strict);
    const LaneGraph& g = map.lanes();
    const LaneId in = *g.find("1", 0, -1);
    for (const std::string wanted : {"101", "102"}) {
        LaneRoute::Choices choices;
        choices.successor = [&](const LaneGraph::Lane& lane) {
            for (std::size_t i = 0; i < lane.successors.size(); ++i)
                if (g.lane(lane.successors[i]).road == wanted) return i;
            return std::size_t{99};
        };
        LaneRoute route(g, in, 0, choices);
        route.extend(150);
        ASSERT_GE(route.stretches().size(), 2u);
        EXPECT_EQ(g.lane(route.stretches()[1].lane).road, wanted);
    }
}

}  // namespace
}  // namespace freerun::test
