/*
 * Builds a road's lane sections once, in the constructor, and derives all geometry from them on
 * demand. Lane widths are turned into functions of the road's own s, so an edge is the lane offset
 * plus or minus the widths summed outwards from the centre. A t found that way becomes a world
 * point through the frame at the same s, which combines plan pose, elevation and superelevation.
 * Station sampling is a separate later step that writes into the finished sections.
 */
#include "platform/world/OpenDriveRoad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/world/OpenDriveFrame.h"

namespace freerun {

namespace {

using Doc = OpenDriveDocument;

// Width offsets count from the section start, so they are shifted to road s here: a section at 100
// with an offset of 20 gives a piece starting at 120.
std::vector<OpenDriveRoad::Lane> sideLanes(const std::vector<Doc::Lane>& lanes, double sectionStart) {
    std::vector<OpenDriveRoad::Lane> out;
    out.reserve(lanes.size());
    for (const auto& record : lanes) {
        OpenDriveRoad::Lane lane{record, sectionStart, {}};
        for (const auto& w : record.widths) lane.width.add({sectionStart + w.sOffset, w.a, w.b, w.c, w.d});
        out.push_back(std::move(lane));
    }
    // Stable, so lanes that share an id keep their file order and a lookup by id finds the first
    // of them.
    std::stable_sort(out.begin(), out.end(), [](const OpenDriveRoad::Lane& a, const OpenDriveRoad::Lane& b) {
        return std::abs(a.record.id) < std::abs(b.record.id);
    });
    return out;
}

/// A side a single-sided section leaves out goes on as the same lanes, linked through.
void carryOn(std::vector<OpenDriveRoad::Lane>& previous, std::vector<OpenDriveRoad::Lane>& into) {
    // The copy comes before the links change, so the carried lanes keep the successor the earlier
    // section had. Their widths stay right past the boundary because they run on road s, and
    // recordStart still points at the earlier section, from which their marks and speeds are
    // measured.
    into = previous;
    for (std::size_t i = 0; i < previous.size(); ++i) {
        into[i].record.predecessor = into[i].record.id;
        previous[i].record.successor = previous[i].record.id;
    }
}

/// The widths of the lanes on one side out to |id| `upTo` (inclusive or not).
double widthsOut(const std::vector<OpenDriveRoad::Lane>& side, int upTo, bool inclusive, double s) {
    double sum = 0;
    for (const auto& lane : side) {
        const int a = std::abs(lane.record.id);
        // With widths 3.5, 3 and 2, upTo 2 gives 6.5 inclusive and 3.5 exclusive.
        if (a < upTo || (inclusive && a == upTo)) sum += lane.width.value(s);
    }
    return sum;
}

}  // namespace

const OpenDriveRoad::Lane* OpenDriveRoad::Section::lane(int id) const {
    const auto& side = id > 0 ? left : right;
    for (const auto& lane : side)
        if (lane.record.id == id) return &lane;
    return nullptr;
}

// The reference line reads the member record_, which is declared before it; the parameter has
// already been moved from.
OpenDriveRoad::OpenDriveRoad(Doc::Road record, Vec3d origin)
    : record_(std::move(record)), origin_(origin), line_(record_.planView) {
    addSections();
}

void OpenDriveRoad::addSections() {
    const auto& records = record_.laneSections;
    sections_.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Doc::LaneSection& r = records[i];
        Section section;
        section.start = r.s;
        // The maximum keeps a section from ending before it starts: one at 50 followed by one at
        // 40 spans 50 to 50.
        section.end = std::max(r.s, i + 1 < records.size() ? records[i + 1].s : record_.length);
        section.left = sideLanes(r.left, r.s);
        section.right = sideLanes(r.right, r.s);
        section.centerRecordStart = r.s;
        if (!r.center.empty()) section.centerMarks = r.center.front().roadMarks;
        if (r.singleSide && !sections_.empty()) {
            // Must run before the push below, while back() is still the preceding section. Its
            // successor links are edited in place.
            Section& previous = sections_.back();
            if (!r.hasLeft) carryOn(previous.left, section.left);
            if (!r.hasRight) carryOn(previous.right, section.right);
            if (!r.hasCenter) {
                section.centerMarks = previous.centerMarks;
                // Travels with the marks, whose offsets count from the section that recorded them.
                section.centerRecordStart = previous.centerRecordStart;
            }
        }
        sections_.push_back(std::move(section));
    }
}

