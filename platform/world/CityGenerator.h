#pragma once

#include "platform/world/CityPlan.h"

namespace freerun {

class ClearanceMap;

/// Lays out a city from a seed: streets on a grid of blocks of varied size across the extent,
/// each block a row or two of lots with buildings from 6 m houses to 250 m towers, densest and
/// tallest near the centres and lower towards the edges, some blocks parks with trees; roofs with
/// steps, crowns and masts. Nothing is built on the water or the clearings, within the clearance
/// of any deck, barrier or pillar that `roads` holds, or in view ahead of a sightline. Pure work
/// on its input (a loader's worker may run it); the same input gives the same city.
class CityGenerator {
public:
    static constexpr float tallest = 250;
    static constexpr float lowest = 6;
    /// How far ahead of a sightline the view stays clear.
    static constexpr float sightDistance = 600;

    static CityPlan generate(const CitySpec& spec, const ClearanceMap& roads);
};

}  // namespace freerun
