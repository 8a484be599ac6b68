#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/physics/PreparedMesh.h"
#include "platform/render/Mesh.h"
#include "platform/world/RoadDescription.h"

namespace freerun {

/// Lays the roads of a description out as geometry: each road's centre line sampled by arc
/// length, and the deck, barriers and supports as pieces of at most about `maxPieceLength`, each
/// a collision mesh and a render mesh. Pure work on its inputs, so it may run on any thread.
class RoadBuilder {
public:
    static constexpr float maxStep = 2;          ///< metres between cross-sections on the straight
    static constexpr float maxTurnDegrees = 2;   ///< heading change between cross-sections
    static constexpr float maxPieceLength = 200;
    static constexpr float barrierHeight = 1.1f;
    static constexpr float barrierThickness = 0.3f;
    static constexpr float slabDepth = 1.2f;
    static constexpr float pillarSpacing = 40;
    /// Road ends closer than this are joined: they share one cross-section.
    static constexpr float joinDistance = 0.5f;

    /// One cross-section of a deck.
    struct Frame {
        /// Arc length from the road's first point, metres.
        float distance = 0;
        /// The middle of the deck's surface.
        Vec3 centre{};
        /// Along the road, unit.
        Vec3 forward{0, 0, 1};
        /// Across the surface towards the right-hand edge, unit; level unless banked.
        Vec3 right{1, 0, 0};
        /// The surface's normal.
        Vec3 up{0, 1, 0};
        float bankingDegrees = 0;
        /// The yaw of `forward` in degrees: 0 along +z, 90 along +x.
        float heading() const;
    };

    /// A road as built: its cross-sections in order of arc length.
    struct Road {
        std::string name;
        float width = 0;
        int lanes = 1;
        bool loop = false;
        float length = 0;
        /// From distance 0 to `length`; a loop's last frame is its first again.
        std::vector<Frame> frames;
        /// The deck at `distance` along the centre line, between the frames: wrapped round a
        /// loop, held to the ends of an open road.
        Frame at(float distance) const;
    };

    /// A stretch of one road, at most about `maxPieceLength`, in the description's space.
    struct Piece {
        std::string road;
        int index = 0;
        float start = 0, end = 0;
        /// The solid surfaces: deck and barriers, three vertex indices a triangle.
        std::vector<Vec3> vertices;
        std::vector<int> triangles;
        /// The same surfaces with their collision tree built.
        std::shared_ptr<const PreparedMesh> collision;
        std::shared_ptr<const Mesh> mesh;
    };

    struct Result {
        std::vector<Road> roads;
        /// Road by road in file order, each road's pieces in order along it.
        std::vector<Piece> pieces;
        /// The road `name`, or null.
        const Road* road(const std::string& name) const;
    };

    /// Builds every road. A road that climbs steeper than 1 in 1 throws SceneError naming the
    /// file, the road and where.
    static Result build(const RoadDescription& description);
};

}  // namespace freerun
