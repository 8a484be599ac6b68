#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RayCaster.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace freerun {

namespace {

// Broadphase groups. Fixed colliders and fixed triggers never meet each other, as in any engine:
// only something that moves can start or end a contact.
enum Group : int {
    MovingGroup = 1,
    FixedGroup = 2,
    RidingTriggerGroup = 4,
    FixedTriggerGroup = 8,
};
constexpr int everyGroup = MovingGroup | FixedGroup | RidingTriggerGroup | FixedTriggerGroup;
constexpr int fixedMask = MovingGroup | RidingTriggerGroup;
// A settle that adds at least this many colliders (a scene opening: its decks, barriers and
// buildings) looks for what they touch once at the end, not once a collider.
constexpr std::size_t batchedFrom = 64;

bool sameVec(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

bool finite(const btRigidBody& rb) {
    const btTransform& t = rb.getWorldTransform();
    const btQuaternion q = t.getRotation();
    return finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w()) && finite(rb.getLinearVelocity()) && finite(rb.getAngularVelocity());
}
bool sameQuat(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// A car's body slides along a wall or a post it is pressed against, as along a steel rail, rather
// than being gripped and rolled over it.
constexpr btScalar wallFriction = 0.3f;

const CollisionOwner* ownerOf(const btCollisionObject* o) {
    return static_cast<const CollisionOwner*>(o->getUserPointer());
}

/// Whether `point` lies inside `shape` placed at `where`: a ray that starts inside a collider
/// does not hit it.
bool containsPoint(const btCollisionShape& shape, const btTransform& where, const btVector3& point) {
    btVector3 local = where.invXform(point);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return static_cast<const btBoxShape&>(shape).isInside(local, 0);
        case SPHERE_SHAPE_PROXYTYPE:
            return local.length() <= static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btScalar half = capsule.getHalfHeight();
            btVector3 axisPoint(0, std::clamp(local.y(), -half, half), 0);
            return (local - axisPoint).length() <= capsule.getRadius();
        }
        default:
            return false;
    }
}

/// Whether an object neither moves by forces nor senses overlaps: a kinematic body or a fixed
/// collider, which nothing can push and which hit nothing but moving bodies and triggers.
bool movesOnlyWhereItIsPut(const btCollisionObject& o) {
    return o.isStaticOrKinematicObject() && !(o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

/// Keeps a body's own compound and riding triggers apart, and the broadphase groups. Two objects
/// that only move where they are put never touch: a kinematic car over a deck or past another
/// kinematic car makes no contact, so the pair is never made.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto& objectA = *static_cast<btCollisionObject*>(a->m_clientObject);
        auto& objectB = *static_cast<btCollisionObject*>(b->m_clientObject);
        if (movesOnlyWhereItIsPut(objectA) && movesOnlyWhereItIsPut(objectB)) return false;
        auto* oa = ownerOf(&objectA);
        auto* ob = ownerOf(&objectB);
        return !(oa && ob && oa->body && oa->body == ob->body);
    }
};

Vec3 velocityAt(const btRigidBody& body, const btVector3& point) {
    return fromBullet(body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition()));
}

/// How much an impulse along `dir` at `point` changes the body's velocity there, inverted.
btScalar effectiveMass(const btRigidBody& body, const btVector3& point, const btVector3& dir) {
    btVector3 r = point - body.getCenterOfMassPosition();
    btVector3 angular = body.getInvInertiaTensorWorld() * r.cross(dir);
    btScalar inverse = body.getInvMass() + dir.dot(angular.cross(r));
    return inverse > 0 ? 1 / inverse : 0;
}

}  // namespace

/// A collider that is its own Bullet object: fixed in the world, or a trigger riding on a body.
struct FreeCollider {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object = std::make_unique<btCollisionObject>();
    CollisionOwner owner;
    Vec3 pushedPosition{};
    Quat pushedRotation{};
};

struct ContactPair {
    Ref<Collider> a, b;
};

