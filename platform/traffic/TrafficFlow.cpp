#include "platform/traffic/TrafficFlow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioSource.h"
#include "platform/cart/Cart.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/Frustum.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/Toggle.h"
#include "platform/world/RoadNetwork.h"

namespace freerun {

namespace {

constexpr float lookInterval = 0.5f;
// Metres between the points the flow keeps of each lane to find the lanes near the camera.
constexpr float sampleSpacing = 100;
// No car is brought in this near the camera, even out of its sight, nor taken away nearer
// than this share of the radius beyond it.
constexpr float nearestSpawn = 80;
constexpr float keepBeyond = 1.25f;
// While the flow is short of its density it brings in at most this many cars a step, out of the
// tries it makes.
constexpr int spawnsPerStep = 30;
constexpr int fillTries = 120;
// Seconds from the flow's first step in which it may bring cars in where the camera sees them:
// the run scenes fade in from black over a second.
constexpr float fadingIn = 0.3f;
// The widest window the view may be drawn in: seen is what a 21:9 window would show.
constexpr float widestAspect = 2.4f;
// A knocked car drives on this many seconds after it was hit, once the player is this far away
// or behind it.
constexpr float knockedSeconds = 3;
constexpr float clearMetres = 20;
constexpr float wheelRadius = 0.33f;
// The length of a car whose template has no BoxCollider.
constexpr float defaultLength = 4.5f;
constexpr float degrees = 180 / std::numbers::pi_v<float>;
// A car farther than this from the camera, a few pixels tall, is put in its place only every
// few steps, each on a step of its own, so the far traffic costs a share of the near.
constexpr float everyStepWithin = 400;
constexpr std::uint32_t farStepsApart = 3;
// Only a car this near the player can be touching it.
constexpr float touchReach = 15;
// Half the width of a car the flow keeps clear of: one this far over its lane's edge is in the
// lane beside as well.
constexpr float obstacleHalfWidth = 1.0f;

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

MeshRenderer* rendererOf(GameObject& car, const char* name) {
    for (auto& child : car.children())
        if (child->name() == name) return child->getComponent<MeshRenderer>();
    return nullptr;
}

// Lamps are switched by showing and hiding their renderers, never by switching objects on and
// off: that would make the engine gather its lists of live components again, every time a car
// anywhere blinked.
void show(const Ref<MeshRenderer>& lamp, bool on) {
    if (MeshRenderer* r = lamp.get()) r->shown = on;
}

}  // namespace

const FieldTable& TrafficFlow::fields() {
    static const FieldTable table = FieldTable::of<TrafficFlow>("TrafficFlow", [](auto& t) {
        t.field("network", &TrafficFlow::network).required()
            .field("cars", &TrafficFlow::cars)
            .field("palette", &TrafficFlow::palette)
            .field("radius", &TrafficFlow::radius)
            .field("lightDensity", &TrafficFlow::lightDensity)
            .field("normalDensity", &TrafficFlow::normalDensity)
            .field("heavyDensity", &TrafficFlow::heavyDensity)
            .field("density", &TrafficFlow::density)
            .field("offToggle", &TrafficFlow::offToggle)
            .field("lightToggle", &TrafficFlow::lightToggle)
            .field("normalToggle", &TrafficFlow::normalToggle)
            .field("heavyToggle", &TrafficFlow::heavyToggle)
            .shown("carCount", &TrafficFlow::carCount)
            .op("Off", &TrafficFlow::Off)
            .op("Light", &TrafficFlow::Light)
            .op("Normal", &TrafficFlow::Normal)
            .op("Heavy", &TrafficFlow::Heavy);
    });
    return table;
}

void TrafficFlow::onStart() {
    density = std::clamp(engine().store().loadInt("TrafficDensity", density), 0, 3);
    Ref<Toggle>* toggles[] = {&offToggle, &lightToggle, &normalToggle, &heavyToggle};
    for (int i = 0; i < 4; ++i)
        if (*toggles[i]) (*toggles[i])->setIsOnWithoutNotify(i == density);
}

void TrafficFlow::Off() { choose(0); }
void TrafficFlow::Light() { choose(1); }
void TrafficFlow::Normal() { choose(2); }
void TrafficFlow::Heavy() { choose(3); }

void TrafficFlow::choose(int level) {
    density = level;
    engine().store().saveInt("TrafficDensity", level);
}

float TrafficFlow::perKilometre() const {
    switch (density) {
        case 1: return lightDensity;
        case 2: return normalDensity;
        case 3: return heavyDensity;
        default: return 0;
    }
}

void TrafficFlow::onDisabled() {
    for (std::size_t i = bodies_.size(); i-- > 0;) releaseBody(i);
    if (model_)
        for (const FlowCar& c : std::vector<FlowCar>(model_->cars())) model_->remove(c.id);
}

void TrafficFlow::onStep() {
    if (!model_) {
        lanes_ = network ? network->laneGraph() : nullptr;
        if (!lanes_ || cars.empty()) return;
        model_ = std::make_unique<TrafficModel>(*lanes_, [this](int n) { return engine().random().range(0, n); });
        // The first step is in the frame the run opens, which has the whole scene to start:
        // the cars come from the next on.
        return;
    }
    const Camera* camera = Camera::main(engine());
    const Vec3 eye = camera ? camera->transform().position() : Vec3{};
    sinceLook_ += engine().time().deltaTime();
    sinceStart_ += engine().time().deltaTime();
    if (sinceLook_ >= lookInterval || !filled_) {
        sinceLook_ = 0;
        findObstacles();
        keepDensity(eye);
        filled_ = true;
    } else if (filling_) {
        keepDensity(eye);
    }
    model_->step(engine().time().deltaTime(), obstacles());
    knockWhereHit();
    ++steps_;
    for (Body& body : bodies_) {
        body.sincePlaced += engine().time().deltaTime();
        const bool far = flat(body.at, eye) > everyStepWithin;
        if (far && (steps_ + body.car) % farStepsApart != 0) continue;
        if (const FlowCar* car = model_->car(body.car)) place(body, *car);
    }
}

std::vector<Vec3> TrafficFlow::positions() const {
    std::vector<Vec3> at;
    at.reserve(bodies_.size());
    for (const Body& body : bodies_) at.push_back(body.at);
    return at;
}

bool TrafficFlow::seen(Vec3 point) const {
    const Camera* camera = Camera::main(engine());
    if (!camera) return false;
    const Transform& t = camera->transform();
    const Frustum view(t.position(), t.rotation(), camera->fieldOfView, widestAspect, camera->nearClipPlane,
                       camera->farClipPlane);
    const Vec3 half{3, 3, 3};
    return view.overlapsBox(point - half, point + half);
}

void TrafficFlow::keepDensity(Vec3 eye) {
    // Take away what the camera has left far behind.
    for (std::size_t i = bodies_.size(); i-- > 0;) {
        const FlowCar* car = model_->car(bodies_[i].car);
        const Vec3 at = bodies_[i].at;
        const bool stranded = car && car->speed < 0.1f && lanes_->lane(car->lane).successors.empty();
        if (!car || ((flat(at, eye) > radius * keepBeyond || stranded || density == 0) && !seen(at))) {
            if (car) model_->remove(car->id);
            releaseBody(i);
        }
    }
    const bool wasFilling = filling_;
    filling_ = false;
    const float wanted = perKilometre();
    if (wanted <= 0) return;
    // The stretches of lane within reach, a point every 100 m.
    if (lanePoints_.empty())
        for (const LaneGraph::Lane& lane : lanes_->lanes())
            for (float d = sampleSpacing / 2; d < lane.length; d += sampleSpacing)
                lanePoints_.push_back({lane.id, d, lanes_->pose(lane.id, d).position});
    std::vector<std::pair<LaneId, float>> near;
    for (const LanePoint& point : lanePoints_)
        if (flat(point.at, eye) < radius) near.push_back({point.lane, point.distance});
    int inReach = 0;
    for (const Body& body : bodies_)
        if (flat(body.at, eye) < radius) ++inReach;
    const int target = static_cast<int>(wanted * static_cast<float>(near.size()) * sampleSpacing / 1000);
    IntelligentDriver driver;
    const float spacing = 1000 / wanted;
    // Cars come a few dozen a step, so no frame makes them all. In the first moments, while the
    // run fades in from black, they may come in view; from then on only out of sight.
    const bool early = sinceStart_ < fadingIn;
    const int tries = !filled_ ? target * 3 : wasFilling ? fillTries : 12;
    int budget = spawnsPerStep;
    for (int attempt = 0; attempt < tries && inReach < target && !near.empty(); ++attempt) {
        const auto [lane, along] = near[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(near.size())))];
        const float d = std::clamp(along + static_cast<float>(engine().random().range(-50, 50)), 0.0f, lanes_->lane(lane).length);
        const Vec3 at = lanes_->pose(lane, d).position;
        if (flat(at, eye) < nearestSpawn) continue;
        if (budget == 0) break;
        if (!early && seen(at)) continue;
        const std::size_t kind = static_cast<std::size_t>(engine().random().range(0, static_cast<int>(cars.size())));
        const float length = lengthOf(kind);
        const float share = (0.8f + 0.05f * static_cast<float>(engine().random().range(0, 7))) * (length >= 7 ? 0.85f : 1.0f);
        IntelligentDriver mine = driver;
        const float limit = lanes_->lane(lane).speedLimit;
        mine.desiredSpeed = (limit > 0 ? limit : driver.desiredSpeed) * share;
        const float speed = mine.equilibriumSpeed(spacing - length);
        const auto id = model_->add(lane, d, speed, driver, share, length);
        if (!id) continue;
        spawnBody(*id, kind);
        ++inReach;
        --budget;
    }
    filling_ = inReach < target && budget == 0;
}