std::size_t OpenDriveRoad::sectionIndexAt(double s) const {
    // Finds the last section starting at or before s. With starts 0, 50 and 120, s = 50 gives 1
    // and 49.9 gives 0; values before the first start also give 0, as does a road without
    // sections.
    auto after = std::upper_bound(sections_.begin(), sections_.end(), s,
                                  [](double at, const Section& section) { return at < section.start; });
    return after == sections_.begin() ? 0 : static_cast<std::size_t>(after - sections_.begin()) - 1;
}

OpenDriveRoad::Frame OpenDriveRoad::frame(double s) const {
    const PlanPose p = line_.poseAt(s);
    const double z = record_.elevation.value(s);
    const double ch = std::cos(p.heading), sh = std::sin(p.heading);
    const double roll = record_.superelevation.value(s);
    const Vec3d tangent = Vec3d{ch, sh, record_.elevation.slope(s)}.normalized();
    // A positive roll about the forward axis lifts the left-hand edge (t > 0).
    const Vec3d left = Vec3d{-sh, ch, 0} * std::cos(roll) + Vec3d{0, 0, 1} * std::sin(roll);
    // Taken in the file's axes, where x forward and y left give z up, and only then converted to
    // the world. Normalizing matters because with both slope and roll the two vectors are not
    // perpendicular, so their product is shorter than one.
    const Vec3d up = Vec3d::cross(tangent, left).normalized();
    return {OpenDriveFrame::worldPoint({p.x, p.y, z}, origin_), OpenDriveFrame::worldDirection(tangent),
            OpenDriveFrame::worldDirection(left), OpenDriveFrame::worldDirection(up),
            OpenDriveFrame::worldYawDegrees(p.heading)};
}

Vec3d OpenDriveRoad::position(double s, double t, double h) const {
    const Frame f = frame(s);
    return f.point + f.left * t + f.up * h;
}

// Lanes on the right lie at negative t, so their widths are subtracted. With an offset of 0.5 and
// right lanes 3.5 and 3 wide, lane −2 has its outer edge at −6 and its inner edge at −3.
double OpenDriveRoad::outerEdge(const Section& section, int id, double s) const {
    const double offset = record_.laneOffset.value(s);
    if (id > 0) return offset + widthsOut(section.left, id, true, s);
    if (id < 0) return offset - widthsOut(section.right, -id, true, s);
    return offset;
}

double OpenDriveRoad::innerEdge(const Section& section, int id, double s) const {
    const double offset = record_.laneOffset.value(s);
    if (id > 0) return offset + widthsOut(section.left, id, false, s);
    if (id < 0) return offset - widthsOut(section.right, -id, false, s);
    return offset;
}

// Steps greedily through each section, shortening the step for bends, geometry boundaries and the
// section end.
std::size_t OpenDriveRoad::sampleStations(std::size_t maxPoints) {
    const auto& pieces = line_.pieces();
    std::size_t used = 0;
    for (Section& section : sections_) {
        const std::size_t edges = section.left.size() + section.right.size() + 1;
        auto& stations = section.stations;
        stations.assign(1, section.start);
        double s = section.start;
        while (s < section.end - 1e-9) {
            const double ahead = std::min(s + maxStationStep, section.end);
            // Looking at the curvature one full step ahead as well shortens the step before a bend
            // begins.
            const double bend = std::max(std::abs(curvature(s)), std::abs(curvature(ahead)));
            // A curvature of 0.01 would turn 0.04 over 4, so the step drops to 1; at 0.001 the
            // full 4 stands. The test also keeps a straight line from dividing by zero.
            double next = std::min(s + (bend * maxStationStep > maxStationTurn ? maxStationTurn / bend : maxStationStep),
                                   section.end);
            // The tolerance passes over a piece that starts within rounding of s, which would
            // otherwise cause a sliver step.
            auto piece = std::upper_bound(pieces.begin(), pieces.end(), s + 1e-9,
                                          [](double at, const std::unique_ptr<PlanGeometry>& g) { return at < g->start(); });
            if (piece != pieces.end() && (*piece)->start() < next) next = (*piece)->start();
            // Absorbs a tiny remainder, so the last station is exactly the section's end.
            if (section.end - next < 1e-6) next = section.end;
            stations.push_back(next);
            s = next;
            used += edges;
            // Checked at each step to bound the work; later sections are left unsampled.
            if (used > maxPoints) return used;
        }
        // A section without length still gets a start and an end station.
        if (stations.size() == 1) stations.push_back(section.end);
        used += edges;
    }
    return used;
}

}  // namespace freerun
