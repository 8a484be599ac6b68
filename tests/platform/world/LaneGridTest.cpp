#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "platform/world/LaneGrid.h"

namespace freerun::test {
namespace {

/// A piece of banked deck: `radius` either side of its centre line, tilted by `bank`.
struct Deck {
    Vec3 from, to;
    float radius, bank;
    Vec3 right() const {
        const Vec3 flat = Vec3::cross({0, 1, 0}, to - from);
        const Vec3 across = flat.magnitude() > 0 ? flat.normalized() : Vec3{1, 0, 0};
        return across * std::cos(bank) + Vec3{0, std::sin(bank), 0};
    }
    /// The least distance from `p` to the deck, measured at many of its points.
    float distance(Vec3 p) const {
        float least = 1e9f;
        for (int i = 0; i <= 40; ++i)
            for (int j = -8; j <= 8; ++j)
                least = std::min(least, (from + (to - from) * (i / 40.0f) + right() * (radius * j / 8.0f) - p).magnitude());
        return least;
    }
};

// The grid rounds each cell's part of a deck to 16 bits and cuts long pieces at the cells: a deck
// within reach of a point must still be visited, wherever it lies, however wide, steep or banked.
TEST(LaneGrid, VisitsEveryDeckWithinReach) {
    struct Case {
        const char* what;
        Deck deck;
    };
    const std::vector<Case> cases = {
        {"a lane's piece", {{3, 0, 5}, {6.5f, 0.1f, 7}, 1.75f, 0}},
        {"across many cells", {{-40, 2, -3}, {45, 2, 30}, 1.75f, 0}},
        {"very wide", {{10, 1, 60}, {14, 1, 61}, 25, 0}},
        {"steep", {{20, -5, 20}, {22, 9, 23}, 2, 0}},
        {"banked", {{-12, 6, 8}, {-9, 6, 12}, 3, 0.12f}},
        {"straight up", {{30, 0, -30}, {30, 12, -30}, 1, 0}},
        {"a point", {{-30, 3, -30}, {-30, 3, -30}, 1.5f, 0}},
        {"far from the origin", {{90000, 300, -70000}, {90004, 300.2f, -69998}, 1.75f, 0.05f}},
        {"on the far side of the origin", {{-90000, -200, 70000}, {-89996, -200, 70003}, 1.75f, 0}},
    };
    LaneGrid grid;
    for (std::uint32_t i = 0; i < cases.size(); ++i) {
        const Deck& d = cases[i].deck;
        grid.add(i, d.from, d.to, d.radius, d.radius * std::abs(std::sin(d.bank)));
    }
    grid.finish();
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (std::uint32_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Deck& d = cases[i].deck;
        for (int n = 0; n < 300; ++n) {
            const Vec3 p = d.from + (d.to - d.from) * uniform(0, 1) +
                           Vec3{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)} * (d.radius + uniform(0, 12));
            const float gap = d.distance(p);
            const float reach = gap + 0.01f;
            std::set<std::uint32_t> visited;
            for (int ring = 0; LaneGrid::ringDistance(p.x, p.z, ring) < reach; ++ring)
                grid.visitRing(p, ring, reach, [&](std::uint32_t segment) { visited.insert(segment); });
            EXPECT_TRUE(visited.count(i)) << "the deck lies " << gap << " m from (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
    }
}

}  // namespace
}  // namespace freerun::test