struct WorldState {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    OverlapFilter filter;

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> pendingColliders;
    std::vector<WheelCollider*> pendingWheels;
    std::map<Collider*, std::unique_ptr<FreeCollider>> freeColliders;
    std::vector<Collider*> freeOrder;  // the free colliders in the order they joined
    std::uint64_t nextSerial = 1;
    bool unsettled = false;  // something joined, left or changed shape since the last settle
    int ignoreRaycastLayer = -1;
    int nonFiniteResets = 0;

    /// The serials of two colliders in touch, the lower first.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    /// The pairs in touch after the last step, sorted by key.
    using Pairs = std::vector<std::pair<PairKey, ContactPair>>;
    Pairs triggerPairs, solidPairs;
    /// Two colliders whose shapes touched at a contact point of this step.
    struct Touch {
        PairKey key;
        Collider* a;
        Collider* b;
    };
    // Kept from step to step so that gathering them allocates nothing.
    std::vector<Touch> triggerTouches, solidTouches;

    WorldState() {
        world.setGravity({0, -9.81f, 0});
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), state_(std::make_unique<WorldState>()) {
    state_->ignoreRaycastLayer = engine.project().layerIndex("Ignore Raycast");
}

PhysicsWorld::~PhysicsWorld() {
    // The engine closes its scenes before its systems go; anything still here leaves quietly.
    for (Rigidbody* body : state_->bodies) {
        if (body->state_->inWorld) state_->world.removeRigidBody(body->state_->body.get());
        body->state_->inWorld = false;
        body->world_ = nullptr;
    }
    for (auto& [collider, free] : state_->freeColliders) {
        state_->world.removeCollisionObject(free->object.get());
        collider->world_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) { return engine.system<PhysicsWorld>(); }

namespace {

Rigidbody* nearestBody(GameObject& object) {
    for (GameObject* o = &object; o; o = o->parent())
        if (auto* body = o->getComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

void collectBelow(GameObject& object, std::vector<Collider*>& colliders, std::vector<WheelCollider*>& wheels) {
    for (auto& c : object.components()) {
        if (auto* collider = dynamic_cast<Collider*>(c.get())) colliders.push_back(collider);
        if (auto* wheel = dynamic_cast<WheelCollider*>(c.get())) wheels.push_back(wheel);
    }
    for (auto& child : object.children()) collectBelow(*child, colliders, wheels);
}

}  // namespace

// ---- membership -------------------------------------------------------------------------------

void PhysicsWorld::add(Rigidbody& body) {
    state_->unsettled = true;
    body.world_ = this;
    state_->bodies.push_back(&body);
    BodyState& s = *body.state_;
    s.shapeDirty = true;
    s.pendingAcceleration = {};
    // Colliders and wheels below that went to a body further up, or stood fixed, now ride on this one.
    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;
    collectBelow(body.gameObject(), colliders, wheels);
    for (Collider* c : colliders)
        if (c->world_ == this && c->body_ != &body) {
            remove(*c);
            add(*c);
        }
    for (WheelCollider* w : wheels)
        if (w->world_ == this && w->body_ != &body) {
            remove(*w);
            add(*w);
        }
}

void PhysicsWorld::remove(Rigidbody& body) {
    state_->unsettled = true;
    BodyState& s = *body.state_;
    std::vector<Collider*> riders = s.colliders;
    riders.insert(riders.end(), s.triggers.begin(), s.triggers.end());
    std::vector<WheelCollider*> wheels = s.wheels;
    for (Collider* c : riders) remove(*c);
    for (WheelCollider* w : wheels) remove(*w);
    if (s.inWorld) state_->world.removeRigidBody(s.body.get());
    s.inWorld = false;
    std::erase(state_->bodies, &body);
    body.world_ = nullptr;
    // What rode on it looks for another body, or stays where it is.
    for (Collider* c : riders)
        if (c->isActiveAndEnabled()) add(*c);
    for (WheelCollider* w : wheels)
        if (w->isActiveAndEnabled()) add(*w);
}

void PhysicsWorld::add(Collider& collider) {
    state_->unsettled = true;
    collider.world_ = this;
    collider.serial_ = state_->nextSerial++;
    state_->pendingColliders.push_back(&collider);
}

void PhysicsWorld::remove(Collider& collider) {
    state_->unsettled = true;
    std::erase(state_->pendingColliders, &collider);
    if (Rigidbody* body = collider.body_) {
        BodyState& s = *body->state_;
        if (std::erase(s.colliders, &collider)) s.shapeDirty = true;
        std::erase(s.triggers, &collider);
    }
    if (auto it = state_->freeColliders.find(&collider); it != state_->freeColliders.end()) {
        state_->world.removeCollisionObject(it->second->object.get());
        state_->freeColliders.erase(it);
        std::erase(state_->freeOrder, &collider);
    }
    // A collider switched off ends its contacts without a word, as engines do.
    for (auto* pairs : {&state_->triggerPairs, &state_->solidPairs})
        std::erase_if(*pairs, [&](auto& entry) {
            return entry.first.first == collider.serial_ || entry.first.second == collider.serial_;
        });
    collider.body_ = nullptr;
    collider.world_ = nullptr;
}

void PhysicsWorld::add(WheelCollider& wheel) {
    state_->unsettled = true;
    wheel.world_ = this;
    state_->pendingWheels.push_back(&wheel);
}

void PhysicsWorld::remove(WheelCollider& wheel) {
    state_->unsettled = true;
    std::erase(state_->pendingWheels, &wheel);
    if (wheel.body_) std::erase(wheel.body_->state_->wheels, &wheel);
    wheel.body_ = nullptr;
    wheel.world_ = nullptr;
    wheel.grounded_ = false;
    wheel.compression_ = 0;
}

void PhysicsWorld::reshape(Collider& collider) {
    if (collider.world_ != this) return;
    remove(collider);
    add(collider);
}

void PhysicsWorld::retune(Rigidbody& body) {
    if (body.world_ != this) return;
    body.state_->shapeDirty = true;
    state_->unsettled = true;
}

// ---- building the Bullet side -----------------------------------------------------------------

namespace {

/// The collider's pose relative to its body's object, its offset and scale taken in.
btTransform partPose(const Collider& c, Vec3 bodyPosition, Quat bodyRotation) {
    Quat toBody = bodyRotation.inverse();
    Quat rotation = toBody * c.transform().rotation();
    Vec3 offset = rotation * Vec3::scale(c.center, c.transform().lossyScale());
    Vec3 position = toBody * (c.transform().position() - bodyPosition) + offset;
    return toBullet(position, rotation);
}

btTransform freePose(const Collider& c) {
    Quat rotation = c.transform().rotation();
    Vec3 position = c.transform().position() + rotation * Vec3::scale(c.center, c.transform().lossyScale());
    return toBullet(position, rotation);
}

}  // namespace

void PhysicsWorld::settle() {
    WorldState& w = *state_;
    if (!w.unsettled) return;
    w.unsettled = false;
    std::vector<Collider*> colliders;
    colliders.swap(w.pendingColliders);
    bool batched = false;
    for (Collider* c : colliders) {
        if (c->world_ != this) continue;
        Rigidbody* body = nearestBody(c->gameObject());
        c->body_ = body;
        const bool fixed = c->fixedOnly();
        if (body && !c->isTrigger && !fixed) {
            body->state_->colliders.push_back(c);
            body->state_->shapeDirty = true;
            continue;
        }
        if (body && fixed) {
            engine_.log().write("physics: " + c->gameObject().path() +
                                ": a mesh or box set collider cannot move with a body; it stays fixed");
            c->body_ = body = nullptr;
        }
        // Fixed colliders never meet each other, so while a big batch joins, the broadphase need
        // not look for pairs at each; the moving things look once the batch is in.
        if (!batched && colliders.size() >= batchedFrom) w.broadphase.m_deferedcollide = batched = true;
        auto free = std::make_unique<FreeCollider>();
        free->shape = c->makeShape(c->transform().lossyScale());
        free->owner.collider = c;
        free->owner.body = body;
        btCollisionObject& o = *free->object;
        o.setCollisionShape(free->shape.get());
        o.setUserPointer(&free->owner);
        o.setWorldTransform(freePose(*c));
        free->pushedPosition = c->transform().position();
        free->pushedRotation = c->transform().rotation();
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        int group = FixedGroup, mask = fixedMask;
        if (c->isTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            group = body ? RidingTriggerGroup : FixedTriggerGroup;
            mask = body ? everyGroup : fixedMask;
            if (body) flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o.setActivationState(DISABLE_DEACTIVATION);
        }
        o.setCollisionFlags(flags);
        if (!c->carriesWheels()) o.setFriction(wallFriction);
        w.world.addCollisionObject(&o, group, mask);
        // A fixed collider's bounds change only where it is moved (pushTransforms), not in each
        // step; they get the same contact margin as the step would give them.
        if (!c->isTrigger && !body) {
            o.setActivationState(ISLAND_SLEEPING);
            w.world.updateSingleAabb(&o);
        }
        if (body) body->state_->triggers.push_back(c);
        w.freeColliders[c] = std::move(free);
        w.freeOrder.push_back(c);
    }
    if (batched) {
        w.broadphase.m_deferedcollide = false;
        const btCollisionObjectArray& objects = w.world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
            if (proxy && !objects[i]->isStaticObject())
                w.broadphase.setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &w.dispatcher);
        }
    }

    std::vector<WheelCollider*> wheels;
    wheels.swap(w.pendingWheels);
    for (WheelCollider* wheel : wheels) {
        if (wheel->world_ != this) continue;
        wheel->body_ = nearestBody(wheel->gameObject());
        if (!wheel->body_) continue;
        wheel->body_->state_->wheels.push_back(wheel);
        wheel->body_->state_->shapeDirty = true;
    }

    for (Rigidbody* body : w.bodies) {
        BodyState& s = *body->state_;
        if (!s.shapeDirty) continue;
        s.shapeDirty = false;
        Vec3 position = body->transform().position();
        Quat rotation = body->transform().rotation();
        while (s.compound->getNumChildShapes() > 0) s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
        s.shapes.clear();
        for (Collider* c : s.colliders) {
            s.shapes.push_back(c->makeShape(c->transform().lossyScale()));
            s.compound->addChildShape(partPose(*c, position, rotation), s.shapes.back().get());
        }
        for (WheelCollider* wheel : s.wheels)
            wheel->mount_ = rotation.inverse() * (wheel->transform().position() - position);

        btRigidBody& rb = *s.body;
        if (s.inWorld) w.world.removeRigidBody(&rb);
        if (body->isKinematic) {
            rb.setMassProps(0, {0, 0, 0});
            rb.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(1, 1, 1);
            if (s.compound->getNumChildShapes() > 0) s.compound->calculateLocalInertia(body->mass, inertia);
            else inertia *= body->mass * 0.4f;
            rb.setMassProps(body->mass, inertia);
            rb.setCollisionFlags(0);
        }
        rb.setDamping(body->drag, body->angularDrag);
        rb.setActivationState(DISABLE_DEACTIVATION);
        rb.setWorldTransform(toBullet(position, rotation));
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        s.pushedPosition = position;
        s.pushedRotation = rotation;
        if (finite(position) && finite(rotation)) {
            s.lastGoodPosition = position;
            s.lastGoodRotation = rotation;
        }
        w.world.addRigidBody(&rb, MovingGroup, everyGroup);
        if (body->useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(w.world.getGravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity({0, 0, 0});
        }
        rb.updateInertiaTensor();
        s.inWorld = true;
    }
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::pushTransforms() {
    WorldState& w = *state_;
    for (Rigidbody* body : w.bodies) {
        BodyState& s = *body->state_;
        Vec3 p = body->transform().position();
        Quat q = body->transform().rotation();
        if (sameVec(p, s.pushedPosition) && sameQuat(q, s.pushedRotation)) continue;
        if (!finite(p) || !finite(q)) {
            putBack(*body);
            continue;
        }
        // Bodies never sleep, so the step itself brings their bounds up to date.
        s.body->setWorldTransform(toBullet(p, q));
        s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
        s.pushedPosition = p;
        s.pushedRotation = q;
    }
    for (Collider* c : w.freeOrder) {
        FreeCollider& f = *w.freeColliders[c];
        Vec3 p = c->transform().position();
        Quat q = c->transform().rotation();
        if (sameVec(p, f.pushedPosition) && sameQuat(q, f.pushedRotation)) continue;
        f.object->setWorldTransform(freePose(*c));
        if (!f.owner.body) w.world.updateSingleAabb(f.object.get());  // fixed ones are not swept by the step
        f.pushedPosition = p;
        f.pushedRotation = q;
    }
}

// Each wheel is a spring from its mount down along the car's up axis. The spring carries the car
// at the mount, pressing along the ground's normal (a tilted car on flat ground must not creep); the tyre's grip acts at the height of the car's centre, so that cornering yaws
// the car without rolling it over. Forward grip comes from the motor and the brake only: a free
// wheel rolls.
void PhysicsWorld::driveWheels(float step) {
    WorldState& w = *state_;
    for (Rigidbody* body : w.bodies) {
        BodyState& s = *body->state_;
        if (s.wheels.empty() || body->isKinematic) continue;
        btRigidBody& rb = *s.body;
        const btTransform& pose = rb.getWorldTransform();
        btVector3 up = pose.getBasis() * btVector3(0, 1, 0);
        btVector3 centre = rb.getCenterOfMassPosition();

        struct Contact {
            WheelCollider* wheel;
            btVector3 point, normal;
            btScalar load;
        };
        std::vector<Contact> contacts;
        // Every wheel reads the car's motion as the step found it; the impulses go in together.
        std::vector<std::pair<btVector3, btVector3>> impulses;  // impulse, where relative to the centre
        for (WheelCollider* wheel : s.wheels) {
            btVector3 mount = pose * toBullet(wheel->mount_);
            btScalar reach = wheel->suspensionDistance + wheel->radius;
            btVector3 end = mount - up * reach;
            auto ray = RayCaster::cast(w.world, mount, end, [&rb](const btCollisionObject& o, int part,
                                                                   const btCollisionShape&, const btTransform&) {
                if (&o == &rb || !o.hasContactResponse()) return false;
                const CollisionOwner* owner = ownerOf(&o);
                const Collider* hit = owner ? owner->colliderAt(part) : nullptr;
                return !hit || hit->carriesWheels();
            });
            wheel->grounded_ = ray.has_value();
            wheel->compression_ = 0;
            wheel->sliding_ = false;
            wheel->slideSpeed_ = 0;
            if (!ray) continue;
            btScalar length = std::clamp<btScalar>(ray->fraction * reach - wheel->radius, 0,
                                                   wheel->suspensionDistance);
            wheel->compression_ = wheel->suspensionDistance - length;
            btScalar closing = -toBullet(velocityAt(rb, mount)).dot(up);
            btScalar force = std::max<btScalar>(0, wheel->spring * wheel->compression_ + wheel->damper * closing);
            impulses.push_back({ray->normal * (force * step), mount - centre});
            contacts.push_back({wheel, ray->point, ray->normal, force * step});
        }
        const btScalar share = btScalar(1) / static_cast<btScalar>(std::max<std::size_t>(1, contacts.size()));
        for (const Contact& c : contacts) {
            WheelCollider& wheel = *c.wheel;
            btQuaternion steer(up, wheel.steerAngle * SIMD_RADS_PER_DEG);
            btVector3 heading = quatRotate(steer, pose.getBasis() * btVector3(0, 0, 1));
            btVector3 forward = heading - c.normal * heading.dot(c.normal);
            if (forward.length2() < 1e-8f) continue;
            forward.normalize();
            btVector3 side = c.normal.cross(forward);
            btVector3 grip = c.point + up * (centre - c.point).dot(up);
            Vec3 slip = velocityAt(rb, grip);

            btScalar sideways = -toBullet(slip).dot(side) * effectiveMass(rb, grip, side) * share;
            btScalar sideLimit = wheel.sidewaysFriction * c.load;
            bool sliding = std::abs(sideways) > sideLimit;
            sideways = std::clamp(sideways, -sideLimit, sideLimit);

            btScalar along = wheel.motorTorque / wheel.radius * step;
            if (wheel.brakeTorque > 0) {
                btScalar hold = wheel.brakeTorque / wheel.radius * step;
                btScalar stop = -toBullet(slip).dot(forward) * effectiveMass(rb, grip, forward) * share;
                along += std::clamp(stop, -hold, hold);
            }
            btScalar forwardLimit = wheel.forwardFriction * c.load;
            sliding = sliding || std::abs(along) > forwardLimit;
            along = std::clamp(along, -forwardLimit, forwardLimit);
            impulses.push_back({side * sideways + forward * along, grip - centre});
            wheel.sliding_ = sliding;
            wheel.slideSpeed_ = sliding ? std::abs(toBullet(slip).dot(side)) : 0;
        }
        for (auto& [impulse, where] : impulses) rb.applyImpulse(impulse, where);
    }
}

void PhysicsWorld::integrate(float step) {
    WorldState& w = *state_;
    settle();
    pushTransforms();
    driveWheels(step);
    for (Rigidbody* body : w.bodies) {
        BodyState& s = *body->state_;
        if (!body->isKinematic) {
            s.body->setLinearVelocity(s.body->getLinearVelocity() + toBullet(s.pendingAcceleration * step));
            // A NaN pushed or set into a body is stopped before the step can hand it to others.
            if (!finite(*s.body)) putBack(*body);
            s.stepStartPosition = body->transform().position();
            s.stepStartRotation = body->transform().rotation();
        }
        s.pendingAcceleration = {};
    }
    w.world.stepSimulation(step, 0, step);
    for (Rigidbody* body : w.bodies) {
        if (body->isKinematic) continue;
        BodyState& s = *body->state_;
        // NaN spreads through every contact it touches; a body that breaks stops here.
        if (!finite(*s.body)) {
            putBack(*body);
            continue;
        }
        const btTransform& t = s.body->getWorldTransform();
        Transform& transform = body->transform();
        transform.setPosition(fromBullet(t.getOrigin()));
        transform.setRotation(fromBullet(t.getRotation()));
        s.pushedPosition = transform.position();
        s.pushedRotation = transform.rotation();
        s.lastGoodPosition = s.pushedPosition;
        s.lastGoodRotation = s.pushedRotation;
        s.stepped = true;
    }
}

void PhysicsWorld::putBack(Rigidbody& body) {
    BodyState& s = *body.state_;
    ++state_->nonFiniteResets;
    if (!s.warnedNonFinite) {
        s.warnedNonFinite = true;
        engine_.log().write("physics: " + body.gameObject().path() +
                            " went non-finite (NaN or infinite); put back at rest at its last good pose");
    }
    const btTransform pose = toBullet(s.lastGoodPosition, s.lastGoodRotation);
    btRigidBody& rb = *s.body;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.setLinearVelocity({0, 0, 0});
    rb.setAngularVelocity({0, 0, 0});
    rb.clearForces();
    if (s.inWorld) state_->world.updateSingleAabb(&rb);
    s.pendingAcceleration = {};
    body.transform().setPosition(s.lastGoodPosition);
    body.transform().setRotation(s.lastGoodRotation);
    s.pushedPosition = s.stepStartPosition = s.lastGoodPosition;
    s.pushedRotation = s.stepStartRotation = s.lastGoodRotation;
}

int PhysicsWorld::nonFiniteResets() const { return state_->nonFiniteResets; }

// ---- contacts ---------------------------------------------------------------------------------

namespace {

/// `touches` sorted by key, each pair once.
void sortOut(std::vector<WorldState::Touch>& touches) {
    auto byKey = [](const WorldState::Touch& l, const WorldState::Touch& r) { return l.key < r.key; };
    std::sort(touches.begin(), touches.end(), byKey);
    touches.erase(std::unique(touches.begin(), touches.end(),
                              [](const WorldState::Touch& l, const WorldState::Touch& r) { return l.key == r.key; }),
                  touches.end());
}

/// The pairs of `touches` (sorted, each once), a pair already in touch in `before` keeping its
/// references rather than making them anew.
WorldState::Pairs pairsOf(const std::vector<WorldState::Touch>& touches, WorldState::Pairs& before) {
    WorldState::Pairs now;
    now.reserve(touches.size());
    auto old = before.begin();
    for (const WorldState::Touch& t : touches) {
        while (old != before.end() && old->first < t.key) ++old;
        if (old != before.end() && old->first == t.key) now.emplace_back(t.key, std::move(old->second));
        else now.emplace_back(t.key, ContactPair{t.a, t.b});
    }
    return now;
}

bool holds(const WorldState::Pairs& pairs, const WorldState::PairKey& key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const auto& p, const auto& k) { return p.first < k; });
    return it != pairs.end() && it->first == key;
}

bool holds(const std::vector<WorldState::Touch>& touches, const WorldState::PairKey& key) {
    auto it = std::lower_bound(touches.begin(), touches.end(), key, [](const auto& t, const auto& k) { return t.key < k; });
    return it != touches.end() && it->key == key;
}

}  // namespace

void PhysicsWorld::deliverContacts() {
    WorldState& w = *state_;
    w.triggerTouches.clear();
    w.solidTouches.clear();
    const int manifolds = w.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = w.dispatcher.getManifoldByIndexInternal(m);
        const CollisionOwner* o0 = ownerOf(manifold->getBody0());
        const CollisionOwner* o1 = ownerOf(manifold->getBody1());
        if (!o0 || !o1) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > 0) continue;
            Collider* a = o0->colliderAt(point.m_index0);
            Collider* b = o1->colliderAt(point.m_index1);
            if (!a || !b || a == b || !a->world_ || !b->world_) continue;
            if (a->serial_ > b->serial_) std::swap(a, b);
            auto& touches = (a->isTrigger || b->isTrigger) ? w.triggerTouches : w.solidTouches;
            touches.push_back({{a->serial_, b->serial_}, a, b});
        }
    }
    sortOut(w.triggerTouches);
    sortOut(w.solidTouches);

    struct Report {
        ContactEvent event;
        ContactPair pair;
    };
    std::vector<Report> reports;
    for (const WorldState::Touch& t : w.triggerTouches)
        reports.push_back({holds(w.triggerPairs, t.key) ? ContactEvent::TriggerStay : ContactEvent::TriggerEnter,
                           ContactPair{t.a, t.b}});
    for (auto& [key, pair] : w.triggerPairs)
        if (!holds(w.triggerTouches, key)) reports.push_back({ContactEvent::TriggerExit, pair});
    for (auto& [key, pair] : w.solidPairs)
        if (!holds(w.solidTouches, key)) reports.push_back({ContactEvent::CollisionExit, pair});
    w.triggerPairs = pairsOf(w.triggerTouches, w.triggerPairs);
    w.solidPairs = pairsOf(w.solidTouches, w.solidPairs);

    for (Report& r : reports) {
        if (Collider* a = r.pair.a.get(); a && r.pair.b) Lifecycle::contact(a->gameObject(), r.event, *r.pair.b);
        if (Collider* b = r.pair.b.get(); b && r.pair.a) Lifecycle::contact(b->gameObject(), r.event, *r.pair.a);
    }
}

