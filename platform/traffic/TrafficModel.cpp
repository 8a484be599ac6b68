#include "platform/traffic/TrafficModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace freerun {

namespace {

// The longest car and gap there is, so a search for what touches a place need look no farther (m).
constexpr float reach = 30;

// Seconds between a driver's looks at the lanes beside it.
constexpr float lookInterval = 0.5f;
// Metres from the end of a lane that ends at which a driver starts to want out of it badly,
// for each change it takes to get out.
constexpr float endingUrgency = 300;
// A car goes no further along a lane that narrows away than where it is still this wide (m).
constexpr float narrowest = 2.5f;
// How far ahead in the lanes beside a driver looks for a car waiting to come in (m).
constexpr float courtesyReach = 200;
// No car comes in on a way that ends within this many metres.
constexpr float nearestSpawnToEnd = 50;

float smoothstep(float t) { return t * t * (3 - 2 * t); }

}  // namespace

TrafficModel::TrafficModel(const LaneGraph& lanes, std::function<int(int)> random)
    : lanes_(lanes), random_(std::move(random)), usable_(lanes.lanes().size()), onLane_(lanes.lanes().size()), waitingOn_(lanes.lanes().size()) {
    for (const LaneGraph::Lane& l : lanes.lanes()) {
        float end = l.length;
        if (l.successors.empty()) {
            // A lane narrower than a car all along is still driven to where it starts to narrow.
            const float wide = std::min(narrowest, 0.9f * std::max(lanes.width(l.id, 0), lanes.width(l.id, l.length / 2)));
            while (end > 0 && lanes.width(l.id, end) < wide) end -= 1;
        }
        usable_[l.id] = std::max(0.0f, end);
    }
}

const FlowCar* TrafficModel::car(std::uint32_t id) const {
    for (const FlowCar& c : cars_)
        if (c.id == id) return &c;
    return nullptr;
}

std::optional<std::uint32_t> TrafficModel::add(LaneId lane, float distance, float speed, const IntelligentDriver& driver,
                                               float speedShare, float length) {
    rebuildLanes();
    const float half = length / 2;
    // Anything on the lane itself near enough to touch, level with it included, and whatever is
    // about to come onto it from the lanes that lead into it.
    if (crowded(lane, distance, half, driver.minimumGap, 0)) return std::nullopt;
    if (toDeadEnd(lane, distance, nextId_, nearestSpawnToEnd) < nearestSpawnToEnd) return std::nullopt;
    for (LaneId from : lanes_.lane(lane).predecessors)
        for (const Entry& e : onLane_[from])
            if (distance + lanes_.lane(from).length - e.distance - half - e.length / 2 < driver.minimumGap) return std::nullopt;
    const auto ahead = leaderOn(lane, distance, half, 0, settings.lookAhead);
    float behind = 0;
    const FlowCar* follower = followerOn(lane, distance, half, behind);
    if ((ahead && ahead->gap < driver.minimumGap) || (follower && behind < follower->driver.minimumGap))
        return std::nullopt;
    // A car comes in no faster than the one ahead lets it keep its gap, and no slower than the
    // one behind can brake for comfortably.
    if (ahead) speed = std::min({speed, driver.equilibriumSpeed(ahead->gap), ahead->speed + std::sqrt(2 * driver.comfortableBraking * ahead->gap)});
    if (follower) {
        const float slowest = follower->speed - std::sqrt(2 * follower->driver.comfortableBraking * std::max(0.0f, behind - follower->driver.minimumGap));
        if (speed < slowest) return std::nullopt;
    }
    FlowCar c;
    c.id = nextId_++;
    c.lane = lane;
    c.distance = distance;
    c.speed = speed;
    c.driver = driver;
    c.speedShare = speedShare;
    c.length = length;
    c.nextLook = lookInterval * static_cast<float>(c.id % 8) / 8;
    cars_.push_back(c);
    return c.id;
}

void TrafficModel::remove(std::uint32_t id) {
    std::erase_if(cars_, [id](const FlowCar& c) { return c.id == id; });
}

void TrafficModel::knock(std::uint32_t id, bool knocked) {
    for (FlowCar& c : cars_)
        if (c.id == id) {
            c.knocked = knocked;
            c.knockedFor = 0;
        }
}