void TrafficFlow::findObstacles() {
    obstacles_.clear();
    if (GameObject* player = engine().findActiveTagged("Player"))
        obstacles_.push_back({player, nullptr, nullptr, player->getComponent<Rigidbody>()});
    // One walk over everything, the flow's own cars among it, finds all three kinds.
    std::vector<WheelCollider*> wheels;
    for (Component* c : engine().allComponents()) {
        if (auto* cart = dynamic_cast<Cart*>(c)) obstacles_.push_back({&cart->gameObject(), cart, cart, nullptr});
        else if (auto* agent = dynamic_cast<NavMeshAgent*>(c)) obstacles_.push_back({&agent->gameObject(), agent, nullptr, nullptr});
        else if (auto* wheel = dynamic_cast<WheelCollider*>(c)) wheels.push_back(wheel);
    }
    // The computer-driven cars of the authored traffic run on wheels of their own.
    for (WheelCollider* wheel : wheels) {
        GameObject* car = wheel->gameObject().parent();
        if (!car || car->tag() == "Player") continue;
        if (std::any_of(obstacles_.begin(), obstacles_.end(), [&](const Obstacle& o) { return o.object.get() == car; })) continue;
        obstacles_.push_back({car, wheel, nullptr, car->getComponent<Rigidbody>()});
    }
}

