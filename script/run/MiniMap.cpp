/*
 * Draws a road map centred on the car while its panel is active. A frame finds the car and the
 * lane graph, then draw projects nearby lane segments, start markers and traffic dots through
 * onMap. Two caches spare work: segments_ holds the graph cut into pieces, built over several
 * frames, and near_ holds pointers to those in reach of the position nearFor_. A further check
 * skips drawing altogether when the inputs and the drawing are unchanged.
 */
#include "script/run/MiniMap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/world/LaneGraph.h"
#include "platform/world/RoadNetwork.h"
#include "script/run/StartPosSelect.h"
#include "script/run/TrafficPositions.h"

namespace freerun {

namespace {

constexpr float segmentMetres = 40;
// Lanes made into segments a frame: the shipped network's few hundred take a few frames, while the
// drive fades in, rather than one long first frame.
constexpr std::size_t lanesPerFrame = 40;
/// Decks within this height of the car count as its own level.
constexpr float ownLevelMetres = 4;
// How far the car goes, or climbs, before the map looks again for what is within its reach.
constexpr float lookAgainMetres = 50;
constexpr float lookAgainClimb = 1;
constexpr float laneWidthUnits = 2;
constexpr float trafficDotUnits = 4;
constexpr float startMarkerUnits = 7;
constexpr float carArrowUnits = 9;

float squaredFlat(Vec3 a, Vec3 b) { return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z); }

}  // namespace

const FieldTable& MiniMap::fields() {
    static const FieldTable table = FieldTable::of<MiniMap>("MiniMap", [](auto& t) {
        t.field("drawing", &MiniMap::drawing).required()
            .field("panel", &MiniMap::panel).required()
            .field("network", &MiniMap::network)
            .field("northUpToggle", &MiniMap::northUpToggle)
            .field("headingUpToggle", &MiniMap::headingUpToggle)
            .field("range", &MiniMap::range)
            .field("headingUp", &MiniMap::headingUp)
            .field("ownLevelColor", &MiniMap::ownLevelColor)
            .field("otherLevelColor", &MiniMap::otherLevelColor)
            .field("carColor", &MiniMap::carColor)
            .field("trafficColor", &MiniMap::trafficColor)
            .field("startColor", &MiniMap::startColor)
            .shown("laneStrokes", &MiniMap::laneStrokes)
            .shown("trafficDots", &MiniMap::trafficDots)
            .shown("startMarkers", &MiniMap::startMarkers)
            .state("laneStrokes", &MiniMap::laneStrokes_)
            .state("trafficDots", &MiniMap::trafficDots_)
            .state("startMarkers", &MiniMap::startMarkers_)
            .op("NorthUp", &MiniMap::NorthUp)
            .op("HeadingUp", &MiniMap::HeadingUp)
            .op("ToggleShown", &MiniMap::ToggleShown);
    });
    return table;
}

void MiniMap::onStart() {
    headingUp = engine().store().loadInt("MapOrientation", headingUp ? 1 : 0) == 1;
    if (northUpToggle) northUpToggle->setIsOnWithoutNotify(!headingUp);
    if (headingUpToggle) headingUpToggle->setIsOnWithoutNotify(headingUp);
    // A key already held when the drive starts must be released before it can count as a press.
    mWasDown_ = engine().keyboard().held("M");
}

// The next draw notices the switch because headingUp is part of the compared View.
void MiniMap::NorthUp() {
    headingUp = false;
    engine().store().saveInt("MapOrientation", 0);
}

void MiniMap::HeadingUp() {
    headingUp = true;
    engine().store().saveInt("MapOrientation", 1);
}

void MiniMap::ToggleShown() { panel->setActive(!panel->activeSelf()); }

void MiniMap::onFrame() {
    // Read before the panel check, so M still works while the map is hidden.
    const bool m = engine().keyboard().held("M");
    if (m && !mWasDown_) ToggleShown();
    mWasDown_ = m;
    if (!panel->activeInHierarchy()) return;
    GameObject* car = engine().findActiveTagged("Player");
    const LaneGraph* lanes = network ? network->laneGraph() : nullptr;
    if (!car || !lanes) {
        drawing->clear();
        return;
    }
    const Vec3 ahead = car->transform().forward();
    // Yaw is 0 facing +z and 90 facing +x.
    draw(*lanes, car->transform().position(), std::atan2(ahead.x, ahead.z) * 180 / std::numbers::pi_v<float>,
         traffic_.of(engine()));
}

// Judged by the segment's mean height: with the car at 10, one from 12 to 15 averages 13.5 and
// counts, while a gap of exactly 4 does not.
bool MiniMap::ownLevel(const Segment& segment, Vec3 car) {
    return std::abs((segment.from.y + segment.to.y) / 2 - car.y) < ownLevelMetres;
}

const std::vector<const MiniMap::Segment*>& MiniMap::nearSegments(const LaneGraph& lanes, Vec3 car) {
    // The list outlives small moves: 49 m along and 0.5 m up reuses it, while 50 m along or 1 m up
    // or down looks again.
    if (nearFound_ && squaredFlat(car, nearFor_) < lookAgainMetres * lookAgainMetres &&
        std::abs(car.y - nearFor_.y) < lookAgainClimb && segmentsFor_ == &lanes)
        return near_;
    // Emptied before segmentsOf, which may clear the segments these pointers refer to.
    near_.clear();
    // Pointers are taken only once segments_ is complete, since a later push_back could move its
    // elements.
    if (!segmentsOf(lanes)) return near_;
    nearFound_ = true;
    nearFor_ = car;
    // The square's corners, and as far again as the car may go before the next look.
    const float reach = range * std::numbers::sqrt2_v<float> + lookAgainMetres;
    for (const Segment& s : segments_)
        if (squaredFlat(s.from, car) < reach * reach || squaredFlat(s.to, car) < reach * reach) near_.push_back(&s);
    std::stable_sort(near_.begin(), near_.end(), [&](const Segment* a, const Segment* b) {
        if (ownLevel(*a, car) != ownLevel(*b, car)) return !ownLevel(*a, car);
        return a->from.y + a->to.y < b->from.y + b->to.y;
    });
    return near_;
}