void TrafficModel::rebuildLanes() {
    for (auto& list : onLane_) list.clear();
    std::fill(waitingOn_.begin(), waitingOn_.end(), 0);
    for (std::uint32_t i = 0; i < cars_.size(); ++i) {
        const FlowCar& c = cars_[i];
        onLane_[c.lane].push_back({i, false, c.distance, c.length, c.speed});
        if (c.signal != 0 && !c.changingFrom) waitingOn_[c.lane] = 1;
        if (c.changingFrom) onLane_[*c.changingFrom].push_back({i, false, mapped(c.lane, *c.changingFrom, c.distance), c.length, c.speed});
    }
    for (std::uint32_t i = 0; i < obstacles_.size(); ++i) {
        const LaneObstacle& o = obstacles_[i];
        if (o.lane < onLane_.size()) onLane_[o.lane].push_back({i, true, o.distance, o.length, o.speed});
    }
    for (auto& list : onLane_)
        if (list.size() > 1)
            std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
}

bool TrafficModel::crowded(LaneId lane, float distance, float halfLength, float gap, std::uint32_t self) const {
    // Searched by distance, not by order: far along a long lane two cars may stand at the same
    // float, and neither is then ahead of the other.
    const auto& list = onLane_[lane];
    auto it = std::lower_bound(list.begin(), list.end(), distance - reach, [](const Entry& e, float d) { return e.distance < d; });
    for (; it != list.end() && it->distance <= distance + reach; ++it) {
        if (!it->obstacle && cars_[it->index].id == self) continue;
        if (std::abs(it->distance - distance) - halfLength - it->length / 2 < gap) return true;
    }
    return false;
}

float TrafficModel::mapped(LaneId from, LaneId to, float distance) const {
    const float fromLength = lanes_.lane(from).length;
    return fromLength > 0 ? distance * lanes_.lane(to).length / fromLength : distance;
}

std::optional<TrafficModel::Ahead> TrafficModel::leaderOn(LaneId lane, float distance, float halfLength,
                                                          std::uint32_t self, float limit) const {
    float travelled = 0;
    LaneId here = lane;
    float from = distance;
    for (int hops = 0; hops < 64; ++hops) {
        const auto& list = onLane_[here];
        auto it = std::upper_bound(list.begin(), list.end(), from, [](float d, const Entry& e) { return d < e.distance; });
        // The nearest back ahead, which is not always the nearest middle: a car of the authored
        // traffic may drive into a long flow car, and a bus's back is then nearer than its middle.
        std::optional<Ahead> nearest;
        for (; it != list.end(); ++it) {
            if (!it->obstacle && cars_[it->index].id == self) continue;
            const float gap = travelled + it->distance - from - halfLength - it->length / 2;
            if (nearest && gap - nearest->gap > reach) break;
            if (!nearest || gap < nearest->gap) nearest = Ahead{gap, it->speed};
        }
        if (nearest) return nearest;
        const LaneGraph::Lane& l = lanes_.lane(here);
        travelled += l.length - from;
        if (travelled - halfLength > limit) return std::nullopt;
        // A lane that leads nowhere (one that narrows away) ends in a wall the driver must leave
        // by, where the lane grows too narrow for a car.
        if (l.successors.empty()) return Ahead{travelled - (l.length - usable_[here]) - halfLength, 0};
        const LaneId next = l.successors[self % l.successors.size()];
        // Cars on the other lanes that run into the same one go first if they are nearer to it.
        std::optional<Ahead> merging;
        for (LaneId other : lanes_.lane(next).predecessors) {
            if (other == here) continue;
            const float otherLength = lanes_.lane(other).length;
            for (const Entry& e : onLane_[other]) {
                if (!e.obstacle && cars_[e.index].id == self) continue;
                const float toEnd = otherLength - e.distance;
                if (toEnd >= travelled) continue;
                const Ahead a{travelled - toEnd - halfLength - e.length / 2, e.speed};
                if (!merging || a.gap < merging->gap) merging = a;
            }
        }
        if (merging) return merging;
        here = next;
        from = -std::numeric_limits<float>::epsilon();
    }
    return std::nullopt;
}

