#pragma once

#include <string>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/world/OpenDriveRoad.h"
#include "platform/world/PillarLayout.h"
#include "platform/world/RoadMeshWriter.h"

namespace freerun {

/// The signs a network's roads carry: each a board on a pole standing on the deck at its (s, t),
/// turned to face the traffic it is for, its lines of text in white on green, set in the game's
/// font and made of flat pieces of the board's mesh (no textures).
class SignLayout {
public:
    static constexpr float lineHeight = 0.7f;
    static constexpr float margin = 0.3f;
    static constexpr float poleHalfSide = 0.15f;

    struct Sign {
        std::size_t road = 0;
        double s = 0;
        std::string id;
        /// Where its pole stands on the deck, and the board's axes: `across` to the right as a
        /// driver reading it sees it, `facing` towards that driver.
        Vec3 foot, across, facing;
        /// The board's bottom above the foot, its height and its width (widened to its text).
        float bottom = 0, height = 0, width = 0;
        std::vector<std::u16string> lines;
    };

    /// The signs of road `road`.
    static std::vector<Sign> lay(std::size_t roadIndex, const OpenDriveRoad& road);
    /// Its pole, which the checker looks at and cars run into.
    static PillarLayout::Column pole(const Sign& sign);
    /// Appends the board and its text (the pole is drawn with the columns).
    static void build(const Sign& sign, RoadMeshWriter& out);
};

}  // namespace freerun
