#pragma once

#include <cstddef>
#include <vector>

#include "platform/world/OpenDriveRoad.h"
#include "platform/world/Vec3d.h"

namespace freerun {

/// One lane section of a road sampled across at each of its stations: the road's frame there
/// and every lane edge, from the rightmost edge to the leftmost. Neighbouring lanes share their
/// edge and consecutive sections their boundary station, so whatever is built from the rows meets
/// without cracks.
class SectionRows {
public:
    SectionRows(const OpenDriveRoad& road, std::size_t section);

    const OpenDriveRoad& road() const { return *road_; }
    const OpenDriveRoad::Section& section() const { return road_->sections()[section_]; }
    std::size_t sectionIndex() const { return section_; }

    std::size_t stations() const { return s_.size(); }
    double s(std::size_t station) const { return s_[station]; }
    const OpenDriveRoad::Frame& frame(std::size_t station) const { return frames_[station]; }

    /// Edges are numbered from the rightmost lane's outer edge (0) across to the leftmost lane's
    /// (edges() − 1); the centre line is edge `rightLanes()`.
    std::size_t edges() const { return edges_; }
    std::size_t rightLanes() const { return section().right.size(); }
    double t(std::size_t station, std::size_t edge) const { return t_[station * edges_ + edge]; }
    Vec3d point(std::size_t station, std::size_t edge) const { return points_[station * edges_ + edge]; }

    /// Strips are the lanes in order from right to left; strip k lies between edges k and k + 1.
    std::size_t strips() const { return edges_ - 1; }
    const OpenDriveRoad::Lane& lane(std::size_t strip) const;
    /// The edge a lane's marks are drawn on: its outer one.
    std::size_t outerEdge(std::size_t strip) const { return strip < rightLanes() ? strip : strip + 1; }

    /// t of `edge` at any s of the section, as the stations have it.
    double tAt(std::size_t edge, double s) const;
    /// The point at s on `edge`, `h` along the surface's normal.
    Vec3d pointAt(std::size_t edge, double s, double h = 0) const;

private:
    const OpenDriveRoad* road_;
    std::size_t section_;
    std::size_t edges_;
    std::vector<double> s_;
    std::vector<OpenDriveRoad::Frame> frames_;
    std::vector<double> t_;
    std::vector<Vec3d> points_;
};

}  // namespace freerun
