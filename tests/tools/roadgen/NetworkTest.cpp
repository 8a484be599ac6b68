/*
 * Lays out small designs written as JSON and checks the roads that come of them. layOut takes a
 * design through the whole chain, from parsing and the network to OpenDRIVE text and the map read
 * back from it, and keeps each stage. Some tests measure the generator's own roads and plans,
 * others the map as a reader of the file would see it. The Bypass tests run once for each side of
 * the ring, and the last test covers designs that must be refused.
 */
#include "tools/roadgen/Network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/world/DeckBuilder.h"
#include "platform/world/NetworkChecker.h"
#include "platform/world/OpenDriveMap.h"
#include "tools/roadgen/Design.h"
#include "tools/roadgen/XodrWriter.h"

namespace freerun::roadgen::test {
namespace {

/// A ring of three lanes, 3 km by 1.5 km, with a two-lane bypass that leaves its south side on
/// one side, swings 80 m out and joins it again 1.6 km on.
std::string ringWithBypass(const char* side) {
    // The ring's south side runs along +x, so left is +y, inside the ring. The sign of the
    // bypass's middle point must agree with the side it leaves on. Both profiles are level at z
    // 20, so the routes meet at one height.
    return std::string(R"({"name": "Bypass", "routes": [
      {"name": "Ring", "lanes": 3, "closed": true,
       "plan": [{"x": 0, "y": 0, "radius": 400, "transition": 100}, {"x": 3000, "y": 0, "radius": 400, "transition": 100},
                {"x": 3000, "y": 1500, "radius": 400, "transition": 100}, {"x": 0, "y": 1500, "radius": 400, "transition": 100}],
       "profile": [{"x": 1500, "y": 0, "z": 20, "curve": 0}]},
      {"name": "Bypass", "lanes": 2,
       "plan": [{"ahead": 250, "radius": 1500}, {"x": 1500, "y": )" + std::string(side[0] == 'l' ? "90" : "-90") + R"(, "radius": 1500},
                {"behind": 250, "radius": 1500}],
       "profile": [{"x": 1500, "y": 0, "z": 20, "curve": 0}],
       "from": {"route": "Ring", "x": 700, "y": 0, "side": ")") + side + R"("},
       "to": {"route": "Ring", "x": 2300, "y": 0, "side": ")" + side + R"("}}]})";
}

// Every stage of one layout, so that a test can set the network's plans against the map read back
// from the text.
struct Laid {
    Design design;
    std::unique_ptr<Network> network;
    std::string text;
    OpenDriveMap map;
};

Laid layOut(const std::string& json) {
    Design design = Design::parse(json, "test.json");
    auto network = std::make_unique<Network>(design);
    std::string text = writeXodr(*network, design.name);
    OpenDriveMap map = OpenDriveMap::parse(text, "test.xodr", ReadMode::strict);
    // The moves come last because the writer still needs the design's name and the parser the
    // text.
    return {std::move(design), std::move(network), std::move(text), std::move(map)};
}

// The first road of that name. The name must exist, since the search result is dereferenced as it
// is; the reference lasts as long as the network.
const RoadOut& roadNamed(const Network& n, const std::string& name) {
    return *std::find_if(n.roads().begin(), n.roads().end(), [&](const RoadOut& r) { return r.name == name; });
}

class Bypass : public ::testing::TestWithParam<const char*> {};

TEST_P(Bypass, LeavesAndJoinsWithNothingTheCheckerFinds) {
    const Laid laid = layOut(ringWithBypass(GetParam()));
    // Two junctions, each the ring's own connecting road beside the bypass's.
    EXPECT_EQ(laid.network->junctions().size(), 2u);
    const auto findings = NetworkChecker::check(laid.map, DeckBuilder::build(laid.map.network()));
    for (const NetworkFinding& f : findings) ADD_FAILURE() << f.message();
    // The same design always writes the same bytes.
    EXPECT_EQ(writeXodr(*laid.network, laid.design.name), laid.text);
}

TEST_P(Bypass, ItsJunctionsRunUntilTheDecksComeClearAndItsGorePavedToTheNose) {
    const Laid laid = layOut(ringWithBypass(GetParam()));
    const bool left = std::string(GetParam()) == "left";
    // The design sets no cross-section sizes, so the default template gives the expected widths.
    const Template section;
    const Alignment& ring = laid.network->plan("Ring");
    const Alignment& bypass = laid.network->plan("Bypass");
    const RoadOut& leaving = roadNamed(*laid.network, "Bypass (junction)");
    // Where the bypass's connecting road ends, its lanes lie clear of the ring's by both
    // shoulders and a metre; a few metres before, the paved gore still reaches the ring's deck.
    auto between = [&](double s) {
        // The gap between the two routes' lanes at s along the bypass. The offset from the nearest
        // ring point is turned into metres to the right of the ring's heading: at heading 0, a
        // point 13 m lower in y gives 13. On the right the ring's three lanes fill part of that,
        // so with lanes of 3.5 m the gap would be 13 - 10.5 = 2.5 m. On the left it is the
        // bypass's own two lanes that lie between.
        const PlanPose p = bypass.pose(s);
        const PlanPose o = ring.pose(ring.project(p.x, p.y));
        const double right = (p.x - o.x) * std::sin(o.heading) - (p.y - o.y) * std::cos(o.heading);
        return left ? -right - 2 * section.laneWidth : right - 3 * section.laneWidth;
    };
    // With the next check this brackets the end of the junction: clear here to within 5 cm, not
    // yet clear 10 m earlier. The connecting road's length is used as a distance along the
    // bypass's plan.
    EXPECT_GE(between(leaving.length), section.leftShoulder + section.rightShoulder + 1 - 0.05);
    EXPECT_LT(between(leaving.length - 10), section.leftShoulder + section.rightShoulder + 1);
    EXPECT_GE(leaving.length, section.gore);
    const auto& lanes = leaving.sections.front();
    // The paved gore is on the side facing the ring: right of a bypass that leaves to the left,
    // left of one that leaves to the right.
    const LaneOut& paved = left ? lanes.right.back() : lanes.left.front();
    ASSERT_EQ(paved.type, "shoulder");
    ASSERT_GT(paved.width.size(), 1u);
    const WidthPiece& last = paved.width.back();
    // Each width piece is a cubic in the distance from its own start, so a last piece starting at
    // 40 on a road of 60 m is evaluated at 20.
    const double ds = leaving.length - last.s;
    const double atNose = last.a + last.b * ds + last.c * ds * ds + last.d * ds * ds * ds;
    // The shoulder of the ring that faces the bypass.
    const double otherShoulder = left ? section.leftShoulder : section.rightShoulder;
    // The paving fills the gap up to the ring's shoulder and overlaps it by 0.3 m: a gap of 4 m
    // and a shoulder of 1 m would give 3.3 m.
    EXPECT_NEAR(atNose, between(leaving.length) - otherShoulder + 0.3, 0.05);
}

