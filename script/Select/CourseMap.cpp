/*
 * Draws a lane network as short strokes scaled to fit a UI rect, then puts an arrow at one named
 * start. onFrame() waits until a non-empty lane graph turns up, draws it, and afterwards compares
 * the branch toggle with the state last drawn. draw() samples the lanes, works out the scale and
 * offset, and only then calls onMap(), which depends on both. Each redraw clears the drawing and
 * starts again from the graph.
 */
#include "script/Select/CourseMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/world/LaneGraph.h"
#include "platform/world/LaneNetwork.h"
#include "script/run/StartPosSelect.h"

namespace freerun {

namespace {

/// A stroke of the map covers this much of a lane: at a card's scale a few hundred metres are a
/// pixel or two.
constexpr float strokeMetres = 160;
constexpr float roadWidthUnits = 1.4f;
constexpr float arrowUnits = 9;
/// Of the map's rect, what the network fills.
constexpr float fill = 0.9f;

}  // namespace

const FieldTable& CourseMap::fields() {
    static const FieldTable table = FieldTable::of<CourseMap>("CourseMap", [](auto& t) {
        t.field("drawing", &CourseMap::drawing).required()
            .field("branch", &CourseMap::branch)
            .field("start", &CourseMap::start)
            .field("otherStart", &CourseMap::otherStart)
            .field("roadColor", &CourseMap::roadColor)
            .field("startColor", &CourseMap::startColor)
            .shown("roadStrokes", &CourseMap::roadStrokes);
    });
    return table;
}

void CourseMap::onFrame() {
    // lanes_ is not owned and is not looked up again once set, so the graph must outlive this
    // map's use of it.
    if (!lanes_) {
        // Only a drawn run brings the network's lanes in (see SceneryLoad).
        if (!engine().screen().drawn) return;
        // The loop has no break, so with several filled networks the last one found is drawn.
        for (const LaneNetwork* network : engine().findAll<LaneNetwork>())
            if (network->laneGraph() && !network->laneGraph()->lanes().empty()) lanes_ = network->laneGraph();
        if (!lanes_) return;
        draw(*lanes_, !branch || branch->isOn);
        return;
    }
    // A card without a branch toggle counts as on, so it never redraws after the first time.
    const bool on = !branch || branch->isOn;
    if (on != drewBranch_) draw(*lanes_, on);
}

Vec2 CourseMap::onMap(float x, float z) const { return Vec2{(x - minX_) * scale_, (z - minZ_) * scale_} + offset_; }

void CourseMap::draw(const LaneGraph& lanes, bool branchOn) {
    drewBranch_ = branchOn;
    drawing->clear();
    // One line a carriageway: the lane by the median (none to its left) of each, as points along
    // it, each lane's from its first.
    float minX = std::numeric_limits<float>::max(), minZ = minX, maxX = -minX, maxZ = -minX;
    std::vector<Vec3> points;
    std::vector<std::size_t> firstPoint;
    for (const LaneGraph::Lane& lane : lanes.lanes()) {
        // A lane with another to its left is skipped, which leaves one line for each carriageway.
        if (lane.left) continue;
        firstPoint.push_back(points.size());
        // Rounded up so no stroke is longer than strokeMetres: a 400 m lane gives ceil(2.5) = 3
        // pieces, hence 4 points about 133 m apart. The minimum of 1 gives even a zero-length lane
        // both end points.
        const int pieces = std::max(1, static_cast<int>(std::ceil(lane.length / strokeMetres)));
        for (int i = 0; i <= pieces; ++i) {
            const Vec3 p = lanes.pose(lane.id, lane.length * float(i) / float(pieces)).position;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
            points.push_back(p);
        }
    }
    if (points.empty()) return;
    // A closing entry, so that lane n's points run from firstPoint[n] up to firstPoint[n + 1] for
    // the last lane too.
    firstPoint.push_back(points.size());
    const Rect area = drawing->gameObject().getComponent<RectTransform>()->rect();
    // At least 1, so a network with no extent along one axis does not divide by zero.
    const float spanX = std::max(maxX - minX, 1.0f), spanZ = std::max(maxZ - minZ, 1.0f);
    // The tighter axis decides, which keeps the proportions: a 200 by 100 rect and spans of 10000
    // and 8000 give 0.9 * min(0.02, 0.0125) = 0.01125.
    scale_ = fill * std::min(area.width / spanX, area.height / spanZ);
    minX_ = minX, minZ_ = minZ;
    // Half the scaled span is taken off, so the middle of the network lands on (0, 0).
    offset_ = {-spanX * scale_ / 2, -spanZ * scale_ / 2};

    roadStrokes_ = 0;
    // Strokes join neighbouring points of the same lane only, so the end of one lane is never tied
    // to the start of the next.
    for (std::size_t lane = 0; lane + 1 < firstPoint.size(); ++lane)
        for (std::size_t i = firstPoint[lane] + 1; i < firstPoint[lane + 1]; ++i) {
            drawing->stroke(onMap(points[i - 1].x, points[i - 1].z), onMap(points[i].x, points[i].z), roadWidthUnits,
                            roadColor);
            ++roadStrokes_;
        }

    // An empty otherStart falls back to start even with the branch off; a name that matches no
    // start draws no arrow.
    const std::string& name = branchOn || otherStart.empty() ? start : otherStart;
    for (const StartPosSelect::Start& s : StartPosSelect::starts()) {
        if (name != s.name) continue;
        const float yaw = s.yaw * std::numbers::pi_v<float> / 180;
        // Yaw 0 points up the map and 90 points right, so sine goes to x and cosine to y. The side
        // vector is the tip turned a quarter clockwise: (0, 1) gives (1, 0).
        const Vec2 tip{std::sin(yaw), std::cos(yaw)}, side{tip.y, -tip.x};
        const Vec2 at = onMap(s.position.x, s.position.z);
        const float a = arrowUnits;
        drawing->dot(at, a * 0.55f, {1, 1, 1, 1});
        drawing->triangle(at + tip * (a * 1.4f), at + side * (a * 0.7f) - tip * (a * 0.5f),
                          at - side * (a * 0.7f) - tip * (a * 0.5f), startColor);
    }
}

}  // namespace freerun
