#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>

#include "platform/world/NetworkChecker.h"
#include "platform/world/OpenDriveError.h"
#include "tests/support/RingRoad.h"
#include "tests/support/RoadFiles.h"
#include "tests/support/XodrText.h"

namespace freerun::test {
namespace {

using Kind = NetworkFinding::Kind;

const std::string fixtures = std::string(FREERUN_TEST_DATA) + "/roads/netconvert/";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

/// A straight road with a lane each way from (x, y) along `heading`, `elevation` up, climbing at `grade`.
std::string straight(const std::string& id, double x, double y, double heading, double length, double elevation,
                     double grade = 0, const std::string& objects = "") {
    return xodrRoad(id, length, xodrLine(0, x, y, heading, length), xodrSection(0, 1, 1),
                    "<elevationProfile><elevation s=\"0\" a=\"" + xodrNumber(elevation) + "\" b=\"" + xodrNumber(grade) +
                        "\" c=\"0\" d=\"0\"/></elevationProfile>" + objects);
}

/// A road crossing the ring's first quarter radially, `above` metres over its deck.
std::string crossing(double above) {
    const double a = std::numbers::pi / 4;
    return straight("X", 200 * std::cos(a), 200 * std::sin(a), a, 200, 10 + above);
}

std::map<Kind, int> kindsIn(const std::vector<NetworkFinding>& findings) {
    std::map<Kind, int> kinds;
    for (const NetworkFinding& f : findings) ++kinds[f.kind];
    return kinds;
}

std::vector<NetworkFinding> checkText(const std::string& text) {
    const TempFolder folder;
    return NetworkChecker::checkFile(folder.write("net.xodr", text));
}

TEST(NetworkChecker, FindsNothingWrongWithAClosedElevatedRing) {
    const auto findings = checkText(ringText());
    for (const NetworkFinding& f : findings) ADD_FAILURE() << f.message();
}

struct BrokenNetwork {
    const char* what;
    std::function<std::string()> text;
    Kind kind;
    int count;
    const char* says;
};

class BrokenNetworks : public ::testing::TestWithParam<BrokenNetwork> {};

TEST_P(BrokenNetworks, AreToldWhatIsWrongAndWhere) {
    const BrokenNetwork& c = GetParam();
    const auto findings = checkText(c.text());
    int found = 0;
    for (const NetworkFinding& f : findings) {
        if (f.kind != c.kind) continue;
        ++found;
        EXPECT_NE(f.message().find(c.says), std::string::npos) << c.what << ": " << f.message();
    }
    EXPECT_EQ(found, c.count) << c.what;
    if (found != c.count)
        for (const NetworkFinding& f : findings) ADD_FAILURE() << f.message();
}

// A quadratic bump of width: nothing at either end, 3.5 m in the middle.
const std::string taper = "<width sOffset=\"0\" a=\"0\" b=\"" + xodrNumber(14 / (150 * std::numbers::pi)) + "\" c=\"" +
                          xodrNumber(-14 / std::pow(150 * std::numbers::pi, 2)) + "\" d=\"0\"/>";

INSTANTIATE_TEST_SUITE_P(Table, BrokenNetworks, ::testing::Values(
    // A third lane at full width from one end of a road to the other, linked to nothing.
    BrokenNetwork{"an open end",
                  [] { return replaced(ringText(), "<lane id=\"-2\" type=\"driving\"><link><predecessor id=\"-2\"/><successor id=\"-2\"/></link><width sOffset=\"0\" a=\"3.5\" b=\"0\" c=\"0\" d=\"0\"/></lane></right>",
                                       "<lane id=\"-2\" type=\"driving\"><link><predecessor id=\"-2\"/><successor id=\"-2\"/></link><width sOffset=\"0\" a=\"3.5\" b=\"0\" c=\"0\" d=\"0\"/></lane>" +
                                           xodrLane(-3) + "</right>"); },
                  Kind::openEnd, 2, "road \"0\", laneSection 0, lane -3: the lane"},
    // A lane that opens from nothing and narrows back to nothing, as at an on-ramp's merge.
    BrokenNetwork{"a merge's taper is no open end",
                  [] { return replaced(ringText(), "<lane id=\"-2\" type=\"driving\"><link><predecessor id=\"-2\"/><successor id=\"-2\"/></link><width sOffset=\"0\" a=\"3.5\" b=\"0\" c=\"0\" d=\"0\"/></lane></right>",
                                       "<lane id=\"-2\" type=\"driving\"><link><predecessor id=\"-2\"/><successor id=\"-2\"/></link><width sOffset=\"0\" a=\"3.5\" b=\"0\" c=\"0\" d=\"0\"/></lane><lane id=\"-3\" type=\"entry\">" +
                                           taper + "</lane></right>"); },
                  Kind::openEnd, 0, ""},
    // Road 1 stands 3 cm higher than the roads either side of it.
    BrokenNetwork{"a step", [] { return ringText(300, 10, "", 0.03); }, Kind::step, 4, "30.0 mm apart in height"},
    // Road 1 runs round a circle 5 cm wider than the others.
    BrokenNetwork{"a hole",
                  [] {
                      const std::string x = "x=\"" + xodrNumber(300 * std::cos(std::numbers::pi / 2)) + "\" y=\"" + xodrNumber(300.0) + "\"";
                      return replaced(ringText(), x, "x=\"" + xodrNumber(300 * std::cos(std::numbers::pi / 2)) + "\" y=\"" + xodrNumber(300.05) + "\"");
                  },
                  Kind::hole, 4, "50.0 mm apart"},
    BrokenNetwork{"a crossing 5 m over a deck", [] { return ringText(300, 10, crossing(5)); }, Kind::clearance, 1,
                  "of room under it, less than 5.500 m"},
    BrokenNetwork{"a crossing a metre over a deck", [] { return ringText(300, 10, crossing(1)); }, Kind::intersection, 1,
                  "cut into each other"},
    BrokenNetwork{"a crossing level with a deck", [] { return ringText(300, 10, crossing(0)); }, Kind::overlap, 1,
                  "road \"0\": its deck lies on the deck of road \"X\""},
    BrokenNetwork{"a climb of 10%", [] { return xodrFile(straight("X", 0, 0, 0, 200, 10, 0.1)); }, Kind::grade, 2,
                  "climbs or falls 10.0%, more than 6.0%"},
    BrokenNetwork{"a ring of 100 m", [] { return ringText(100); }, Kind::radius, 8, "less than 270.000 m"},
    BrokenNetwork{"a pole on a lane",
                  [] { return xodrFile(straight("X", 0, 0, 0, 200, 0, 0, "<objects><object id=\"lamp\" type=\"pole\" s=\"50\" t=\"1.75\" height=\"8\"/></objects>")); },
                  Kind::pillar, 1, "road \"X\": the pole \"lamp\" at s = 50.000 m stands on a lane"},
    BrokenNetwork{"a guard rail across a lane",
                  [] { return xodrFile(straight("X", 0, 0, 0, 200, 0, 0, "<objects><object id=\"rail\" type=\"guardRail\" s=\"20\" t=\"-1\" length=\"60\" height=\"0.8\"><repeat s=\"20\" length=\"60\" distance=\"0\" tStart=\"-4\" tEnd=\"2\"/></object></objects>")); },
                  Kind::barrier, 1, "road \"X\": the rail \"rail\" stands on a lane"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(NetworkChecker, SaysWhatATolerantReadWarnedAboutFirstAndRefusesWhatCannotBeRead) {
    const auto findings = checkText(replaced(ringText(), "elementId=\"2\" contactPoint=\"start\"", "elementId=\"7\" contactPoint=\"start\""));
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.front().kind, Kind::reading);
    EXPECT_NE(findings.front().message().find("links to road \"7\", which is not in the file"), std::string::npos)
        << findings.front().message();
    EXPECT_THROW(checkText("<OpenDRIVE><road"), OpenDriveError);
}

// ---- networks nobody here wrote ---------------------------------------------------------------

/// Whether a car can get from lane `from` to lane `to` going on from lane to lane.
bool reaches(const LaneGraph& graph, LaneId from, LaneId to) {
    std::set<LaneId> seen{from};
    std::vector<LaneId> open{from};
    while (!open.empty()) {
        const LaneId at = open.back();
        open.pop_back();
        if (at == to) return true;
        for (LaneId next : graph.lane(at).successors)
            if (seen.insert(next).second) open.push_back(next);
    }
    return false;
}

/// The lanes of roads outside junctions that traffic enters the network by and leaves it by.
std::pair<std::vector<LaneId>, std::vector<LaneId>> endsOf(const LaneGraph& graph) {
    std::vector<LaneId> in, out;
    for (const LaneGraph::Lane& lane : graph.lanes()) {
        if (!lane.junction.empty()) continue;
        if (lane.predecessors.empty()) in.push_back(lane.id);
        if (lane.successors.empty()) out.push_back(lane.id);
    }
    return {in, out};
}

TEST(NetconvertNetworks, TheMotorwayHasItsLanesAndRampsWhereTheDescriptionPutsThem) {
    const OpenDriveMap map = OpenDriveMap::read(fixtures + "MotorwayRamps.xodr", ReadMode::tolerant);
    const LaneGraph& g = map.lanes();
    // netconvert numbers the edges' roads in the description's order: the approach, the stretch
    // between the ramps, the motorway beyond them, the off-ramp and the on-ramp.
    auto lanesOf = [&](const std::string& road) {
        int n = 0;
        while (g.find(road, 0, -(n + 1))) ++n;
        return n;
    };
    EXPECT_EQ(lanesOf("60"), 3);
    EXPECT_EQ(lanesOf("61"), 2);
    EXPECT_EQ(lanesOf("62"), 3);
    EXPECT_EQ(lanesOf("63"), 1);
    EXPECT_EQ(lanesOf("64"), 1);
    auto lane = [&](const std::string& road, int number) { return *g.find(road, 0, number); };
    // The outer lane leaves by the off-ramp, the inner two run on; the on-ramp becomes the outer lane again.
    EXPECT_TRUE(reaches(g, lane("60", -3), lane("63", -1)));
    EXPECT_FALSE(reaches(g, lane("60", -3), lane("61", -1)));
    for (int n : {-1, -2}) {
        EXPECT_TRUE(reaches(g, lane("60", n), lane("61", n)));
        EXPECT_TRUE(reaches(g, lane("61", n), lane("62", n)));
        EXPECT_FALSE(reaches(g, lane("60", n), lane("63", -1)));
    }
    EXPECT_TRUE(reaches(g, lane("64", -1), lane("62", -3)));
    const auto [in, out] = endsOf(g);
    EXPECT_EQ(in.size(), 4u);   // the approach's three lanes and the on-ramp
    EXPECT_EQ(out.size(), 4u);  // the off-ramp and the three lanes beyond
}

TEST(NetconvertNetworks, FromEveryArmOfTheJunctionAndTheRoundaboutEveryOtherArmCanBeReached) {
    for (const char* file : {"FourWayJunction.xodr", "Roundabout.xodr"}) {
        const OpenDriveMap map = OpenDriveMap::read(fixtures + file, ReadMode::tolerant);
        const LaneGraph& g = map.lanes();
        const auto [in, out] = endsOf(g);
        EXPECT_EQ(out.size(), in.size()) << file;
        EXPECT_GE(in.size(), 4u) << file;
        std::map<std::string, std::set<std::string>> reached;  // arms out by the arm in
        for (LaneId from : in)
            for (LaneId to : out)
                if (reaches(g, from, to)) reached[g.lane(from).road].insert(g.lane(to).road);
        EXPECT_EQ(reached.size(), 4u) << file;
        // Every arm but the one it came in by (no U-turns at the junction; the roundabout may).
        for (const auto& [arm, arms] : reached) EXPECT_GE(arms.size(), 3u) << file << ": from road " << arm;
    }
}

TEST(NetconvertNetworks, TheCheckerSaysWhatIsExpectedOfEach) {
    struct Expected {
        const char* file;
        std::map<Kind, int> kinds;
    };
    for (const Expected& e : {
             // The junctions' cubics stretched; the network's eight open ends; the ramps' bends
             // and the junctions' short curves tighter than the limits.
             Expected{"MotorwayRamps.xodr", {{Kind::reading, 2}, {Kind::openEnd, 8}, {Kind::radius, 4}}},
             // Dead ends that name junctions left out of the file, and turns of a few metres.
             Expected{"FourWayJunction.xodr", {{Kind::reading, 12}, {Kind::openEnd, 12}, {Kind::radius, 8}}},
             // The ring's tight bends, and the wedges left open between connecting roads where
             // each arm meets the ring.
             Expected{"Roundabout.xodr", {{Kind::reading, 16}, {Kind::openEnd, 8}, {Kind::radius, 16}, {Kind::hole, 12}}},
         }) {
        const auto findings = NetworkChecker::checkFile(fixtures + e.file);
        EXPECT_EQ(kindsIn(findings), e.kinds) << e.file;
    }
}

}  // namespace
}  // namespace freerun::test