const FlowCar* TrafficModel::followerOn(LaneId lane, float distance, float halfLength, float& gap) const {
    const auto& list = onLane_[lane];
    auto it = std::lower_bound(list.begin(), list.end(), distance, [](const Entry& e, float d) { return e.distance < d; });
    while (it != list.begin()) {
        --it;
        if (it->obstacle) continue;
        const FlowCar& f = cars_[it->index];
        gap = distance - it->distance - halfLength - f.length / 2;
        return &f;
    }
    // None behind on the lane: the nearest coming up the lanes that lead into it.
    const FlowCar* nearest = nullptr;
    for (LaneId from : lanes_.lane(lane).predecessors) {
        const auto& before = onLane_[from];
        for (auto e = before.rbegin(); e != before.rend(); ++e) {
            if (e->obstacle) continue;
            const FlowCar& f = cars_[e->index];
            const float g = distance + lanes_.lane(from).length - e->distance - halfLength - f.length / 2;
            if (!nearest || g < gap) {
                nearest = &f;
                gap = g;
            }
            break;
        }
    }
    return nearest;
}

std::optional<TrafficModel::Ahead> TrafficModel::aheadOf(const FlowCar& car) const {
    auto ahead = leaderOn(car.lane, car.distance, car.length / 2, car.id, settings.lookAhead);
    // Halfway across, the car still has the lane it leaves to keep clear of.
    if (car.changingFrom) {
        const auto left = leaderOn(*car.changingFrom, mapped(car.lane, *car.changingFrom, car.distance), car.length / 2,
                                   car.id, settings.lookAhead);
        if (left && (!ahead || left->gap < ahead->gap)) ahead = left;
    }
    return ahead;
}

float TrafficModel::accelerationOf(const FlowCar& car, const std::optional<Ahead>& ahead) const {
    IntelligentDriver d = car.driver;
    const float limit = lanes_.lane(car.lane).speedLimit;
    d.desiredSpeed = (limit > 0 ? limit : d.desiredSpeed) * car.speedShare;
    if (car.knocked) return car.speed > 0 ? -d.comfortableBraking : 0;
    return d.acceleration(car.speed, ahead ? ahead->gap : std::numeric_limits<float>::infinity(),
                          ahead ? ahead->speed : 0);
}

std::optional<TrafficModel::Waiting> TrafficModel::waitingBeside(const FlowCar& car) const {
    std::optional<Waiting> nearest;
    float travelled = 0;
    LaneId here = car.lane;
    float from = car.distance;
    for (int hops = 0; hops < 8 && travelled < courtesyReach; ++hops) {
        const LaneGraph::Lane& lane = lanes_.lane(here);
        for (auto [side, beside] : {std::pair{+1, lane.right}, std::pair{-1, lane.left}}) {
            if (!beside || !waitingOn_[*beside]) continue;
            const float start = mapped(here, *beside, from);
            const auto& list = onLane_[*beside];
            auto it = std::upper_bound(list.begin(), list.end(), start, [](float d, const Entry& e) { return d < e.distance; });
            for (; it != list.end() && it->distance < start + courtesyReach - travelled; ++it) {
                if (it->obstacle) continue;
                const FlowCar& other = cars_[it->index];
                // It signals towards this lane: left from a lane on the right, right from one on the left.
                if (other.lane != *beside || other.changingFrom || other.signal != -side) continue;
                const float gap = travelled + mapped(*beside, here, it->distance) - from - car.length / 2 - other.length / 2;
                if (gap > 0 && (!nearest || gap < nearest->ahead.gap)) nearest = Waiting{{gap, other.speed}, other.id};
            }
        }
        if (lane.successors.empty()) break;
        travelled += lane.length - from;
        here = lane.successors[car.id % lane.successors.size()];
        from = 0;
    }
    return nearest;
}

void TrafficModel::step(float dt, const std::vector<LaneObstacle>& obstacles) {
    obstacles_ = obstacles;
    rebuildLanes();
    for (FlowCar& c : cars_) {
        c.acceleration = accelerationOf(c, aheadOf(c));
        // A driver who can brake comfortably for a car waiting beside to come in lets it in, and
        // once begun sees it through. That shapes only how the driver means to brake, never the
        // room each car has this step: a car beside is not in the way yet.
        const auto waiting = waitingBeside(c);
        const bool begun = waiting && c.lettingIn == waiting->car;
        c.lettingIn = 0;
        if (!waiting) continue;
        const float letIn = accelerationOf(c, waiting->ahead);
        if (letIn < c.acceleration && (begun || letIn >= -c.driver.comfortableBraking)) c.acceleration = letIn;
        if (begun || letIn >= -c.driver.comfortableBraking) c.lettingIn = waiting->car;
    }
    for (FlowCar& c : cars_) {
        c.nextLook -= dt;
        if (c.nextLook > 0) continue;
        c.nextLook += lookInterval;
        considerChange(c);
    }
    // Whatever happens ahead (a car knocked to a stop, one slowing harder than the driver behind
    // can brake), no car comes nearer to another than its minimum gap: each moves at most up to
    // that gap behind what was ahead as the step began, and then no faster than that goes.
    room_.resize(cars_.size());
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const auto ahead = aheadOf(cars_[i]);
        room_[i] = ahead ? Ahead{std::max(0.0f, ahead->gap - cars_[i].driver.minimumGap), ahead->speed}
                         : Ahead{std::numeric_limits<float>::infinity(), 0};
    }
    for (std::size_t i = 0; i < cars_.size(); ++i) advance(cars_[i], dt, room_[i]);
}

