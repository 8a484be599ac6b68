/*
 * Moves agents over the enabled surfaces with one Detour mesh, one query and one crowd, all held
 * in Impl. An update lets agents join or rejoin the crowd, hands it their current settings, steps
 * it once and then copies positions and headings back to the objects. An agent's crowdIndex_ links
 * it to its crowd slot and is negative while it waits for ground or a free slot. Its route goes
 * from Pending to Walking, sometimes on to Running, and ends as Stopped. Surfaces and agents are
 * held as plain pointers, so they must be removed before they are destroyed.
 */
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"

namespace freerun {

namespace {

struct MeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// Every surface is a layer of one tile that spans the whole world, so surfaces never link up.
constexpr float worldOrigin = -50000;
// With the origin above, the tile reaches from -50000 to 50000 in x and z.
constexpr float worldWidth = 100000;
constexpr int maxPolysPerSurface = 1 << 17;
// The widest agent the crowd's neighbour grid is sized for; wider ones still work, less quickly.
constexpr float crowdAgentRadius = 2;
constexpr int queryNodes = 2048;
// Corners looked ahead when measuring the path left; past them the rest is taken as straight.
constexpr int measuredCorners = 64;
// The agent stops once this close to the end, whatever its stopping distance: the crowd's
// braking only ever nears the end.
constexpr float arrivalTolerance = 0.05f;
// The crowd slows agents down within this many radii of the end.
constexpr float crowdBrakingRadii = 2;
// Slower than this, the velocity's direction is mostly the crowd's jitter, not a heading.
constexpr float minTurningSpeed = 0.1f;
// The object moved by more than this since it was placed was moved on purpose.
constexpr float movedTolerance = 1e-3f;

// Lends a Vec3 to Detour as three floats. A temporary lives until the end of the full expression,
// so its array can go into a call but must not be kept.
struct Point {
    float v[3];
    explicit Point(Vec3 p) : v{p.x, p.y, p.z} {}
};

Vec3 toVec3(const float* p) { return {p[0], p[1], p[2]}; }

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// Translates the agent's fields for the crowd, keeping size above zero and speed and acceleration
// from going negative.
dtCrowdAgentParams paramsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Both ranges grow with the agent: a radius of 0.5 m looks for neighbours within 6 m and
    // shortens its path within 15 m.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    return p;
}

/// Turns the object towards its horizontal velocity by at most its angular speed this frame.
void face(NavMeshAgent& agent, Vec3 velocity, float dt) {
    Vec3 heading = flat(velocity);
    // The rotation is left untouched here, so an object with no angular speed can be turned by
    // other code.
    if (heading.magnitude() < minTurningSpeed || agent.angularSpeed <= 0) return;
    constexpr float toDegrees = 180 / std::numbers::pi_v<float>;
    float target = std::atan2(heading.x, heading.z) * toDegrees;
    Vec3 forward = flat(agent.transform().forward());
    // An object facing straight up or down has no heading to turn from, so it takes the target at
    // once.
    float current = forward.magnitude() > 1e-4f ? std::atan2(forward.x, forward.z) * toDegrees : target;
    // The remainder picks the shorter way round: from 350 to 10 degrees the difference of -340
    // becomes 20. At 120 degrees a second and 50 frames a second, 2.4 of those are turned this
    // frame.
    float turn = std::remainder(target - current, 360.0f);
    float most = agent.angularSpeed * dt;
    // Pitch and roll are set to zero, which keeps the agent upright on slopes.
    agent.transform().setEulerAngles({0, current + std::clamp(turn, -most, most), 0});
}

}  // namespace

struct NavigationSystem::Impl {
    // Keeps what is needed to take a surface out again: the reference Detour gave its tile and the
    // layer that becomes free.
    struct SurfaceTile {
        NavMeshSurface* surface;
        dtTileRef ref;
        int layer;
    };

