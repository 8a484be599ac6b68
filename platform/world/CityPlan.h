#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/world/PlanRect.h"

namespace freerun {

/// Where a player starts and looks ahead: the eye's point and the heading, degrees (a positive
/// yaw turns +z towards +x). Nothing built may stand in the view ahead of it.
struct Sightline {
    Vec3 from;
    float yaw = 0;
    constexpr bool operator==(const Sightline&) const = default;
};

/// What a city is made from, besides the roads it keeps clear of.
struct CitySpec {
    /// The same seed gives the same city.
    std::uint32_t seed = 1;
    /// Where it is built.
    PlanRect extent;
    /// Where it stands densest and tallest (x, z); none means the middle of the extent.
    std::vector<Vec2> centres;
    /// Water, where nothing is built and the sea lies flat.
    std::vector<PlanRect> sea;
    /// Ground kept free (a plaza, the foot of a windmill, a ring road on the ground).
    std::vector<PlanRect> clearings;
    std::vector<Sightline> sightlines;
};

/// A box of the city standing upright, sides along the axes.
struct CityBox {
    Vec3 min, max;
    Color color;
    /// Windows on its sides (see MeshInstance): a seed above 0, the share lit at night, the storey
    /// height and the bay width.
    float windowSeed = 0, litShare = 0, storey = 3.5f, bay = 3;
    /// It gives off light of its own in `color` (a lamp, a mast's warning light).
    bool lamp = false;
    /// Its underside hangs in the air (a tree's crown) rather than resting on the ground or a roof.
    bool hangs = false;
};

/// One block of the city between its streets, with what stands on it.
struct CityBlock {
    enum class Kind { buildings, park, plaza };
    PlanRect area;
    Kind kind = Kind::buildings;
    /// Buildings, their roofs' steps, crowns and masts, and trees: everything that stands up.
    std::vector<CityBox> solids;
    /// Masts' warning lights.
    std::vector<CityBox> lamps;
};

/// A generated city: its blocks, the ground under them and the water beside them.
struct CityPlan {
    std::vector<CityBlock> blocks;
    /// The street level: the extent less the water.
    std::vector<PlanRect> ground;
    std::vector<PlanRect> sea;
    /// How many buildings stand in it (a building counts once however many boxes make it).
    std::size_t buildings = 0;
};

}  // namespace freerun
