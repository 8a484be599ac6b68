/*
 * Polls F3 each frame to open and close a panel and, while it is open, feeds the position of the
 * object tagged "Player" to `show`. That call looks up the nearest lane, fills the three text
 * lines and hands a fresh set of outlines to WorldLines. Text is renewed on every call, outlines
 * only after enough movement. `laidFrom_` carries that state between calls: while it is empty, the
 * next call that finds a lane lays outlines at once.
 */
#include "platform/world/RoadView.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/WorldLines.h"
#include "platform/ui/Text.h"
#include "platform/world/LaneRoute.h"
#include "platform/world/OpenDriveMap.h"
#include "platform/world/RoadNetwork.h"

namespace freerun {

namespace {

// Only so far from the car is a lane under it.
constexpr float underReach = 5;
// The outlines are laid again once the car has moved this far.
constexpr float relayAfter = 1;
constexpr Color ownWay{1, 0.85f, 0.1f, 1}, besideWay{0.3f, 0.7f, 1, 1};

const char* nameOf(LaneType type) {
    switch (type) {
        case LaneType::driving: return "driving";
        case LaneType::entry: return "entry";
        case LaneType::exit: return "exit";
        case LaneType::onRamp: return "onRamp";
        case LaneType::offRamp: return "offRamp";
        case LaneType::connectingRamp: return "connectingRamp";
    }
    return "?";
}

// Rounds to one decimal, so 12.34 gives "12.3 m". snprintf cuts an overlong number to fit the
// buffer instead of writing past it.
std::string metres(float m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", m);
    return text;
}

/// The two edges of lane `id` from `from` to `to` metres along it, as lines.
void addEdges(const LaneGraph& graph, LaneId id, float from, float to, Color color, std::vector<WorldLines::Line>& out) {
    auto edgesAt = [&](float d) {
        const LanePose p = graph.pose(id, d);
        // The lift follows the lane's own up axis, not the world's, so on a banked lane both edges
        // rise evenly off the surface.
        const Vec3 middle = p.position + p.up * RoadView::outlineLift, across = p.right * (graph.width(id, d) / 2);
        return std::pair{middle - across, middle + across};
    };
    auto last = edgesAt(from);
    // Both edges advance together, and the last step is cut short to end exactly at `to`: from 0
    // to 12 the points lie at 0, 5, 10 and 12, giving three lines per edge. Nothing is added when
    // `to` is not beyond `from`.
    for (float d = from; d < to;) {
        d = std::min(to, d + RoadView::outlineStep);
        const auto next = edgesAt(d);
        out.push_back({last.first, next.first, color});
        out.push_back({last.second, next.second, color});
        last = next;
    }
}

/// Where on lane `to` the place `distance` along lane `from` lies beside it.
std::optional<float> besideOn(const LaneGraph& graph, LaneId from, float distance, LaneId to) {
    // A distance along one lane does not hold for its neighbour, since in a bend the inner lane is
    // shorter. The place is therefore found again as the nearest point on `to` alone, and is empty
    // when none lies within the reach of 20.
    const auto there = graph.nearest(graph.pose(from, distance).position, 20, [to](LaneId id) { return id == to; });
    if (!there) return std::nullopt;
    return there->distance;
}

}  // namespace

const FieldTable& RoadView::fields() {
    static const FieldTable table = FieldTable::of<RoadView>("RoadView", [](auto& t) {
        t.field("network", &RoadView::network).required()
            .field("panel", &RoadView::panel).required()
            .field("laneLine", &RoadView::laneLine).required()
            .field("distanceLine", &RoadView::distanceLine).required()
            .field("junctionLine", &RoadView::junctionLine).required()
            .op("Toggle", &RoadView::Toggle);
    });
    return table;
}

void RoadView::onStart() {
    panel->setActive(false);
    // A key already held at the start counts as seen, so it does not open the panel until it is
    // released and pressed again.
    f3WasDown_ = engine().keyboard().held("F3");
}

void RoadView::Toggle() {
    panel->setActive(!panel->activeSelf());
    // Forgetting the last place makes the next `show` lay outlines even if the car has not moved
    // since they were cleared.
    laidFrom_.reset();
    if (!panel->activeSelf()) engine().system<WorldLines>().clear();
}

void RoadView::onFrame() {
    const bool f3 = engine().keyboard().held("F3");
    if (f3 && !f3WasDown_) Toggle();
    // Stored before the early return below. Were it stored after, the press that closes the panel
    // would still look new on the next frame and open it again.
    f3WasDown_ = f3;
    if (!panel->activeSelf()) return;
    if (const GameObject* car = engine().findActiveTagged("Player")) {
        show(car->transform().position());
    } else {
        laneLine->setText("No car to follow");
        distanceLine->setText("");
        junctionLine->setText("");
    }
}

void RoadView::onDisabled() {
    if (panel && panel->activeSelf()) engine().system<WorldLines>().clear();
}

void RoadView::show(Vec3 at) {
    const LaneGraph* graph = network ? network->laneGraph() : nullptr;
    const auto under = graph ? graph->nearest(at, underReach) : std::nullopt;
    if (!under) {
        laneLine->setText(graph ? "No lane under the car" : "These roads have no lanes to show");
        distanceLine->setText("");
        junctionLine->setText("");
        // Runs once on leaving the lanes: with `laidFrom_` emptied, later frames skip the
        // clearing, and the outlines come back as soon as a lane is within reach.
        if (laidFrom_) engine().system<WorldLines>().clear();
        laidFrom_.reset();
        return;
    }
    const LaneGraph::Lane& lane = graph->lane(under->lane);
    const OpenDriveNetwork& roads = network->openDrive()->network();
    // The road may not be found, or may have no name; either way only its id is shown. The
    // junction below is treated alike.
    const OpenDriveRoad* road = roads.road(lane.road);
    const std::string roadName = road && !road->record().name.empty() ? " (" + road->record().name + ")" : "";
    laneLine->setText("Lane " + std::to_string(lane.id) + ": road " + lane.road + roadName + ", section " +
                      std::to_string(lane.section) + ", lane " + std::to_string(lane.number) + ", " + nameOf(lane.type));
    distanceLine->setText(metres(under->distance) + " along it, of " + metres(lane.length));
    if (lane.junction.empty()) {
        junctionLine->setText("No junction");
    } else {
        const auto* junction = roads.junction(lane.junction);
        junctionLine->setText("Junction " + lane.junction + (junction && !junction->name.empty() ? " (" + junction->name + ")" : ""));
    }

    // Straight-line distance from the last laying, not from the last frame: a car moving 0.4 m a
    // frame is skipped at 0.4 and 0.8 and laid again at 1.2.
    if (laidFrom_ && (at - *laidFrom_).magnitude() < relayAfter) return;
    laidFrom_ = at;
    LaneRoute way(*graph, under->lane, under->distance);
    way.extend(outlineAhead);
    // The lanes beside first, so that the way's own edges are drawn over the edges they share.
    std::vector<WorldLines::Line> lines;
    for (const LaneRoute::Stretch& s : way.stretches()) {
        for (LaneGraph::Side side : {LaneGraph::Side::left, LaneGraph::Side::right}) {
            auto beside = [&](LaneId id) { return side == LaneGraph::Side::left ? graph->lane(id).left : graph->lane(id).right; };
            LaneId from = s.lane;
            float a = s.from, b = s.to;
            // Walks outwards one lane at a time, carrying the stretch over from the lane just done
            // and not from the car's own. The search then only has to reach across one lane,
            // however many there are. If either end finds no place, the walk on this side stops,
            // because the lanes further out would be measured from this one.
            for (auto next = beside(from); next; next = beside(*next)) {
                const auto na = besideOn(*graph, from, a, *next), nb = besideOn(*graph, from, b, *next);
                if (!na || !nb) break;
                addEdges(*graph, *next, *na, *nb, besideWay, lines);
                from = *next;
                a = *na;
                b = *nb;
            }
        }
    }
    for (const LaneRoute::Stretch& s : way.stretches()) addEdges(*graph, s.lane, s.from, s.to, ownWay, lines);
    engine().system<WorldLines>().set(std::move(lines));
}

}  // namespace freerun
