/*
 * Ties a scene object to its Bullet body and to the physics world. Enabling adds the component to
 * the world; disabling or destroying removes it while world_ is set. Pose setters write the
 * transform first and then have the world place the body from it, whereas velocities go straight
 * to the Bullet body, which must already exist. Forces only accumulate in the shared state.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/BodyState.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace freerun {

const FieldTable& Rigidbody::fields() {
    static const FieldTable table = FieldTable::of<Rigidbody>("Rigidbody", [](auto& t) {
        t.field("mass", &Rigidbody::mass).range(0.01, 100'000)
            .field("drag", &Rigidbody::drag).range(0, 1000)
            .field("angularDrag", &Rigidbody::angularDrag).range(0, 1000)
            .field("useGravity", &Rigidbody::useGravity)
            .field("isKinematic", &Rigidbody::isKinematic);
    });
    return table;
}

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) { state_->owner.body = this; }

Rigidbody::~Rigidbody() {
    if (world_) world_->remove(*this);
}

BodyPose Rigidbody::drawnPose(float share) const {
    const Transform& t = transform();
    const BodyState& s = *state_;
    // A transform that no longer equals the pose last pushed has been written since the step, so
    // blending would draw the body on a path it never took.
    if (isKinematic || !s.stepped || t.position() != s.pushedPosition || t.rotation() != s.pushedRotation)
        return {t.position(), t.rotation()};
    // With share 0.25, a step from x = 2 to x = 6 draws the body at x = 3.
    return {s.stepStartPosition + (s.pushedPosition - s.stepStartPosition) * share,
            Quat::nlerp(s.stepStartRotation, s.pushedRotation, share)};
}

Vec3 Rigidbody::velocity() const { return fromBullet(state_->body->getLinearVelocity()); }

void Rigidbody::setVelocity(Vec3 v) { state_->body->setLinearVelocity(toBullet(v)); }

Vec3 Rigidbody::angularVelocity() const { return fromBullet(state_->body->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(Vec3 w) { state_->body->setAngularVelocity(toBullet(w)); }

void Rigidbody::setPosition(Vec3 world) {
    transform().setPosition(world);
    if (world_) world_->place(*this);
}

void Rigidbody::setRotation(Quat world) {
    transform().setRotation(world);
    if (world_) world_->place(*this);
}

void Rigidbody::setPose(Vec3 position, Quat rotation) {
    transform().setPosition(position);
    transform().setRotation(rotation);
    if (world_) world_->place(*this);
}

void Rigidbody::addForce(Vec3 v, ForceMode mode) {
    // Both modes are stored as acceleration, so one sum serves them: a force of 10 on mass 2 adds
    // 5. The mass is read now, so changing it later does not rescale what is pending.
    state_->pendingAcceleration += mode == ForceMode::Acceleration ? v : v / mass;
}

void Rigidbody::onEnabled() { PhysicsWorld::of(engine()).add(*this); }

void Rigidbody::onDisabled() {
    if (world_) world_->remove(*this);
}

void Rigidbody::onFieldChanged(const std::string&) {
    if (world_) world_->retune(*this);
}

}  // namespace freerun