    Engine& engine;
    // Members are destroyed in reverse order, so the crowd and the query, which point into the
    // mesh, go before it.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh{dtAllocNavMesh()};
    // Serves the nearest-point and corner lookups here; the crowd plans its paths with queries of
    // its own.
    std::unique_ptr<dtNavMeshQuery, MeshDeleter> query{dtAllocNavMeshQuery()};
    std::unique_ptr<dtCrowd, MeshDeleter> crowd{dtAllocCrowd()};
    dtQueryFilter filter;
    std::vector<SurfaceTile> tiles;
    std::vector<NavMeshAgent*> agents;
    // The end of the last stretch an agent without braking runs straight at, by crowd index.
    std::array<Vec3, maxAgents> runGoal{};
    // Starts below any real frame number, so the first frame is not taken for one already done.
    std::int64_t lastFrame = -1;
    bool crowdFullLogged = false;

    explicit Impl(Engine& e) : engine(e) {
        dtNavMeshParams params{};
        params.orig[0] = worldOrigin;
        params.orig[2] = worldOrigin;
        params.tileWidth = worldWidth;
        params.tileHeight = worldWidth;
        params.maxTiles = maxSurfaces;
        params.maxPolys = maxPolysPerSurface;
        // The pointers are tested first because the calls after them go through them. The query
        // and the crowd need a mesh that is already initialised.
        if (!mesh || !query || !crowd || dtStatusFailed(mesh->init(&params)) ||
            dtStatusFailed(query->init(mesh.get(), queryNodes)) || !crowd->init(maxAgents, crowdAgentRadius, mesh.get()))
            throw std::runtime_error("navigation: out of memory for the navigation mesh and crowd");
    }

    // Gives the polygon and the point on it closest to a position, or nothing if no polygon lies
    // within the search box.
    std::optional<std::pair<dtPolyRef, Vec3>> nearest(Vec3 world) const {
        if (tiles.empty()) return std::nullopt;
        const float extents[3] = {searchExtent, searchHeight, searchExtent};
        dtPolyRef ref = 0;
        float at[3];
        query->findNearestPoly(Point(world).v, extents, &filter, &ref, at);
        // A reference of 0 means nothing was found, and the point is then not to be read.
        if (!ref) return std::nullopt;
        return std::pair{ref, toVec3(at)};
    }

    dtCrowdAgent& crowdAgent(const NavMeshAgent& a) { return *crowd->getEditableAgent(a.crowdIndex_); }

    // Moves the object and remembers where it was put. The two must change together: update
    // compares them, and would otherwise take the agent's own steps for a move from outside and
    // make it rejoin.
    void place(NavMeshAgent& a, Vec3 at) {
        a.transform().setPosition(at);
        a.placed_ = at;
    }

    /// Puts a waiting agent into the crowd at the mesh point nearest its object, if there is one,
    /// and takes up the route it had.
    void join(NavMeshAgent& a) {
        // Agents already in the crowd are passed over, so a new surface can simply offer itself to
        // all of them.
        if (a.crowdIndex_ >= 0) return;
        auto spot = nearest(a.transform().position());
        // The agent just goes on waiting; update tries again on later frames.
        if (!spot) return;
        dtCrowdAgentParams params = paramsOf(a);
        int index = crowd->addAgent(Point(spot->second).v, &params);
        if (index < 0) {
            if (!crowdFullLogged)
                engine.log().write("navigation: the crowd is full (" + std::to_string(maxAgents) + " agents); " +
                                   a.gameObject().path() + " waits");
            crowdFullLogged = true;
            return;
        }
        // Set before the route is taken up, since request refuses an agent without a slot.
        a.crowdIndex_ = index;
        place(a, spot->second);
        bool underWay = a.route_ == NavMeshAgent::Route::Pending || a.route_ == NavMeshAgent::Route::Walking ||
                        a.route_ == NavMeshAgent::Route::Running;
        // A new slot knows no target, so an unfinished route is asked for again. If the
        // destination is out of reach of the mesh, the route ends here.
        if (underWay && !request(a, a.destination_)) stop(a);
    }