TEST_P(Bypass, TheRingsExtraLanesTaperOverAHundredMetresALane) {
    const Laid laid = layOut(ringWithBypass(GetParam()));
    const bool left = std::string(GetParam()) == "left";
    const Template section;
    // The deceleration lanes open from nothing to full width over the taper, then run at full
    // width up to the junction; the ring's own lanes stay where they were meanwhile.
    for (const RoadOut& r : laid.network->roads()) {
        if (r.name != "Ring") continue;
        for (const SectionOut& sec : r.sections) {
            // Three ring lanes, two for the bypass and one shoulder: only a section with all six
            // can hold the opening lanes.
            if (sec.right.size() != 3 + 2 + 1) continue;
            // On the left the new lanes open next to the median and come first in the list. On the
            // right they follow the ring's three, at 3 and 4, with the shoulder at 5.
            const LaneOut& outer = left ? sec.right.front() : sec.right[4];
            const WidthPiece& w = outer.width.front();
            // Zero width and zero slope at the start, then growing: this picks the section where
            // the lanes open, not one where they already have their width.
            if (w.a == 0 && w.b == 0 && w.c > 0) {
                // Two lanes open together, so the taper is twice the length for one lane.
                const double taper = section.taper * 2;
                EXPECT_NEAR(w.a + w.b * taper + w.c * taper * taper + w.d * taper * taper * taper, section.laneWidth, 1e-6);
                SUCCEED();
                return;
            }
        }
    }
    // Reached only when no section matched; without it the test would pass having measured
    // nothing.
    ADD_FAILURE() << "no section where the bypass's lanes open";
}

INSTANTIATE_TEST_SUITE_P(Sides, Bypass, ::testing::Values("right", "left"));

TEST(Network, TheLaneGraphGoesRoundTheRingAndThroughTheBypassBothWays) {
    const Laid laid = layOut(ringWithBypass("right"));
    const LaneGraph& g = laid.map.lanes();
    // From any lane every other lane can be reached, changing lanes where the marks allow.
    std::set<LaneId> seen{0};
    // A lane joins the list only when first seen, so the search ends although the ring leads back
    // to itself.
    std::vector<LaneId> todo{0};
    while (!todo.empty()) {
        const LaneGraph::Lane& l = g.lane(todo.back());
        todo.pop_back();
        std::vector<LaneId> next = l.successors;
        if (l.left) next.push_back(*l.left);
        if (l.right) next.push_back(*l.right);
        for (LaneId n : next)
            if (seen.insert(n).second) todo.push_back(n);
    }
    // Equal counts mean that the search from lane 0 left no lane out.
    EXPECT_EQ(seen.size(), g.lanes().size());
}

TEST(Network, DesignsThatCannotBeLaidOutSayWhy) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    };
    // The last case also branches from a route that does not exist, and yet its message must be
    // about the side.
    const Case cases[] = {
        {"a branch of a route that is not there",
         R"({"routes": [{"name": "B", "plan": [{"ahead": 100}, {"behind": 100}], "from": {"route": "A", "x": 0, "y": 0}, "to": {"route": "A", "x": 9, "y": 0}}]})",
         "attaches to no route A"},
        {"a route described twice",
         R"({"routes": [{"name": "A", "plan": [{"x": 0, "y": 0}, {"x": 100, "y": 0}]}, {"name": "A", "plan": [{"x": 0, "y": 0}, {"x": 100, "y": 0}]}]})",
         "described twice"},
        {"a side that is neither", R"({"routes": [{"name": "B", "plan": [], "from": {"route": "A", "x": 0, "y": 0, "side": "up"}}]})",
         "\"left\" or \"right\""},
    };
    for (const Case& c : cases) {
        // Parsing and layout both stand inside the try, so a refusal by either counts. An
        // exception of another type is not caught here and fails the test.
        try {
            Network network(Design::parse(c.json, "bad.json"));
            ADD_FAILURE() << c.what << " was laid out";
        } catch (const DesignError& e) {
            // The message need only contain the fragment, which leaves its other wording free to
            // change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace freerun::roadgen::test
