/*
 * Checks the expressway file that ships with the game: that the generator still makes it byte for
 * byte from its design, and that it can be driven as the game needs. The tests share one map, read
 * before the first of them and only looked at afterwards. Most of them walk its lane graph,
 * forwards from the starts to measure room and reach, or backwards from a fork to gather its
 * signs. The helpers onwards and partsThere define where a car may go and where a road forks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/world/NetworkChecker.h"
#include "platform/world/OpenDriveMap.h"
#include "tests/support/ShippedStarts.h"
#include "tools/roadgen/Design.h"
#include "tools/roadgen/Network.h"
#include "tools/roadgen/XodrWriter.h"

namespace freerun::test {
namespace {

const std::string shipped = FREERUN_CONTENT_DIR "/roads/Expressway.xodr";

// Read as binary so that the comparison sees the exact bytes. An unreadable file gives an empty
// text.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedExpressway : public ::testing::Test {
protected:
    static void SetUpTestSuite() { map = new OpenDriveMap(OpenDriveMap::read(shipped, ReadMode::strict)); }
    static void TearDownTestSuite() { delete map; }
    // Owned by the suite: set before its first test, deleted after its last. Within these tests
    // the plain name means this pointer, so the container has to be written std::map.
    static inline OpenDriveMap* map = nullptr;

    static const LaneGraph& graph() { return map->lanes(); }

    /// The lanes a car may go on to: the next along, and those beside it where the marks let it
    /// change somewhere along the way.
    static std::vector<LaneId> onwards(LaneId id) {
        const LaneGraph::Lane& l = graph().lane(id);
        std::vector<LaneId> out = l.successors;
        for (auto [side, to] : {std::pair{LaneGraph::Side::left, l.left}, std::pair{LaneGraph::Side::right, l.right}}) {
            if (!to) continue;
            // Asks every 5 m from the lane's start, so a lane of 12 m is tried at 0, 5 and 10. One
            // place where the marks allow it is enough, and the break keeps the neighbour from
            // being added twice.
            for (float d = 0; d <= l.length; d += 5)
                if (graph().canChange(id, side, d)) {
                    out.push_back(*to);
                    break;
                }
        }
        return out;
    }

    /// Whether the junction a car enters on `lane`, coming from `from`, is one where lanes part.
    static bool partsThere(LaneId from) {
        // Looks at all lanes of the same road and section, not just this one: a lane with a single
        // successor still lies before a fork if its neighbour leads to another road. Lanes that
        // all continue on one road give a set of one, which is no fork.
        const LaneGraph::Lane& came = graph().lane(from);
        std::set<std::string> roads;
        for (const LaneGraph::Lane& l : graph().lanes())
            if (l.road == came.road && l.section == came.section)
                for (LaneId s : l.successors) roads.insert(graph().lane(s).road);
        return roads.size() > 1;
    }
};

TEST_F(ShippedExpressway, IsWhatTheGeneratorMakesOfItsDesignWithNothingWrong) {
    using namespace roadgen;
    const Design design = Design::read(FREERUN_ROADGEN_DESIGN);
    // A change to the design or to the generator without a regenerated file fails here.
    EXPECT_EQ(writeXodr(Network(design), design.name), fileText(shipped))
        << "regenerate it: build/release/tools/roadgen/roadgen tools/roadgen/Expressway.json content/roads/Expressway.xodr";
    for (const NetworkFinding& f : NetworkChecker::checkFile(shipped)) ADD_FAILURE() << f.message();
}

TEST_F(ShippedExpressway, EveryStartLiesOnADrivingLaneFacingItsWayWithRoomAhead) {
    for (const ShippedStart& start : shippedStarts) {
        SCOPED_TRACE(start.name);
        const auto at = graph().nearest(start.position, 2);
        ASSERT_TRUE(at) << "no lane under it";
        const LanePose pose = graph().pose(at->lane, at->distance);
        // The offset may reach half the lane's width at that point, so the start lies within the
        // lane's edges.
        EXPECT_LE(std::abs(at->offset), graph().width(at->lane, at->distance) / 2);
        // The remainder brings the difference into -180 to 180, so that 359 against 1 counts as 2
        // degrees and not 358.
        EXPECT_LE(std::abs(std::remainder(pose.yawDegrees - start.rotation.y, 360.0f)), 2.0f);
        // The start must stand on the deck or at most 15 cm over it, never below.
        const float below = start.position.y - pose.position.y;
        EXPECT_GE(below, 0);
        EXPECT_LE(below, 0.15f);
        // At least 300 m before the lanes next part, the lane the start is on running on.
        float ahead = graph().lane(at->lane).length - at->distance;
        LaneId lane = at->lane;
        // Adds whole lanes until 300 m are reached: 120 m left on the first and two of 100 m make
        // 320. A lane with no successor or several fails at once.
        while (ahead < 300) {
            const auto& next = graph().lane(lane).successors;
            ASSERT_EQ(next.size(), 1u) << "the lane ends " << ahead << " m on";
            // Leaves the loop with less than 300 m, so a fork that comes too soon fails the check
            // below.
            if (!graph().lane(next.front()).junction.empty() && partsThere(lane)) break;
            lane = next.front();
            ahead += graph().lane(lane).length;
        }
        EXPECT_GE(ahead, 300);
    }
}

TEST_F(ShippedExpressway, EveryCourseStartReachesEveryOtherByDriving) {
    std::vector<LaneId> starts;
    // The course starts must be the first thirteen entries of shippedStarts.
    for (int i = 0; i < 13; ++i) starts.push_back(graph().nearest(shippedStarts[i].position, 2)->lane);
    for (int i = 0; i < 13; ++i) {
        // A new search from each start, because lanes run one way: reaching B from A says nothing
        // about the way back.
        std::set<LaneId> seen{starts[i]};
        std::vector<LaneId> todo{starts[i]};
        while (!todo.empty()) {
            const LaneId id = todo.back();
            todo.pop_back();
            for (LaneId n : onwards(id))
                if (seen.insert(n).second) todo.push_back(n);
        }
        for (int j = 0; j < 13; ++j)
            EXPECT_TRUE(seen.count(starts[j])) << shippedStarts[j].name << " cannot be reached from " << shippedStarts[i].name;
    }
}

TEST_F(ShippedExpressway, BeforeEachPlaceWhereLanesPartASignNamesTheCoursesEachWayLeadsTo) {
    const std::set<std::string> courses{"Central Circuit", "North Course", "East Line", "South Course",
                                        "Bay Route",       "Urban Loop",   "New Central Circuit"};
    // Lanes name their road by id, while the signs hang on the network's roads, which are listed
    // by position.
    std::map<std::string, std::size_t> roadIndex;
    for (std::size_t i = 0; i < map->network().roads().size(); ++i) roadIndex[map->network().roads()[i].id()] = i;
    std::set<std::string> checked;
    int diverges = 0;
    for (const LaneGraph::Lane& lane : graph().lanes()) {
        // The order of these conditions matters. The road is marked as checked only once a fork is
        // found, because an earlier section of the same road may not part; marking it then would
        // skip the section that does.
        if (!lane.junction.empty() || !partsThere(lane.id) || !checked.insert(lane.road).second) continue;
        ++diverges;
        // Back up the lanes for a kilometre and a half, gathering the signs on the way.
        std::vector<std::string> signs;
        std::set<std::string> roads;
        float back = 0;
        // Goes back by the first predecessor only, and stops at 1500 m or where no lane leads in.
        // The length is added after the signs are taken, so the road on which the distance is
        // reached still counts.
        for (LaneId at = lane.id; back < 1500;) {
            // A road of several sections is met more than once on the way; its signs are taken the
            // first time.
            if (roads.insert(graph().lane(at).road).second)
                for (const auto& signal : map->network().roads()[roadIndex.at(graph().lane(at).road)].record().signals)
                    signs.push_back(signal.text);
            back += graph().lane(at).length;
            if (graph().lane(at).predecessors.empty()) break;
            at = graph().lane(at).predecessors.front();
        }
        SCOPED_TRACE("lanes part after road " + lane.road);
        ASSERT_FALSE(signs.empty());
        bool named = false;
        for (const std::string& text : signs) {
            int lines = 0, known = 0;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line); ++lines)
                for (const std::string& course : courses)
                    if (line.find(course) != std::string::npos) {
                        ++known;
                        // Counts a line once: "New Central Circuit" also contains "Central
                        // Circuit" and would otherwise count as two.
                        break;
                    }
            // A sign fits when it has exactly two lines and each names a course, as "Bay Route"
            // over "East Line" does. One such sign on the way is enough.
            named = named || (lines == 2 && known == 2);
        }
        EXPECT_TRUE(named) << signs.front();
    }
    // Without this floor, a map in which no fork was recognised would pass the loop unchecked.
    EXPECT_GE(diverges, 10);
}

TEST_F(ShippedExpressway, HasSixtyKilometresOfMainLineAndTenInterchanges) {
    double mainLine = 0;
    std::set<std::string> junctions;
    for (const OpenDriveRoad& road : map->network().roads()) {
        // Roads inside a junction add nothing to the length; they are gathered by junction id, so
        // one with several connecting roads counts once.
        if (road.inJunction()) {
            junctions.insert(road.record().junction);
            continue;
        }
        // Only the right-hand lanes of the first section decide whether a road counts. Its length
        // is added once, however many lanes it has.
        const auto& lanes = road.sections().front().right;
        if (std::any_of(lanes.begin(), lanes.end(), [](const auto& l) { return l.record.type == "driving"; }))
            mainLine += road.length();
    }
    EXPECT_GE(mainLine, 60000);
    EXPECT_GE(junctions.size(), 10u);
}

}  // namespace
}  // namespace freerun::test