    // Keeps the route and destination, so that join can take them up. The freed slot also allows
    // the message about a full crowd to be logged again.
    void leave(NavMeshAgent& a) {
        if (a.crowdIndex_ < 0) return;
        crowd->removeAgent(a.crowdIndex_);
        a.crowdIndex_ = -1;
        crowdFullLogged = false;
    }

    // Changes the agent only after both the lookup and the crowd have accepted, so when it returns
    // false an earlier route carries on.
    bool request(NavMeshAgent& a, Vec3 world) {
        if (a.crowdIndex_ < 0) return false;
        auto goal = nearest(world);
        if (!goal || !crowd->requestMoveTarget(a.crowdIndex_, goal->first, Point(goal->second).v)) return false;
        a.hasDestination_ = true;
        // The point on the mesh is stored, not the one asked for, so distances are measured to a
        // place the agent can stand on.
        a.destination_ = goal->second;
        a.destinationPoly_ = goal->first;
        a.route_ = NavMeshAgent::Route::Pending;
        a.remaining_ = (goal->second - toVec3(crowdAgent(a).npos)).magnitude();
        return true;
    }

    /// Ends the route where the agent stands, at once.
    void stop(NavMeshAgent& a) {
        // An agent that was never given a destination goes back to None rather than counting as
        // stopped.
        a.route_ = a.hasDestination_ ? NavMeshAgent::Route::Stopped : NavMeshAgent::Route::None;
        if (a.crowdIndex_ < 0) return;
        crowd->resetMoveTarget(a.crowdIndex_);
        dtCrowdAgent& ag = crowdAgent(a);
        // Dropping the target leaves the current velocity, and the crowd would let the agent coast
        // while it slows down.
        for (float* v : {ag.vel, ag.nvel, ag.dvel}) std::fill(v, v + 3, 0.0f);
    }

