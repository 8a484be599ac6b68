/*
 * Moves an object along a lane graph and turns it towards a point farther on. Until a graph is
 * found, each frame searches again and leaves the object alone. After that a frame advances the
 * distance, crosses into following lanes as needed, then sets position and rotation. The next lane
 * is drawn on entering the current one, so the view already leans towards the branch that will be
 * taken.
 */
#include "script/Title/RoadGlide.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Quat.h"
#include "platform/world/RoadNetwork.h"

namespace freerun {

namespace {

constexpr float degrees = 180 / std::numbers::pi_v<float>;
/// How far from `from` the lane to glide along may lie.
constexpr float findWithin = 200;

// A lane without successors returns itself, which onFrame reads as the end of the road.
LaneId successorOf(const LaneGraph& lanes, LaneId lane, Random& random) {
    const auto& next = lanes.lane(lane).successors;
    if (next.empty()) return lane;
    return next[static_cast<std::size_t>(random.range(0, static_cast<int>(next.size())))];
}

}  // namespace

const FieldTable& RoadGlide::fields() {
    static const FieldTable table = FieldTable::of<RoadGlide>("RoadGlide", [](auto& t) {
        t.field("from", &RoadGlide::from)
            .field("speed", &RoadGlide::speed)
            .field("height", &RoadGlide::height)
            .field("lookAhead", &RoadGlide::lookAhead)
            .field("steadiness", &RoadGlide::steadiness)
            .shown("gliding", &RoadGlide::gliding);
    });
    return table;
}

bool RoadGlide::findLanes() {
    for (const RoadNetwork* network : engine().findAll<RoadNetwork>()) {
        const LaneGraph* lanes = network->laneGraph();
        if (!lanes || lanes->lanes().empty()) continue;
        const auto near = lanes->nearest(from, findWithin);
        lanes_ = lanes;
        // With nothing near enough, the glide starts at the beginning of lane 0, which exists
        // because empty graphs were skipped.
        lane_ = near ? near->lane : 0;
        distance_ = near ? near->distance : 0;
        next_ = successorOf(*lanes_, lane_, engine().random());
        return true;
    }
    return false;
}

Vec3 RoadGlide::pointAhead(float ahead) const {
    float at = distance_ + ahead;
    LaneId lane = lane_;
    // Past the end of this lane it looks along the lane it goes on to, and no further.
    if (at > lanes_->lane(lane).length) {
        at -= lanes_->lane(lane).length;
        lane = next_;
    }
    return lanes_->pose(lane, at).position;
}

void RoadGlide::onFrame() {
    if (!lanes_ && !findLanes()) return;
    const float dt = engine().time().unscaledDeltaTime();
    distance_ += speed * dt;
    // A long frame may cross several lanes: at distance 50 on a 20 m lane, 30 m carry over to the
    // next.
    while (distance_ > lanes_->lane(lane_).length) {
        const float length = lanes_->lane(lane_).length;
        // A dead end or a lane without length stops the glide here, which also keeps the loop from
        // running forever.
        if (next_ == lane_ || length <= 0) {
            distance_ = length;
            break;
        }
        distance_ -= length;
        lane_ = next_;
        next_ = successorOf(*lanes_, lane_, engine().random());
    }
    const LanePose here = lanes_->pose(lane_, distance_);
    const Vec3 eye = here.position + here.up * height;
    // The target sits lower than the eye: at height 5 it is 2 m up, so the view dips 3 m over the
    // look-ahead.
    const Vec3 toward = pointAhead(lookAhead) + here.up * (height * 0.4f) - eye;
    if (toward.magnitude() < 1e-3f) return;
    const Vec3 d = toward.normalized();
    const Quat wanted = Quat::euler({-std::asin(std::clamp(d.y, -1.0f, 1.0f)) * degrees, std::atan2(d.x, d.z) * degrees, 0});
    Transform& t = transform();
    t.setPosition(eye);
    // The first frame on the road looks straight down it; later ones come round gently.
    const float share = placed_ && steadiness > 0 ? std::min(1.0f, dt / steadiness) : 1;
    // With steadiness 0.6, a frame of 0.03 s covers a twentieth of the remaining turn.
    t.setRotation(Quat::nlerp(t.rotation(), wanted, share));
    placed_ = true;
}

}  // namespace freerun