std::vector<LaneObstacle> TrafficFlow::obstacles() const {
    std::vector<LaneObstacle> out;
    for (const Obstacle& o : obstacles_) {
        if (!o.object || !o.object->activeInHierarchy() || (o.gate && !o.gate->isActiveAndEnabled())) continue;
        const Transform& t = o.object->transform();
        const Vec3 at = t.position(), forward = t.forward();
        const auto point = lanes_->nearest(at, 3);
        if (!point) continue;
        const LanePose pose = lanes_->pose(point->lane, point->distance);
        if (Vec3::dot(pose.forward, forward) < 0.5f) continue;
        const float speed = o.cart ? o.cart->speed : o.body ? Vec3::dot(o.body->velocity(), forward) : 0;
        out.push_back({point->lane, point->distance, speed, 4.5f});
        // Astride a line, or where a lane beside narrows towards it, it stands in both lanes.
        const LaneGraph::Lane& lane = lanes_->lane(point->lane);
        const std::optional<LaneId>& beside = point->offset > 0 ? lane.right : lane.left;
        if (!beside || std::abs(point->offset) + obstacleHalfWidth <= lanes_->width(point->lane, point->distance) / 2) continue;
        const auto there = lanes_->nearest(at, 3 + obstacleHalfWidth, [&](LaneId id) { return id == *beside; });
        if (there && std::abs(there->offset) - obstacleHalfWidth < lanes_->width(*beside, there->distance) / 2)
            out.push_back({*beside, there->distance, speed, 4.5f});
    }
    return out;
}

