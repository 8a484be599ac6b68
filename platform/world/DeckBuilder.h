#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/PreparedBoxes.h"
#include "platform/physics/PreparedMesh.h"
#include "platform/render/Mesh.h"
#include "platform/world/BarrierLayout.h"
#include "platform/world/DeckIndex.h"
#include "platform/world/ObjectBarriers.h"
#include "platform/world/PillarLayout.h"

namespace freerun {

class OpenDriveNetwork;

/// Lays an OpenDRIVE network out as what cars roll on and run into: the decks of its driving,
/// shoulder, border and ramp lanes with their slabs, the marks the file gives, barriers where the
/// decks stand high and drop away (see BarrierLayout), pillars under them, and the file's own
/// guard rails, poles and signs. Everything comes in pieces of at most `maxPieceLength` along each road,
/// each a render mesh (every vertex carrying its road's s and t), a decal mesh of marks, a deck
/// collision mesh and a set of solid boxes, their collision trees built here. Pure work on its
/// input, so a scene loader's worker may run it; positions are in the network's frame.
class DeckBuilder {
public:
    static constexpr float maxPieceLength = 200;
    static constexpr float slabDepth = 1.2f;

    /// A stretch of one road.
    struct Piece {
        std::size_t road = 0;
        std::string roadId;
        /// Its place in the road's pieces, from its start.
        int index = 0;
        /// The road's s it covers.
        double start = 0, end = 0;
        /// Decks, slabs, barriers, pillars and rails.
        std::shared_ptr<const Mesh> mesh;
        /// The marks on its decks.
        std::shared_ptr<const Mesh> marks;
        /// The deck surfaces cars roll on.
        std::shared_ptr<const PreparedMesh> decks;
        /// The barriers, pillars, rails and poles.
        std::shared_ptr<const PreparedBoxes> solids;
    };

    /// A barrier box, for whoever checks where barriers stand.
    struct BarrierBox {
        std::size_t road = 0;
        OrientedBox box;
        /// The id of the rail object it is part of; empty for the barriers along a deck's edge.
        std::string object;
    };

    struct Result {
        /// Road by road in the network's order, each road's pieces in order along it.
        std::vector<Piece> pieces;
        std::vector<PillarLayout::Column> columns;
        std::vector<BarrierBox> barriers;
        /// The street lamps on the barriers, `roadLampSpacing` apart along each road.
        std::vector<BarrierLayout::Lamp> lamps;
        /// Every deck, for asking what lies where.
        std::shared_ptr<const DeckIndex> decks;
    };

    static Result build(const OpenDriveNetwork& network);
};

}  // namespace freerun
