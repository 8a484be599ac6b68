#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/world/OpenDriveDocument.h"
#include "platform/world/PiecewiseCubic.h"
#include "platform/world/ReferenceLine.h"
#include "platform/world/Vec3d.h"

namespace freerun {

/// One road of a network with everything derived from what the file says about it. Every place
/// on the road comes out of `frame` and `position`, in the world's frame (through
/// OpenDriveFrame) relative to the network's local origin: lane edges, lane centres, marks and
/// deck vertices alike. Coordinates stay in doubles until a caller hands them on as floats.
class OpenDriveRoad {
public:
    /// The road's axes at a point of its reference line, in the world.
    struct Frame {
        /// The reference line, at its elevation.
        Vec3d point;
        /// Along increasing s, following the elevation.
        Vec3d forward;
        /// The direction of increasing t: across the road to the left of increasing s, tilted by
        /// the superelevation.
        Vec3d left;
        /// The normal of the tilted road surface.
        Vec3d up;
        /// The world yaw of the reference line's heading, degrees.
        double yawDegrees = 0;
    };

    struct Lane {
        /// As the file gives it; marks and speeds count their sOffset from `recordStart`.
        OpenDriveDocument::Lane record;
        double recordStart = 0;
        /// The width against the road's s.
        PiecewiseCubic width;
    };
    /// Lanes with a fixed set of ids over [start, end) of the road.
    struct Section {
        double start = 0, end = 0;
        /// By distance from the centre: ids 1, 2, … on the left, −1, −2, … on the right.
        std::vector<Lane> left, right;
        std::vector<OpenDriveDocument::RoadMark> centerMarks;
        double centerRecordStart = 0;
        /// The values of s this section is sampled at, from start to end: no further apart than
        /// `maxStationStep`, turning no more than `maxStationTurn` between two, on every boundary
        /// between geometry pieces. Filled by `sampleStations`.
        std::vector<double> stations;

        /// The lane `id`, or null; never the centre lane.
        const Lane* lane(int id) const;
    };

    static constexpr double maxStationStep = 4;
    static constexpr double maxStationTurn = 0.01;

    /// The road of `record` in a network whose local origin lies at `origin` of the file's frame.
    /// A single-sided section carries the other side's lanes on from the section before it.
    OpenDriveRoad(OpenDriveDocument::Road record, Vec3d origin);

    const std::string& id() const { return record_.id; }
    double length() const { return record_.length; }
    /// Whether the road lies in a junction, as one of its connecting roads.
    bool inJunction() const { return record_.junction != "-1" && !record_.junction.empty(); }
    /// Everything the file says about the road: links, objects, types and the raw records.
    const OpenDriveDocument::Road& record() const { return record_; }
    const ReferenceLine& referenceLine() const { return line_; }
    const std::vector<Section>& sections() const { return sections_; }
    /// The index of the section that holds at s.
    std::size_t sectionIndexAt(double s) const;

    Frame frame(double s) const;
    /// The point at s, t across the tilted surface and h along its normal.
    Vec3d position(double s, double t, double h = 0) const;
    /// The reference line's curvature in the plan view at s, positive turning left.
    double curvature(double s) const { return line_.curvatureAt(s); }

    /// t of the outer edge of lane `id` of `section` at s (the lane offset for id 0).
    double outerEdge(const Section& section, int id, double s) const;
    /// t of the edge a lane shares with the lane one step nearer the centre.
    double innerEdge(const Section& section, int id, double s) const;
    double centre(const Section& section, int id, double s) const {
        return 0.5 * (innerEdge(section, id, s) + outerEdge(section, id, s));
    }
    /// Whether traffic in lane `id` travels towards increasing s, as the road's rule has it.
    bool drivesAlongS(int id) const { return record_.leftHandTraffic ? id > 0 : id < 0; }

    /// Fills every section's stations while they cost no more than `maxPoints` points (a point
    /// for each lane edge at each station) and returns the points they cost; past the limit
    /// it stops and returns more than `maxPoints`.
    std::size_t sampleStations(std::size_t maxPoints);

private:
    void addSections();

    OpenDriveDocument::Road record_;
    Vec3d origin_;
    ReferenceLine line_;
    std::vector<Section> sections_;
};

}  // namespace freerun
