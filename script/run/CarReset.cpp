/*
 * Remembers where the player's car last drove properly on a lane and can set it back there. Each
 * physics step updates that point and a timer of how long no lane has been near; each frame reads
 * the key and the timer to reset the car or show the warning. A reset asks spotFor for a pose,
 * then overwrites the body's position, rotation and motion. Without a graph, a car or a spot, it
 * changes nothing.
 */
#include "script/run/CarReset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/RoadNetwork.h"
#include "script/run/TrafficPositions.h"

namespace freerun {

namespace {

// A car this near a lane's surface, heading its way, is on it.
constexpr float onLaneMetres = 1.5f;
constexpr float onLaneCos = 0.5f;  // within 60 degrees
// With no lane this near, the car has left the deck; the warning waits a moment.
constexpr float offDeckMetres = 5;
constexpr float warningAfterSeconds = 1;
// Where a car that never was on a lane looks for one.
constexpr float searchMetres = 500;
// Steps along the lane while traffic is too near, and how far it may go.
constexpr float clearStepMetres = 10;
constexpr float clearSearchMetres = 2000;

// Compares headings on the ground plane, so slopes do not count. A vector with no horizontal part
// gives 0, which fails both heading tests below.
float flatCos(Vec3 a, Vec3 b) {
    a.y = 0;
    b.y = 0;
    const float m = a.magnitude() * b.magnitude();
    return m > 0 ? Vec3::dot(a, b) / m : 0;
}

}  // namespace

const FieldTable& CarReset::fields() {
    static const FieldTable table = FieldTable::of<CarReset>("CarReset", [](auto& t) {
        t.field("network", &CarReset::network).required()
            .field("warning", &CarReset::warning)
            .field("clearance", &CarReset::clearance)
            .field("lift", &CarReset::lift)
            .state("offDeckFor", &CarReset::offDeckFor_)
            .op("Reset", &CarReset::Reset);
    });
    return table;
}

void CarReset::onStart() {
    if (warning) warning->setActive(false);
    backspaceWasDown_ = engine().keyboard().held("Backspace");
}

const LaneGraph* CarReset::lanes() const { return network ? network->laneGraph() : nullptr; }

Rigidbody* CarReset::car() {
    // The cached body is looked up again once it is gone or inactive, as happens when another car
    // model is switched on.
    if (!car_ || !car_->isActiveAndEnabled()) {
        GameObject* player = engine().findActiveTagged("Player");
        car_ = player ? player->getComponent<Rigidbody>() : nullptr;
    }
    return car_.get();
}

void CarReset::onStep() {
    const LaneGraph* graph = lanes();
    Rigidbody* body = car();
    if (!graph || !body) return;
    const Vec3 at = body->transform().position(), forward = body->transform().forward();
    const auto onLane = graph->nearest(at, onLaneMetres);
    // Both nearness and heading must fit, so crossing a lane sideways or driving against it leaves
    // the last good point untouched.
    if (onLane && flatCos(graph->pose(onLane->lane, onLane->distance).forward, forward) > onLaneCos) last_ = onLane;
    const bool onDeck = graph->nearest(at, offDeckMetres).has_value();
    // One step near a lane clears the timer, so short hops do not add up to a warning.
    offDeckFor_ = onDeck ? 0 : offDeckFor_ + engine().time().deltaTime();
}

void CarReset::onFrame() {
    const bool backspace = engine().keyboard().held("Backspace");
    // Only a fresh press resets. It comes before the warning check, so a successful reset hides
    // the warning in the same frame.
    if (backspace && !backspaceWasDown_) Reset();
    backspaceWasDown_ = backspace;
    if (warning) {
        const bool show = offDeckFor_ >= warningAfterSeconds;
        if (warning->activeSelf() != show) warning->setActive(show);
    }
}

void CarReset::Reset() {
    const LaneGraph* graph = lanes();
    Rigidbody* body = car();
    if (!graph || !body) return;
    const auto spot = spotFor(*graph, body->transform().position(), body->transform().forward(), traffic_.of(engine()));
    if (!spot) return;
    // Rounding could push the value just past 1, where asin gives NaN; hence the clamp. A
    // forward.y of 0.1 gives a pitch of about -5.7 degrees.
    const float pitch = -std::asin(std::clamp(spot->forward.y, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
    body->setPosition(spot->position + spot->up * lift);
    body->setRotation(Quat::euler({pitch, spot->yawDegrees, 0}));
    // Without clearing both velocities the car would carry its fall or spin into the new place.
    body->setVelocity({});
    body->setAngularVelocity({});
    offDeckFor_ = 0;
}

std::optional<LanePose> CarReset::spotFor(const LaneGraph& graph, Vec3 position, Vec3 forward,
                                          const std::vector<Vec3>& traffic) const {
    std::optional<LanePoint> from = last_;
    // Never on a lane: the nearest whose traffic runs the car's way where the car is nearest it.
    std::vector<LaneId> against;
    // Each lane running the wrong way joins the excluded list and the search repeats, ending when
    // a lane fits, none is in reach or all are rejected.
    while (!from && against.size() < graph.lanes().size()) {
        const auto found = graph.nearest(position, searchMetres, [&](LaneId id) {
            return std::find(against.begin(), against.end(), id) == against.end();
        });
        if (!found) return std::nullopt;
        if (flatCos(graph.pose(found->lane, found->distance).forward, forward) > 0) from = found;
        else against.push_back(found->lane);
    }
    if (!from) return std::nullopt;
    LaneId lane = from->lane;
    float distance = from->distance;
    auto clear = [&](Vec3 at) {
        for (Vec3 other : traffic)
            if ((other - at).magnitude() < clearance) return false;
        return true;
    };
    // Tries spots at 0, 10, 20 and so on up to 2000 m.
    for (float moved = 0; moved <= clearSearchMetres; moved += clearStepMetres) {
        const LanePose pose = graph.pose(lane, distance);
        if (clear(pose.position)) return pose;
        distance += clearStepMetres;
        while (distance > graph.lane(lane).length) {
            // The road ends here, so the last spot tried is used even with traffic near it.
            if (graph.lane(lane).successors.empty()) return pose;
            distance -= graph.lane(lane).length;
            // Taking the first successor makes the result repeatable for the same traffic.
            lane = graph.lane(lane).successors.front();
        }
    }
    // Every try was blocked; the next spot along is returned unchecked.
    return graph.pose(lane, distance);
}

}  // namespace freerun
