/*
 * Finds the nearest enabled Rigidbody, starting at the object itself and climbing through its
 * parents, and carries the object's pose over from that body's current pose to its drawn one.
 */
#include "platform/render/Interpolation.h"

#include "platform/core/GameObject.h"

namespace freerun {

BodyPose Interpolation::poseOf(const Transform& transform, float share) {
    const BodyPose own{transform.position(), transform.rotation()};
    for (const GameObject* o = &transform.gameObject(); o; o = o->parent()) {
        const Rigidbody* body = o->getComponent<Rigidbody>();
        // A disabled body is passed over, so an enabled one farther up can still carry the object.
        if (!body || !body->enabled()) continue;
        const BodyPose at{body->transform().position(), body->transform().rotation()};
        const BodyPose drawn = body->drawnPose(share);
        // The object's place on the body, carried to where the body is drawn.
        const Quat onBody = at.rotation.inverse();
        return {drawn.position + drawn.rotation * (onBody * (own.position - at.position)),
                (drawn.rotation * onBody * own.rotation).normalized()};
    }
    return own;
}

}  // namespace freerun
