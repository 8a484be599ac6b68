#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tests/support/DeckProbe.h"
#include "tests/support/ShippedScene.h"

namespace freerun::test {
namespace {

// The grid's spacing along and across each lane, and how far inside the lane's edges it keeps.
constexpr float along = 1, across = 0.5f, edge = 0.2f;
// Rays start this high over the lane's surface; the deck must be found within this of it.
constexpr float rayStart = 1.5f, deckTolerance = 0.2f;

/// Rays straight down over every lane that runs through a junction, a point a metre along and half
/// a metre across over its whole width: each finds the network's deck right there, not a lower
/// deck or nothing, where the lanes of a diverge or merge part, meet or cross.
TEST(ShippedExpressway, EveryJunctionsDeckHasNoHole) {
    ShippedScene run("FreeRun6", {ShippedScene::noFlow});
    const LaneGraph& graph = run.lanes();
    GameObject& roads = run.find("/Expressway");
    std::map<std::string, int> rays, holes;
    for (const LaneGraph::Lane& lane : graph.lanes()) {
        if (lane.junction.empty()) continue;
        for (float d = 0; d <= lane.length; d += along) {
            const LanePose pose = graph.pose(lane.id, d);
            const float half = graph.width(lane.id, d) / 2 - edge;
            for (float x = -half; x <= half; x += across) {
                const Vec3 surface = pose.position + pose.right * x;
                ++rays[lane.junction];
                const auto deck = deckBelow(*run.engine, roads, surface + Vec3{0, rayStart, 0}, rayStart + 1);
                if (deck && std::abs(*deck - surface.y) <= deckTolerance) continue;
                if (++holes[lane.junction] > 3) continue;
                std::ostringstream what;
                what << "junction " << lane.junction << ", lane " << lane.road << "/" << lane.section << "/" << lane.number
                     << " " << d << " m along, " << x << " m across, at (" << surface.x << ", " << surface.y << ", "
                     << surface.z << "): ";
                if (deck) what << "the deck found " << *deck - surface.y << " m off";
                else what << "no deck";
                ADD_FAILURE() << what.str();
            }
        }
    }
    EXPECT_GE(rays.size(), 10u) << "junctions probed";
    for (const auto& [junction, count] : holes) EXPECT_EQ(count, 0) << "of " << rays[junction] << " rays over junction " << junction;
}

}  // namespace
}  // namespace freerun::test