float TrafficModel::toDeadEnd(LaneId lane, float distance, std::uint32_t self, float horizon) const {
    float travelled = -distance;
    LaneId here = lane;
    for (int hops = 0; hops < 64; ++hops) {
        const LaneGraph::Lane& l = lanes_.lane(here);
        if (l.successors.empty()) return travelled + usable_[here];
        travelled += l.length;
        if (travelled > horizon) break;
        here = l.successors[self % l.successors.size()];
    }
    return std::numeric_limits<float>::infinity();
}

int TrafficModel::changesOut(LaneId lane, float distance, int side, std::uint32_t self, float toEnd) const {
    // Where two lanes end side by side, the way out of the outer one is across both.
    LaneId here = lane;
    for (int changes = 1; changes <= 3; ++changes) {
        const std::optional<LaneId>& next = side > 0 ? lanes_.lane(here).right : lanes_.lane(here).left;
        if (!next) return 0;
        distance = mapped(here, *next, distance);
        if (toDeadEnd(*next, distance, self, toEnd + endingUrgency) > toEnd + endingUrgency) return changes;
        here = *next;
    }
    return 0;
}

void TrafficModel::considerChange(FlowCar& car) {
    if (car.changingFrom || car.knocked) return;
    const LaneGraph::Lane& here = lanes_.lane(car.lane);
    if (car.wantedLane == car.lane) car.wantedLane.reset();
    // An exit opening beside the car: the driver decides once whether to take it.
    for (const std::optional<LaneId>& side : {here.right, here.left}) {
        if (!side || car.weighedExit == side || !lanes_.lane(*side).predecessors.empty()) continue;
        car.weighedExit = side;
        if (random_(1000) < static_cast<int>(settings.exitShare * 1000)) car.wantedLane = side;
    }
    const float half = car.length / 2;
    const float ownAcceleration = car.acceleration;
    float behindGap = 0;
    const FlowCar* oldFollower = followerOn(car.lane, car.distance, half, behindGap);
    const float toEnd = toDeadEnd(car.lane, car.distance, car.id, 3 * endingUrgency);
    const bool laneEnds = std::isfinite(toEnd);
    const float bolder = std::min(car.driver.hardestBraking, settings.safeBraking + car.waited * settings.impatience);

    struct Choice {
        LaneId lane;
        float distance;
        int side;
        float score;
    };
    std::optional<Choice> best;
    int wantedSide = 0;
    for (auto [side, neighbour] : {std::pair{+1, here.right}, std::pair{-1, here.left}}) {
        if (!neighbour) continue;
        if (!lanes_.canChange(car.lane, side > 0 ? LaneGraph::Side::right : LaneGraph::Side::left, car.distance)) continue;
        const float d = mapped(car.lane, *neighbour, car.distance);
        if (d >= usable_[*neighbour]) continue;
        float bias = side > 0 ? settings.keepRightBias : -settings.keepRightBias;
        const int out = laneEnds ? changesOut(car.lane, car.distance, side, car.id, toEnd) : 0;
        const float urgentWithin = endingUrgency * static_cast<float>(out);
        const bool needed = car.wantedLane == neighbour || (out > 0 && toEnd < urgentWithin);
        if (needed) {
            wantedSide = side;
            bias += 2 + 4 * std::clamp(1 - toEnd / urgentWithin, 0.0f, 1.0f);
        } else {
            // Nobody moves into a lane that soon ends unless it takes them further than their own.
            const float theirs = toDeadEnd(*neighbour, d, car.id, 2 * endingUrgency);
            if (theirs < 2 * endingUrgency && !(laneEnds && theirs > toEnd + endingUrgency)) continue;
        }
        if (crowded(*neighbour, d, half, car.driver.minimumGap, car.id)) continue;
        const auto ahead = leaderOn(*neighbour, d, half, car.id, settings.lookAhead);
        if (ahead && ahead->gap < car.driver.minimumGap) continue;
        FlowCar moved = car;
        moved.lane = *neighbour;
        moved.distance = d;
        const float newAcceleration = accelerationOf(moved, ahead);
        if (newAcceleration < -bolder) continue;
        float gap = 0;
        const FlowCar* newFollower = followerOn(*neighbour, d, half, gap);
        float followerGain = 0;
        if (newFollower) {
            if (gap < newFollower->driver.minimumGap) continue;
            const float after = newFollower->driver.acceleration(newFollower->speed, gap, car.speed);
            if (after < -bolder) continue;
            followerGain += after - newFollower->acceleration;
        }
        // Drivers keep to the kerb side: moving out, a driver thinks of itself and of the car it
        // cuts in on; moving back in, of the car behind it too.
        if (oldFollower && side > 0) {
            // Once the car has gone, the one behind it sees what the car saw.
            const float before = oldFollower->acceleration;
            const auto mine = leaderOn(car.lane, car.distance, half, car.id, settings.lookAhead);
            const float freed = oldFollower->driver.acceleration(
                oldFollower->speed, behindGap + car.length + (mine ? mine->gap : settings.lookAhead),
                mine ? mine->speed : oldFollower->speed);
            followerGain += freed - before;
        }
        const float score = newAcceleration - ownAcceleration + settings.politeness * followerGain + bias;
        if (score > settings.changeThreshold && (!best || score > best->score)) best = Choice{*neighbour, d, side, score};
    }
    if (!best) {
        // Waiting for a gap, indicating the way it wants to go.
        if (wantedSide != 0) car.waited += lookInterval;
        car.signal = wantedSide;
        return;
    }
    car.changingFrom = car.lane;
    car.lane = best->lane;
    car.distance = best->distance;
    car.changeProgress = 0;
    car.signal = best->side;
    car.waited = 0;
    // The lane it moves into has it from now on, so no other car weighing the same gap in this
    // step takes it too.
    auto& list = onLane_[car.lane];
    const Entry entry{static_cast<std::uint32_t>(&car - cars_.data()), false, car.distance, car.length, car.speed};
    list.insert(std::upper_bound(list.begin(), list.end(), entry.distance, [](float d, const Entry& e) { return d < e.distance; }),
                entry);
}

