#pragma once

#include <vector>

#include "platform/physics/PreparedBoxes.h"
#include "platform/world/DeckIndex.h"
#include "platform/world/RoadMeshWriter.h"
#include "platform/world/SectionRows.h"

namespace freerun {

/// Where a road's barriers stand, found from the lanes around them: along every edge where its
/// deck drops away (the outer edge of the outermost lane, either side of an open median) while the
/// deck stands more than `elevatedHeight` above whatever lies below, and never where another
/// deck (a neighbouring road, a connecting road, the lanes of a gore) goes on beyond the edge. So
/// a barrier starts and ends at the gore noses of diverges and merges, where it gets an end
/// piece, and never crosses a lane. Each barrier is a row of solid boxes along the rail.
class BarrierLayout {
public:
    static constexpr float elevatedHeight = 3;
    static constexpr float height = 1.1f;
    /// How far the barrier reaches below the deck, over the slab's edge.
    static constexpr float foot = 0.6f;
    /// The concrete that shows.
    static constexpr float thickness = 0.4f;
    /// The solid behind it, deeper than any car moves in a physics step, so that one hitting it
    /// square on at speed is pushed back rather than through.
    static constexpr float solidDepth = 1.2f;
    static constexpr float endPieceLength = 2;

    /// One barrier along one edge of a lane section.
    struct Run {
        std::size_t section = 0, edge = 0;
        /// +1 where the deck lies to the right of the edge (the barrier stands towards +t), −1
        /// where it lies to the left.
        int outwards = 1;
        /// Its places along the road: its ends and the section's stations between them.
        std::vector<double> s;
        /// Whether each end stops short of where the rows end (a gore nose, a deck coming down),
        /// and so gets an end piece.
        bool startPiece = false, endPiece = false;
    };

    /// A street lamp standing on a barrier.
    struct Lamp {
        std::size_t road = 0;
        double s = 0;
        /// The middle of the barrier's top under it.
        Vec3 foot;
        /// Level, away from the deck the barrier guards.
        Vec3 out;
    };

    /// The barriers of a road's sections, with `decks` holding every deck of the network.
    static std::vector<Run> lay(const std::vector<SectionRows>& sections, const DeckIndex& decks);

    /// The lamps along `run` of road `road`, wherever s is a whole multiple of `spacing`.
    static std::vector<Lamp> lamps(std::size_t road, const Run& run, const SectionRows& rows, double spacing);

    /// Draws the part of `run` between s = `from` and s = `to` and adds its boxes.
    static void build(const Run& run, const SectionRows& rows, double from, double to, RoadMeshWriter& out,
                      std::vector<OrientedBox>& boxes);
};

}  // namespace freerun