void MiniMap::draw(const LaneGraph& lanes, Vec3 car, float yawDegrees, const std::vector<Vec3>& traffic) {
    const Rect area = drawing->gameObject().getComponent<RectTransform>()->rect();
    // An input that alters the picture belongs in this View, or a change in it alone would not get
    // past the early return below.
    const View view{&lanes, car, yawDegrees, range, headingUp, area, ownLevelColor, otherLevelColor, carColor,
                    trafficColor, startColor};
    // While the lanes are still being made, each frame makes more and draws what it has.
    if (nearFound_ && drawing->revision() == drawnRevision_ && drawing->shapes().size() == drawnShapes_ &&
        view == drawnView_ && traffic == drawnTraffic_)
        return;
    // onMap reads centre_, scale_, cos_ and sin_, so they are set before anything is placed.
    centre_ = car;
    // The shorter side decides, so range fits both ways: a 200 by 300 area at 1500 m gives 100 /
    // 1500, about 0.067 units a metre.
    scale_ = std::min(area.width, area.height) / 2 / range;
    const float turn = headingUp ? yawDegrees * std::numbers::pi_v<float> / 180 : 0;
    cos_ = std::cos(turn);
    sin_ = std::sin(turn);
    drawing->clear();

    const auto& near = nearSegments(lanes, car);
    // Coloured by nearFor_, the position the list was sorted for, so colours agree with the
    // stacking until the next look.
    for (const Segment* s : near)
        drawing->stroke(onMap(s->from), onMap(s->to), laneWidthUnits, ownLevel(*s, nearFor_) ? ownLevelColor : otherLevelColor);
    laneStrokes_ = static_cast<int>(near.size());

    // Markers and dots are kept to a circle of radius range, while lanes run on beyond it.
    const float range2 = range * range;
    startMarkers_ = 0;
    for (const StartPosSelect::Start& start : StartPosSelect::starts())
        if (squaredFlat(start.position, car) < range2) {
            drawing->dot(onMap(start.position), startMarkerUnits, startColor);
            ++startMarkers_;
        }
    trafficDots_ = 0;
    for (Vec3 other : traffic)
        if (squaredFlat(other, car) < range2) {
            drawing->dot(onMap(other), trafficDotUnits, trafficColor);
            ++trafficDots_;
        }

    // The car in the middle, pointing the way it faces (straight up on a heading-up map).
    const float heading = headingUp ? 0 : yawDegrees * std::numbers::pi_v<float> / 180;
    // side is tip turned a quarter clockwise; at heading 0 the corners are (0, 9), (5.4, -6.3) and
    // (-5.4, -6.3).
    const Vec2 tip{std::sin(heading), std::cos(heading)}, side{tip.y, -tip.x};
    const float a = carArrowUnits;
    drawing->triangle(tip * a, side * (a * 0.6f) - tip * (a * 0.7f), side * (-a * 0.6f) - tip * (a * 0.7f), carColor);
    // Recorded after the last shape, so a later difference in revision or shape count means
    // something else altered the drawing.
    drawnView_ = view;
    drawnTraffic_ = traffic;
    drawnRevision_ = drawing->revision();
    drawnShapes_ = drawing->shapes().size();
}

bool MiniMap::segmentsOf(const LaneGraph& lanes) {
    if (segmentsFor_ != &lanes) {
        segmentsFor_ = &lanes;
        lanesDone_ = 0;
        segments_.clear();
    }
    // Resumes at lanesDone_ and uses the index as the lane's id; 300 lanes take 8 calls.
    const std::size_t until = std::min(lanes.lanes().size(), lanesDone_ + lanesPerFrame);
    for (; lanesDone_ < until; ++lanesDone_) {
        const LaneGraph::Lane& lane = lanes.lane(static_cast<LaneId>(lanesDone_));
        // Rounding up keeps pieces to about 40 m at most: 100 m gives 3 of about 33 m, and a zero
        // length still gives 1.
        const int pieces = std::max(1, static_cast<int>(std::ceil(lane.length / segmentMetres)));
        Vec3 from = lanes.pose(lane.id, 0).position;
        for (int i = 1; i <= pieces; ++i) {
            const Vec3 to = lanes.pose(lane.id, lane.length * static_cast<float>(i) / static_cast<float>(pieces)).position;
            segments_.push_back({from, to});
            from = to;
        }
    }
    return lanesDone_ == lanes.lanes().size();
}

// Turns the offset by the yaw on a heading-up map: facing +x (cos 0, sin 1), a point 10 m ahead
// has dx 10 and lands at (0, 10) before scaling.
Vec2 MiniMap::onMap(Vec3 point) const {
    const float dx = point.x - centre_.x, dz = point.z - centre_.z;
    return Vec2{dx * cos_ - dz * sin_, dx * sin_ + dz * cos_} * scale_;
}

}  // namespace freerun