// ---- queries ----------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, Triggers triggers) {
    Vec3 dir = direction.normalized();
    if (maxDistance <= 0 || dir.magnitude() == 0) return std::nullopt;
    settle();
    btVector3 from = toBullet(origin), to = toBullet(origin + dir * maxDistance);
    const int ignored = state_->ignoreRaycastLayer;
    auto accept = [&](const btCollisionObject& o, int part, const btCollisionShape& shape, const btTransform& where) {
        const CollisionOwner* owner = ownerOf(&o);
        Collider* collider = owner ? owner->colliderAt(part) : nullptr;
        return collider && collider->gameObject().layer() != ignored &&
               (triggers == Triggers::Hit || !collider->isTrigger) && !containsPoint(shape, where, from);
    };
    auto ray = RayCaster::cast(state_->world, from, to, accept);
    if (!ray) return std::nullopt;
    return RaycastHit{fromBullet(ray->point), fromBullet(ray->normal), ray->fraction * maxDistance,
                      ownerOf(ray->object)->colliderAt(ray->part)};
}

void PhysicsWorld::place(Rigidbody& body) {
    BodyState& s = *body.state_;
    Vec3 position = body.transform().position();
    Quat rotation = body.transform().rotation();
    if (!finite(position) || !finite(rotation)) return putBack(body);
    btTransform pose = toBullet(position, rotation);
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    if (s.inWorld) state_->world.updateSingleAabb(s.body.get());
    s.pushedPosition = position;
    s.pushedRotation = rotation;
}

}  // namespace freerun