void TrafficFlow::knockWhereHit() {
    const GameObject* player = engine().findActiveTagged("Player");
    if (!player) return;
    const Vec3 p = player->transform().position();
    for (const Body& body : bodies_) {
        const FlowCar* flowCar = model_->car(body.car);
        if (!flowCar || ((body.at - p).magnitude() > touchReach && !flowCar->knocked)) continue;
        const FlowCar& car = *flowCar;
        const LanePose pose = model_->poseOf(car);
        const Vec3 d = p - pose.position;
        const float along = std::abs(Vec3::dot(d, pose.forward)), across = std::abs(Vec3::dot(d, pose.right));
        const bool touching = along < car.length / 2 + 2.5f && across < car.width / 2 + 1.2f && std::abs(d.y) < 2;
        // Clear once the player has gone, or stands behind it: driving on it leaves them, and the
        // player waiting behind for it to go would otherwise wait for ever.
        const bool behind = Vec3::dot(d, pose.forward) < -(car.length / 2 + 2.5f);
        if (touching && !car.knocked) model_->knock(car.id, true);
        else if (car.knocked && !touching && car.knockedFor > knockedSeconds && (behind || d.magnitude() > clearMetres))
            model_->knock(car.id, false);
    }
}

void TrafficFlow::place(Body& body, const FlowCar& car) {
    if (!body.object || !body.rigidbody) return;
    const LanePose pose = model_->poseOf(car);
    const float pitch = -std::asin(std::clamp(pose.forward.y, -1.0f, 1.0f)) * degrees;
    body.rigidbody->setPose(pose.position, Quat::euler({pitch, pose.yawDegrees, 0}));
    body.at = pose.position;
    body.wheelTurn += car.speed * body.sincePlaced / wheelRadius * degrees;
    body.sincePlaced = 0;
    body.wheelTurn = std::fmod(body.wheelTurn, 360.0f);
    const Quat turned = Quat::euler({body.wheelTurn, 0, 0});
    for (const Ref<GameObject>& wheel : body.wheels)
        if (GameObject* w = wheel.get()) w->transform().setLocalRotation(turned);
    const bool blink = std::fmod(engine().time().time(), 0.7) < 0.35;
    if (body.sound) body.sound->pitch = 0.55f + car.speed / 45;
    show(body.brakeLights, car.braking() || car.knocked);
    show(body.signalLeft, blink && car.signal < 0);
    show(body.signalRight, blink && car.signal > 0);
}

TrafficFlow::Body TrafficFlow::makeBody(std::size_t kind) {
    GameObject& made = engine().scenes().instantiate(cars[kind].name, {}, {});
    Body body;
    body.object = &made;
    body.rigidbody = made.getComponent<Rigidbody>();
    body.sound = made.getComponent<AudioSource>();
    for (auto& child : made.children())
        if (child->name().starts_with("Wheel")) body.wheels.emplace_back(child.get());
    body.brakeLights = rendererOf(made, "BrakeLights");
    body.signalLeft = rendererOf(made, "SignalLeft");
    body.signalRight = rendererOf(made, "SignalRight");
    body.kind = kind;
    if (kindLengths_.size() < cars.size()) kindLengths_.resize(cars.size(), 0);
    if (const BoxCollider* box = made.getComponent<BoxCollider>()) kindLengths_[kind] = box->size.z;
    return body;
}

float TrafficFlow::lengthOf(std::size_t kind) {
    if (kind >= kindLengths_.size() || kindLengths_[kind] <= 0) {
        Body body = makeBody(kind);
        body.object->setActive(false);
        spare_.push_back(body);
    }
    return kindLengths_[kind] > 0 ? kindLengths_[kind] : defaultLength;
}

TrafficFlow::Body* TrafficFlow::spawnBody(std::uint32_t car, std::size_t kind) {
    Body body;
    auto spare = std::find_if(spare_.begin(), spare_.end(), [&](const Body& b) { return b.kind == kind && b.object; });
    if (spare != spare_.end()) {
        body = *spare;
        spare_.erase(spare);
        body.object->setActive(true);
    } else {
        body = makeBody(kind);
    }
    if (!palette.empty())
        for (auto& child : body.object->children()) {
            if (child->name() != "Body") continue;
            BoxMesh* box = child->getComponent<BoxMesh>();
            ModelMesh* model = child->getComponent<ModelMesh>();
            if (!box && !model) continue;
            const Color paint = palette[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(palette.size())))];
            if (box) box->setColor(paint);
            if (model) model->setPaint(paint);
        }
    body.car = car;
    bodies_.push_back(body);
    if (const FlowCar* c = model_->car(car)) place(bodies_.back(), *c);
    return &bodies_.back();
}

void TrafficFlow::releaseBody(std::size_t index) {
    Body body = bodies_[index];
    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(index));
    if (body.object) {
        body.object->setActive(false);
        spare_.push_back(body);
    }
}

}  // namespace freerun
