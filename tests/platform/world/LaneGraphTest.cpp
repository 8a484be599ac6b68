#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <vector>

#include "platform/world/OpenDriveMap.h"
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

/// Every lane of a graph as a fine chain of its own poses, 3 m apart: the answer to "which lane is
/// nearest" found by measuring all of them, as slowly as it is simple.
class EveryLane {
public:
    explicit EveryLane(const LaneGraph& graph) {
        for (const LaneGraph::Lane& lane : graph.lanes()) {
            Chain chain{lane.id, {}, {1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
            const int steps = std::max(1, static_cast<int>(std::ceil(lane.length / 3)));
            for (int i = 0; i <= steps; ++i) {
                const float d = lane.length * static_cast<float>(i) / static_cast<float>(steps);
                const LanePose pose = graph.pose(lane.id, d);
                chain.points.push_back({pose, d, graph.width(lane.id, d) / 2});
                chain.lo = {std::min(chain.lo.x, pose.position.x), std::min(chain.lo.y, pose.position.y),
                            std::min(chain.lo.z, pose.position.z)};
                chain.hi = {std::max(chain.hi.x, pose.position.x), std::max(chain.hi.y, pose.position.y),
                            std::max(chain.hi.z, pose.position.z)};
            }
            chains_.push_back(std::move(chain));
        }
    }

    struct Gap {
        LaneId lane;
        float gap;
    };
    /// How far `point` lies from each lane's deck, for the lanes within `within` of it.
    std::vector<Gap> gaps(Vec3 point, float within) const {
        std::vector<Gap> out;
        for (const Chain& chain : chains_) {
            // Lanes are at most a few metres wide: one whose line is far beyond reach is skipped.
            const float margin = within + 10;
            if (point.x < chain.lo.x - margin || point.x > chain.hi.x + margin || point.z < chain.lo.z - margin ||
                point.z > chain.hi.z + margin || point.y < chain.lo.y - margin || point.y > chain.hi.y + margin)
                continue;
            float best = 1e9f;
            for (std::size_t i = 0; i + 1 < chain.points.size(); ++i) {
                const Point& a = chain.points[i];
                const Point& b = chain.points[i + 1];
                const Vec3 d = b.pose.position - a.pose.position;
                const float length2 = Vec3::dot(d, d);
                const float u = length2 > 0 ? std::clamp(Vec3::dot(point - a.pose.position, d) / length2, 0.0f, 1.0f) : 0;
                const Vec3 q = point - (a.pose.position + d * u);
                const Vec3 right = (a.pose.right * (1 - u) + b.pose.right * u).normalized();
                const Vec3 up = (a.pose.up * (1 - u) + b.pose.up * u).normalized();
                const float lateral = Vec3::dot(q, right), vertical = Vec3::dot(q, up);
                const Vec3 along = q - right * lateral - up * vertical;
                const float outside = std::max(0.0f, std::abs(lateral) - (a.halfWidth * (1 - u) + b.halfWidth * u));
                best = std::min(best, std::sqrt(outside * outside + vertical * vertical + Vec3::dot(along, along)));
            }
            if (best < within) out.push_back({chain.lane, best});
        }
        return out;
    }

    /// Places where one lane's deck passes over another's, at least `clearance` above it: the
    /// point halfway up between them.
    std::vector<Vec3> crossings(float clearance) const {
        std::map<std::pair<int, int>, std::vector<Vec3>> cells;
        for (const Chain& chain : chains_)
            for (const Point& p : chain.points)
                cells[{static_cast<int>(std::floor(p.pose.position.x / 2)), static_cast<int>(std::floor(p.pose.position.z / 2))}]
                    .push_back(p.pose.position);
        std::vector<Vec3> out;
        for (const auto& [cell, points] : cells) {
            auto [low, high] = std::minmax_element(points.begin(), points.end(), [](Vec3 a, Vec3 b) { return a.y < b.y; });
            if (high->y - low->y > clearance) out.push_back((*low + *high) * 0.5f);
        }
        return out;
    }

private:
    struct Point {
        LanePose pose;
        float distance, halfWidth;
    };
    struct Chain {
        LaneId lane;
        std::vector<Point> points;
        Vec3 lo, hi;
    };
    std::vector<Chain> chains_;
};

TEST(LaneGraph, FindsTheLaneThatMeasuringEveryLaneFindsOnTheShippedNetwork) {
    const OpenDriveMap map = OpenDriveMap::read(FREERUN_CONTENT_DIR "/roads/Expressway.xodr", ReadMode::strict);
    const LaneGraph& g = map.lanes();
    const EveryLane every(g);
    // The graph's chords between its own samples and the 3 m chain differ by a few millimetres
    // in the tightest bends.
    constexpr float tolerance = 0.02f, within = 50;
    std::mt19937 random(21);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const std::vector<Vec3> crossings = every.crossings(5);
    ASSERT_GT(crossings.size(), 10u) << "the expressway's decks cross over one another";
    struct Case {
        const char* what;
        /// From a random place on a random lane (or, with `atCrossing`, halfway between two decks
        /// where one crosses over another): across the lane at random within `across`, and up
        /// within [upFrom, upTo].
        bool atCrossing;
        float across, upFrom, upTo;
    };
    const Case cases[] = {
        {"on or just above a lane", false, 2.5f, 0, 1.5f},
        {"beside the carriageway or on the next", false, 15, -0.5f, 2},
        {"between two decks, one over the other: the level decides", true, 4, -6, 6},
        {"far off every road, up to and beyond the reach asked for", false, 70, -30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 60; ++i) {
            Vec3 point;
            if (c.atCrossing) {
                const Vec3 at = crossings[std::uniform_int_distribution<std::size_t>(0, crossings.size() - 1)(random)];
                point = at + Vec3{uniform(-c.across, c.across), uniform(c.upFrom, c.upTo), uniform(-c.across, c.across)};
            } else {
                const auto id = static_cast<LaneId>(std::uniform_int_distribution<std::size_t>(0, g.lanes().size() - 1)(random));
                const LanePose pose = g.pose(id, uniform(0, g.lane(id).length));
                point = pose.position + pose.right * uniform(-c.across, c.across) + pose.up * uniform(c.upFrom, c.upTo);
            }
            const auto gaps = every.gaps(point, within);
            const auto found = g.nearest(point, within);
            float least = within;
            for (const EveryLane::Gap& lg : gaps) least = std::min(least, lg.gap);
            if (least < within - tolerance) {
                ASSERT_TRUE(found) << "a lane lies " << least << " m from (" << point.x << ", " << point.y << ", " << point.z << ")";
                EXPECT_LE(found->gap, least + tolerance) << "lane " << found->lane << " is not the nearest";
                auto own = std::find_if(gaps.begin(), gaps.end(), [&](const EveryLane::Gap& lg) { return lg.lane == found->lane; });
                ASSERT_NE(own, gaps.end());
                EXPECT_NEAR(found->gap, own->gap, tolerance) << "the gap to the lane it names";
            } else if (least > within + tolerance) {
                EXPECT_FALSE(found) << "nothing lies within reach";
            }
        }
    }
}

}  // namespace
}  // namespace freerun::test
