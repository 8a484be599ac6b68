#pragma once

#include <string>
#include <vector>

#include "platform/physics/PreparedBoxes.h"
#include "platform/world/DeckIndex.h"
#include "platform/world/RoadMeshWriter.h"
#include "platform/world/SectionRows.h"

namespace freerun {

/// The columns under a network's decks: pillars every `spacing` along each elevated road, from
/// the ground up into its slab, left out wherever one would stand on another deck; and the poles a
/// file places as objects, where the file says, which the checker looks at.
class PillarLayout {
public:
    static constexpr double spacing = 40;
    static constexpr float maxHalfSide = 1;

    /// A square column standing upright.
    struct Column {
        std::size_t road = 0;
        double s = 0;
        /// Its foot's middle; y is where it stands.
        Vec3 foot;
        float top = 0, halfSide = 0;
        float yawDegrees = 0;
        /// The id of the pole object it is, or empty for a pillar the layout placed.
        std::string object;
    };

    /// The pillars of road `road`, whose sections are `sections`, under a slab `slabDepth` deep.
    static std::vector<Column> lay(std::size_t road, const std::vector<SectionRows>& sections, const DeckIndex& decks,
                                   float slabDepth);
    /// The poles among the objects of `road`.
    static std::vector<Column> poles(std::size_t roadIndex, const OpenDriveRoad& road);
    /// The column as a solid box.
    static OrientedBox box(const Column& column);
};

}  // namespace freerun
