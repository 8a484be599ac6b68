#pragma once

// The nearest lane of a graph checked against measuring every lane, at random points on, beside,
// between and far from its decks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "platform/world/LaneGraph.h"

namespace freerun::test {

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

/// Asks `g` for the lane nearest `pointsEach` random points of each kind and checks each answer
/// against every lane, where the graph's decks cross over one another at `leastCrossings` places
/// or more.
inline void checkNearestAgainstEveryLane(const LaneGraph& g, int pointsEach, unsigned seed, std::size_t leastCrossings) {
    const EveryLane every(g);
    // The graph's chords between its own samples and the 3 m chain differ by a few millimetres
    // in the tightest bends.
    constexpr float tolerance = 0.02f, within = 50;
    std::mt19937 random(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const std::vector<Vec3> crossings = every.crossings(5);
    ASSERT_GE(crossings.size(), leastCrossings) << "decks cross over one another";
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
        for (int i = 0; i < pointsEach; ++i) {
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

}  // namespace freerun::test
