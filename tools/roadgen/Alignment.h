#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/world/PlanGeometry.h"

namespace freerun::roadgen {

/// A point of intersection of two tangents of a road's plan, and the curve that rounds it:
/// a clothoid of `transition` metres into an arc of `radius` and one out again. The first and
/// last point of an open alignment have no curve.
struct IntersectionPoint {
    double x = 0, y = 0;
    double radius = 0;
    double transition = 0;
};

/// One piece of the plan as OpenDRIVE writes it.
struct PlanElement {
    enum class Kind { Line, Spiral, Arc };
    Kind kind = Kind::Line;
    double s = 0, length = 0;
    PlanPose from;
    double curvStart = 0, curvEnd = 0;
};

/// What is wrong with a design, naming the route and the place.
class DesignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A road's plan laid out the way road designers do it: straight tangents between points of
/// intersection, each rounded by clothoid, arc and clothoid, so the curvature never jumps. In
/// OpenDRIVE's frame (x east, y north, headings anticlockwise from +x, curvature positive to the
/// left). A closed alignment runs round its points and back to where it began.
class Alignment {
public:
    /// Lays out the points in order; throws DesignError where a curve does not fit between its
    /// neighbours or its transitions are longer than its turn allows.
    Alignment(std::string route, const std::vector<IntersectionPoint>& points, bool closed);

    const std::vector<PlanElement>& elements() const { return elements_; }
    double length() const { return length_; }
    bool closed() const { return closed_; }
    PlanPose pose(double s) const;
    double curvature(double s) const;
    /// The s of the point of the plan nearest (x, y), searched over the whole plan.
    double project(double x, double y) const { return project(x, y, 0, length_); }
    /// The same, searched over [from, to] only (round a closed plan, `from` may be negative and
    /// `to` past its length); the answer lies in [0, length).
    double project(double x, double y, double from, double to) const;
    /// The elements over [from, to), cut where they straddle the ends and counted from `from`.
    std::vector<PlanElement> piece(double from, double to) const;

private:
    void add(PlanElement::Kind kind, double length, double curvStart, double curvEnd);
    std::unique_ptr<PlanGeometry> geometryOf(const PlanElement& e) const;

    std::string route_;
    bool closed_;
    std::vector<PlanElement> elements_;
    std::vector<std::unique_ptr<PlanGeometry>> geometry_;
    double length_ = 0;
    PlanPose end_;
};

}  // namespace freerun::roadgen
