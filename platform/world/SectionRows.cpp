/*
 * Samples one lane section into rows of edge points at construction, then answers lookups by strip
 * and edge. Stored rows and `tAt` use the same width summing, so they agree at a station. The road
 * is kept by pointer and must outlive the object.
 */
#include "platform/world/SectionRows.h"

namespace freerun {

namespace {

/// t of every edge at s, rightmost first: the lane offset, then the widths summed outwards.
void edgesAt(const OpenDriveRoad& road, const OpenDriveRoad::Section& section, double s, double* out) {
    const double offset = road.record().laneOffset.value(s);
    const std::size_t right = section.right.size();
    // Lane 0 of each side touches the centre, so right lanes fill downwards and left lanes
    // upwards. With offset 0, right widths 3 and 3.5 and a left width of 4, `out` becomes -6.5,
    // -3, 0, 4.
    out[right] = offset;
    double across = offset;
    for (std::size_t k = 0; k < right; ++k) out[right - 1 - k] = across -= section.right[k].width.value(s);
    across = offset;
    for (std::size_t k = 0; k < section.left.size(); ++k) out[right + 1 + k] = across += section.left[k].width.value(s);
}

}  // namespace

SectionRows::SectionRows(const OpenDriveRoad& road, std::size_t section)
    : road_(&road), section_(section), edges_(road.sections()[section].left.size() + road.sections()[section].right.size() + 1) {
    const auto& stations = road.sections()[section].stations;
    s_ = stations;
    frames_.reserve(s_.size());
    t_.resize(s_.size() * edges_);
    points_.resize(s_.size() * edges_);
    for (std::size_t i = 0; i < s_.size(); ++i) {
        frames_.push_back(road.frame(s_[i]));
        const OpenDriveRoad::Frame& f = frames_.back();
        edgesAt(road, this->section(), s_[i], &t_[i * edges_]);
        for (std::size_t e = 0; e < edges_; ++e) points_[i * edges_ + e] = f.point + f.left * t_[i * edges_ + e];
    }
}

const OpenDriveRoad::Lane& SectionRows::lane(std::size_t strip) const {
    const std::size_t right = rightLanes();
    // With two right lanes, strip 0 is `right[1]`, strip 1 is `right[0]` and strip 2 is `left[0]`.
    return strip < right ? section().right[right - 1 - strip] : section().left[strip - right];
}

double SectionRows::tAt(std::size_t edge, double s) const {
    std::vector<double> all(edges_);
    edgesAt(*road_, section(), s, all.data());
    return all[edge];
}

Vec3d SectionRows::pointAt(std::size_t edge, double s, double h) const {
    const OpenDriveRoad::Frame f = road_->frame(s);
    return f.point + f.left * tAt(edge, s) + f.up * h;
}

}  // namespace freerun