    /// The length of the path left, corner to corner, from where the crowd has the agent.
    float pathLeft(dtCrowdAgent& ag) {
        float corners[measuredCorners * 3];
        unsigned char flags[measuredCorners];
        dtPolyRef polys[measuredCorners];
        int n = ag.corridor.findCorners(corners, flags, polys, measuredCorners, query.get(), &filter);
        Vec3 from = toVec3(ag.npos);
        float length = 0;
        // Adds up the legs: a corner 3 m ahead and the end 4 m beyond it give 7 m.
        for (int i = 0; i < n; ++i) {
            length += (toVec3(&corners[i * 3]) - from).magnitude();
            from = toVec3(&corners[i * 3]);
        }
        if (n == measuredCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END))
            length += (toVec3(ag.corridor.getTarget()) - from).magnitude();
        return length;
    }

    /// Without braking, the last straight stretch is run at full speed under velocity control:
    /// the crowd would otherwise slow the agent down over its last two radii.
    void steerRun(NavMeshAgent& a, float dt) {
        dtCrowdAgent& ag = crowdAgent(a);
        Vec3 goal = runGoal[static_cast<std::size_t>(a.crowdIndex_)];
        if (a.route_ == NavMeshAgent::Route::Walking) {
            // The crowd filled in these corners in its previous step; a single one marked as the
            // end means no turn lies ahead.
            bool lastStretch = ag.ncorners == 1 && (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
            if (a.autoBraking || ag.targetState != DT_CROWDAGENT_TARGET_VALID || !lastStretch) return;
            goal = toVec3(ag.cornerVerts);
            // One frame's travel is added so that the switch comes before the step that would
            // enter the braking zone: radius 0.5 m, speed 3.5 m/s and 0.02 s give 1.07 m.
            float brakingFrom = crowdBrakingRadii * ag.params.radius + ag.params.maxSpeed * dt;
            if ((goal - toVec3(ag.npos)).magnitude() > brakingFrom) return;
            // Saved because the velocity request below replaces the crowd's target, and with it
            // the corners this was read from.
            runGoal[static_cast<std::size_t>(a.crowdIndex_)] = goal;
            a.route_ = NavMeshAgent::Route::Running;
        }
        if (a.route_ != NavMeshAgent::Route::Running) return;
        Vec3 heading = flat(goal - toVec3(ag.npos)).normalized();
        // Renewed each frame, since avoiding others can push the agent off the line to the goal.
        crowd->requestMoveVelocity(a.crowdIndex_, Point(heading * ag.params.maxSpeed).v);
    }

    /// After the crowd moved: the route's progress, the object's pose.
    void follow(NavMeshAgent& a, float dt) {
        dtCrowdAgent& ag = crowdAgent(a);
        Vec3 at = toVec3(ag.npos);
        using Route = NavMeshAgent::Route;
        // With a stopping distance of 0 the tolerance applies, as an exact hit on the end can't be
        // counted on.
        const float arrived = std::max(a.stoppingDistance, arrivalTolerance);
        switch (a.route_) {
        case Route::Pending:
            // Planning can take several updates. Until the path is valid, the distance left is the
            // straight line to the destination.
            if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
                a.route_ = Route::Walking;
                a.remaining_ = pathLeft(ag);
                if (a.remaining_ <= arrived) stop(a);
            } else if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED || ag.targetState == DT_CROWDAGENT_TARGET_NONE) {
                a.remaining_ = (a.destination_ - at).magnitude();
                stop(a);
            } else {
                a.remaining_ = (a.destination_ - at).magnitude();
            }
            break;
        case Route::Walking:
            a.remaining_ = pathLeft(ag);
            // Other states, such as a new plan under way, leave the agent walking.
            if (a.remaining_ <= arrived || ag.targetState == DT_CROWDAGENT_TARGET_FAILED ||
                ag.targetState == DT_CROWDAGENT_TARGET_NONE)
                stop(a);
            break;
        case Route::Running: {
            Vec3 toGoal = runGoal[static_cast<std::size_t>(a.crowdIndex_)] - at;
            a.remaining_ = toGoal.magnitude();
            // At full speed one step can jump the tolerance: 8 m/s at 60 frames a second is 13 cm.
            // A goal that no longer lies ahead of the velocity therefore counts as reached, and so
            // does a velocity of zero.
            bool passed = Vec3::dot(flat(toGoal), flat(toVec3(ag.vel))) <= 0;
            if (a.remaining_ <= arrived || passed) stop(a);
            break;
        }
        case Route::None:
        case Route::Stopped:
            break;
        }
        // Comes after the route is handled: an agent stopped just now has no velocity left and
        // keeps its heading.
        place(a, at);
        face(a, toVec3(ag.vel), dt);
    }

    /// Agents whose ground went away are taken out and put back on what is left near them.
    void replaceStranded() {
        for (NavMeshAgent* a : agents) {
            if (a->crowdIndex_ < 0) continue;
            // Detour changes a tile's references when it is removed, so a stale one fails this
            // test. Leaving and joining also takes up the route again from the new spot.
            if (!mesh->isValidPolyRef(crowdAgent(*a).corridor.getFirstPoly())) {
                leave(*a);
                join(*a);
            } else if (a->route_ != NavMeshAgent::Route::None && a->route_ != NavMeshAgent::Route::Stopped &&
                       !mesh->isValidPolyRef(a->destinationPoly_) && !request(*a, a->destination_)) {
                stop(*a);
            }
        }
    }
};

NavigationSystem::NavigationSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::of(Engine& engine) { return engine.system<NavigationSystem>(); }

void NavigationSystem::updateOncePerFrame() {
    GameTime& time = impl_->engine.time();
    // Each enabled surface may call this in a frame; only the first call gets through, so agents
    // do not move once per surface.
    if (time.frameCount() == impl_->lastFrame) return;
    impl_->lastFrame = time.frameCount();
    update(time.deltaTime());
}

