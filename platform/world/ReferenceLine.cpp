/*
 * Turns each plan-view record into a curve object, then answers queries at a road's s by finding
 * the piece that holds there and handing it the distance from that piece's start.
 */
#include "platform/world/ReferenceLine.h"

#include <algorithm>
#include <cmath>

#include "platform/world/ArcGeometry.h"
#include "platform/world/CubicCurveGeometry.h"
#include "platform/world/LineGeometry.h"
#include "platform/world/SpiralGeometry.h"

namespace freerun {

namespace {

using Doc = OpenDriveDocument;

std::unique_ptr<PlanGeometry> makePiece(const Doc::Geometry& g) {
    const PlanPose from{g.x, g.y, g.heading};
    if (std::holds_alternative<Doc::Line>(g.shape)) return std::make_unique<LineGeometry>(g.s, g.length, from);
    if (auto* arc = std::get_if<Doc::Arc>(&g.shape))
        return std::make_unique<ArcGeometry>(g.s, g.length, from, arc->curvature);
    if (auto* spiral = std::get_if<Doc::Spiral>(&g.shape)) {
        // The test is exact, so 0.01 to 0.01 becomes an arc while the slightest difference stays a
        // spiral.
        if (spiral->curvStart == spiral->curvEnd)
            return std::make_unique<ArcGeometry>(g.s, g.length, from, spiral->curvStart);
        return std::make_unique<SpiralGeometry>(g.s, g.length, from, spiral->curvStart, spiral->curvEnd);
    }
    if (auto* poly = std::get_if<Doc::Poly3>(&g.shape))
        return std::make_unique<CubicCurveGeometry>(
            CubicCurveGeometry::poly3(g.s, g.length, from, {poly->a, poly->b, poly->c, poly->d}));
    // The last shape is taken untested: std::get throws std::bad_variant_access if the record
    // holds another.
    const auto& pp = std::get<Doc::ParamPoly3>(g.shape);
    return std::make_unique<CubicCurveGeometry>(CubicCurveGeometry::paramPoly3(
        g.s, g.length, from, {pp.aU, pp.bU, pp.cU, pp.dU}, {pp.aV, pp.bV, pp.cV, pp.dV}, pp.normalized ? 1.0 : g.length));
}

}  // namespace

ReferenceLine::ReferenceLine(const std::vector<Doc::Geometry>& planView) {
    pieces_.reserve(planView.size());
    for (const auto& g : planView) pieces_.push_back(makePiece(g));
}

// Needs at least one piece, so the callers below test for an empty line first.
const PlanGeometry& ReferenceLine::pieceAt(double s) const {
    // Finds the first piece starting beyond s; the one before it holds. With starts 0, 50 and 120,
    // s = 50 gives the second piece and s = -3 the first.
    auto after = std::upper_bound(pieces_.begin(), pieces_.end(), s,
                                  [](double at, const std::unique_ptr<PlanGeometry>& p) { return at < p->start(); });
    return after == pieces_.begin() ? *pieces_.front() : **(after - 1);
}

PlanPose ReferenceLine::poseAt(double s) const {
    if (pieces_.empty()) return {};
    const PlanGeometry& piece = pieceAt(s);
    return piece.poseAt(std::clamp(s - piece.start(), 0.0, piece.length()));
}

double ReferenceLine::curvatureAt(double s) const {
    if (pieces_.empty()) return 0;
    const PlanGeometry& piece = pieceAt(s);
    // Beyond the line's end this keeps the last piece's end curvature rather than dropping to 0.
    return piece.curvatureAt(std::clamp(s - piece.start(), 0.0, piece.length()));
}

}  // namespace freerun