void TrafficModel::advance(FlowCar& car, float dt, const Ahead& room) {
    // Ballistic, and never backwards: a car that would stop within the step stops where it would.
    float a = car.acceleration;
    float moved;
    if (car.speed + a * dt < 0) {
        moved = a < 0 ? -car.speed * car.speed / (2 * a) : 0;
        car.speed = 0;
    } else {
        moved = car.speed * dt + 0.5f * a * dt * dt;
        car.speed += a * dt;
    }
    if (moved > room.gap) {
        moved = room.gap;
        car.speed = std::min(car.speed, room.speed);
    }
    if (car.knocked) car.knockedFor += dt;
    // A knocked car stands where it is, halfway across or not.
    if (car.changingFrom && !car.knocked) {
        car.changeProgress += dt / settings.changeTime;
        if (car.changeProgress >= 1) {
            car.changingFrom.reset();
            car.changeProgress = 0;
            car.signal = car.wantedLane ? car.signal : 0;
        }
    }
    car.distance += moved;
    for (int hops = 0; hops < 16; ++hops) {
        const LaneGraph::Lane& l = lanes_.lane(car.lane);
        if (car.distance <= l.length) break;
        if (l.successors.empty()) {
            car.distance = l.length;
            car.speed = 0;
            break;
        }
        car.distance -= l.length;
        // The lane it was leaving ends with its own; the change is over.
        if (car.changingFrom && !car.wantedLane) car.signal = 0;
        car.changingFrom.reset();
        car.changeProgress = 0;
        car.lane = l.successors[car.id % l.successors.size()];
    }
}

LanePose TrafficModel::poseOf(const FlowCar& car) const {
    LanePose pose = lanes_.pose(car.lane, car.distance);
    if (!car.changingFrom) return pose;
    const LanePose from = lanes_.pose(*car.changingFrom, mapped(car.lane, *car.changingFrom, car.distance));
    const float t = smoothstep(std::clamp(car.changeProgress, 0.0f, 1.0f));
    pose.position = from.position + (pose.position - from.position) * t;
    return pose;
}

}  // namespace freerun