void NavigationSystem::update(float dt) {
    // With no time passed nothing is touched; an object moved meanwhile is noticed at the next
    // real step.
    if (dt <= 0) return;
    Impl& s = *impl_;
    for (NavMeshAgent* a : s.agents) {
        // An object moved from outside gives up its slot and joins again in the next line, at the
        // mesh point nearest its new place and with its route kept.
        if (a->crowdIndex_ >= 0 && (a->transform().position() - a->placed_).magnitude() > movedTolerance) s.leave(*a);
        if (a->crowdIndex_ < 0) s.join(*a);
        if (a->crowdIndex_ < 0) continue;
        dtCrowdAgentParams params = paramsOf(*a);
        // Copied each frame, so changes to an agent's speed or size take effect while it walks.
        s.crowd->updateAgentParameters(a->crowdIndex_, &params);
        // Has to come before the crowd's step, which uses the velocity asked for here.
        s.steerRun(*a, dt);
    }
    s.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : s.agents)
        if (a->crowdIndex_ >= 0) s.follow(*a, dt);
}

std::optional<Vec3> NavigationSystem::nearestPoint(Vec3 world) const {
    auto spot = impl_->nearest(world);
    if (!spot) return std::nullopt;
    return spot->second;
}

void NavigationSystem::add(NavMeshSurface& surface) {
    Impl& s = *impl_;
    const NavMeshData* data = surface.mesh();
    // Adding a surface twice changes nothing, and one without a mesh is ignored.
    if (!data || std::any_of(s.tiles.begin(), s.tiles.end(), [&](auto& t) { return t.surface == &surface; })) return;
    const std::string where = "navigation: " + surface.gameObject().path() + ": ";
    if (data->polygonCount() > maxPolysPerSurface) {
        s.engine.log().write(where + "too many polygons for one surface; raise its cell size");
        return;
    }
    // Takes the lowest free number: with layers 0 and 2 in use, the next surface gets 1.
    int layer = 0;
    while (std::any_of(s.tiles.begin(), s.tiles.end(), [&](auto& t) { return t.layer == layer; })) ++layer;
    if (layer >= maxSurfaces) {
        s.engine.log().write(where + "left out: " + std::to_string(maxSurfaces) + " surfaces are on already");
        return;
    }
    // Written into the tile before it is added, because Detour reads the layer from the header and
    // refuses a second tile at the same place and layer.
    reinterpret_cast<dtMeshHeader*>(data->bytes())->layer = layer;
    dtTileRef ref = 0;
    // No flag hands the bytes to Detour, so they still belong to the surface's NavMeshData and
    // must outlive the tile's stay in the mesh.
    if (dtStatusFailed(s.mesh->addTile(data->bytes(), data->size(), 0, 0, &ref))) {
        s.engine.log().write(where + "the navigation mesh refused the surface's tile");
        return;
    }
    s.tiles.push_back({&surface, ref, layer});
    // Agents waiting for ground get their chance at once instead of at the next update.
    for (NavMeshAgent* a : s.agents) s.join(*a);
}

void NavigationSystem::remove(NavMeshSurface& surface) {
    Impl& s = *impl_;
    auto it = std::find_if(s.tiles.begin(), s.tiles.end(), [&](auto& t) { return t.surface == &surface; });
    // Covers surfaces that add had turned away.
    if (it == s.tiles.end()) return;
    s.mesh->removeTile(it->ref, nullptr, nullptr);
    s.tiles.erase(it);
    // Comes last, once both the tile and its entry are gone, so that stranded agents look only at
    // the ground that remains.
    s.replaceStranded();
}

void NavigationSystem::add(NavMeshAgent& agent) {
    Impl& s = *impl_;
    if (std::find(s.agents.begin(), s.agents.end(), &agent) != s.agents.end()) return;
    s.agents.push_back(&agent);
    s.join(agent);
}

// Unlike leave alone, this also drops the route, so an agent added again later starts without one.
void NavigationSystem::remove(NavMeshAgent& agent) {
    Impl& s = *impl_;
    s.leave(agent);
    std::erase(s.agents, &agent);
    agent.route_ = NavMeshAgent::Route::None;
    agent.remaining_ = 0;
}

// Returns false for an agent still waiting to join, and when no mesh lies near the point.
bool NavigationSystem::requestPath(NavMeshAgent& agent, Vec3 world) { return impl_->request(agent, world); }

}  // namespace freerun
