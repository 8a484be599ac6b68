#include "tests/support/LaneFollower.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficFlow.h"
#include "platform/ui/PointerInput.h"

namespace freerun::test {

namespace {

constexpr float degrees = 180 / std::numbers::pi_v<float>;
constexpr const char* buttons[4] = {"/HUD/Left", "/HUD/Right", "/HUD/Accel", "/HUD/Brake"};
// Only so far from the car does it look for the lane it drives.
constexpr float laneReach = 10;
// How far on it reads the lanes for a slower one ahead, and how finely.
constexpr float speedHorizon = 300, speedStep = 10;
// The way is laid this far beyond the car.
constexpr float layAhead = 600;
// Turn rates (degrees a second) within this of the one it wants, it lets the steering be; speeds
// (m/s) below and above the one it holds by these, it presses GO or BRAKE.
constexpr float turnBand = 0.5f, slowBand = 0.3f, fastBand = 0.8f;
// Keeping behind traffic: cars this near ahead and this near its line count, and it stops this
// far behind the nearest (centre to centre), braking at most this hard.
constexpr float trafficReach = 120, trafficAcross = 2.2f, trafficStop = 12, trafficBraking = 4;

float yawOf(Vec3 v) { return std::atan2(v.x, v.z) * degrees; }
float wrapped(float d) { return std::remainder(d, 360.0f); }

LaneId laneUnder(const LaneGraph& graph, const GameObject& car) {
    const Vec3 at = car.transform().position(), forward = car.transform().forward();
    const auto under = graph.nearest(at, 3, [&](LaneId id) {
        const auto on = graph.nearest(at, 3, [id](LaneId other) { return other == id; });
        return on && Vec3::dot(graph.pose(id, on->distance).forward, forward) > 0.8f;
    });
    if (!under) throw std::runtime_error("the car stands on no lane running its way");
    return under->lane;
}

float distanceOn(const LaneGraph& graph, const GameObject& car) {
    const LaneId lane = laneUnder(graph, car);
    return graph.nearest(car.transform().position(), 3, [lane](LaneId id) { return id == lane; })->distance;
}

}  // namespace

LaneFollower::LaneFollower(Engine& engine, const LaneGraph& graph, GameObject& car, LaneRoute::Choices choices)
    : engine_(engine),
      graph_(graph),
      car_(car),
      route_(graph, laneUnder(graph, car), distanceOn(graph, car), std::move(choices)) {
    route_.extend(layAhead);
    lastYaw_ = yawOf(car.transform().forward());
}

LaneFollower::~LaneFollower() { letGo(); }

LaneId LaneFollower::lane() const { return route_.stretches()[stretch_].lane; }

bool LaneFollower::movingAcross() const {
    if (travelled_ < changeLength) return true;
    return stretch_ > 0 && route_.movesAcrossAfter(stretch_ - 1) && travelled_ - route_.startOf(stretch_) < changeLength;
}

float LaneFollower::laneSpeed() const {
    return graph_.lane(lane()).type == LaneType::connectingRamp ? rampSpeed : mainSpeed;
}

void LaneFollower::drive() {
    locate();
    if (!route_.ended() && route_.length() < travelled_ + layAhead) route_.extend(travelled_ + 2 * layAhead);
    steer();
    pedal();
}

void LaneFollower::letGo() {
    for (int i = 0; i < 4; ++i) hold(buttons[i], false);
}

void LaneFollower::locate() {
    const Vec3 at = car_.transform().position();
    const auto& stretches = route_.stretches();
    for (;;) {
        const LaneRoute::Stretch& s = stretches[stretch_];
        const auto on = graph_.nearest(at, laneReach, [id = s.lane](LaneId other) { return other == id; });
        if (!on) return;
        if (on->distance >= s.to && stretch_ + 1 < stretches.size()) {
            ++stretch_;
            continue;
        }
        travelled_ = route_.startOf(stretch_) + std::clamp(on->distance, s.from, s.to) - s.from;
        offset_ = on->offset;
        return;
    }
}

void LaneFollower::steer() {
    const Vec3 at = car_.transform().position();
    Vec3 toward = route_.pose(travelled_ + lookAhead).position - at;
    toward.y = 0;
    const float heading = yawOf(car_.transform().forward());
    const float bearing = wrapped(yawOf(toward) - heading) / degrees;
    const float speed = car_.getComponent<Rigidbody>()->velocity().magnitude();
    // Pure pursuit: the arc through the point ahead.
    const float wanted = 2 * speed * std::sin(bearing) / std::max(toward.magnitude(), 1.0f) * degrees;
    const float turning = wrapped(heading - lastYaw_) / engine_.time().fixedStep();
    lastYaw_ = heading;
    hold(buttons[1], wanted > turning + turnBand);
    hold(buttons[0], wanted < turning - turnBand);
}

void LaneFollower::pedal() {
    target_ = laneSpeed();
    for (float ahead = speedStep; ahead <= speedHorizon; ahead += speedStep) {
        const auto [index, distance] = route_.locate(travelled_ + ahead);
        const float there = graph_.lane(route_.stretches()[index].lane).type == LaneType::connectingRamp ? rampSpeed : mainSpeed;
        target_ = std::min(target_, std::sqrt(there * there + 2 * easing * ahead));
    }
    if (traffic_) {
        const Vec3 at = car_.transform().position(), forward = car_.transform().forward();
        for (Vec3 other : traffic_->positions()) {
            const Vec3 d = other - at;
            const float along = Vec3::dot(d, forward);
            if (along <= 0 || along > trafficReach || std::abs(d.y) > 3 || (d - forward * along).magnitude() > trafficAcross) continue;
            target_ = std::min(target_, std::sqrt(2 * trafficBraking * std::max(0.0f, along - trafficStop)));
        }
    }
    const float speed = car_.getComponent<Rigidbody>()->velocity().magnitude();
    hold(buttons[2], speed < target_ - slowBand);
    hold(buttons[3], speed > target_ + fastBand);
}

void LaneFollower::hold(const char* button, bool on) {
    const int i = static_cast<int>(std::find(std::begin(buttons), std::end(buttons), std::string(button)) - std::begin(buttons));
    if (held_[i] == on) return;
    GameObject* object = engine_.find(button);
    if (!object) throw std::runtime_error(std::string("no button ") + button + " in the scene");
    if (on) engine_.system<PointerInput>().pressObject(*object);
    else engine_.system<PointerInput>().releaseObject(*object);
    held_[i] = on;
}

}  // namespace freerun::test
