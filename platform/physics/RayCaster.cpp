/*
 * Finds the nearest accepted hit on the segment between two points. The broadphase first gathers
 * the objects whose bounds the segment may cross, then each object's shape is walked, down through
 * compounds, to its simple parts. Boxes and spheres are solved directly in their own space, and
 * other shapes go to Bullet. Each hit competes on its fraction of the segment, so the order of
 * candidates matters only for ties.
 */
#include "platform/physics/RayCaster.h"

#include <cmath>
#include <utility>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace freerun {

namespace {

struct Candidates : btBroadphaseRayCallback {
    std::vector<btCollisionObject*> found;

    // The two points must differ, since their difference is normalised. With a unit direction,
    // m_lambda_max is the segment's length: (0, 0, 0) to (0, 0, 10) gives 10.
    Candidates(const btVector3& from, const btVector3& to) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

/// Slabs in the box's own frame: the entry of a ray from outside.
bool rayBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
            btVector3& normal) {
    btVector3 d = to - from;
    btScalar enter = 0, exit = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, the ray either misses the box or gets no limit from this
        // axis; this also avoids dividing by almost zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        // With half size 1, a ray from x = -3 to x = 1 enters at 0.5 and leaves at 1, with normal
        // -x. From 3 to -1 the two values come out swapped, and the normal is +x.
        btScalar t0 = (-half[i] - from[i]) / d[i], t1 = (half[i] - from[i]) / d[i];
        btScalar s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        // Strictly greater than a start of 0, so a ray that begins on the surface sets no axis and
        // counts as starting inside.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (axis < 0) return false;  // starts inside
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = sign;
    return true;
}

bool raySphere(const btVector3& from, const btVector3& to, btScalar radius, btScalar& fraction,
               btVector3& normal) {
    btVector3 d = to - from;
    // Solves |from + t * d| = radius. For radius 1 and x from -3 to 1: a = 16, b = -24, c = 8,
    // disc = 64, so t = 0.5. A negative c means the start is inside.
    btScalar a = d.dot(d), b = 2 * from.dot(d), c = from.dot(from) - radius * radius;
    btScalar disc = b * b - 4 * a * c;
    if (a <= 0 || disc < 0 || c < 0) return false;
    btScalar t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0 || t > 1) return false;
    fraction = t;
    normal = (from + d * t).normalized();
    return true;
}

struct Caster {
    const btVector3& from;
    const btVector3& to;
    const RayCaster::Accept& accept;
    std::optional<RayContact> best;

    void offer(const btCollisionObject& object, int part, btScalar fraction, const btVector3& normalWorld) {
        if (best && fraction >= best->fraction) return;
        best = RayContact{&object, part, fraction, from.lerp(to, fraction), normalWorld};
    }

    void test(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& where, int part) {
        if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            auto& compound = static_cast<const btCompoundShape&>(shape);
            // The filter is asked about each simple part, not the compound. In nested compounds,
            // the index reported is the one in the innermost.
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                test(object, *compound.getChildShape(i), where * compound.getChildTransform(i), i);
            return;
        }
        if (!accept(object, part, shape, where)) return;
        // A rigid transform keeps proportions along the segment, so the local fraction holds in
        // the world too and only the normal is turned back.
        btVector3 localFrom = where.invXform(from), localTo = where.invXform(to);
        btScalar fraction;
        btVector3 normal;
        switch (shape.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                auto& box = static_cast<const btBoxShape&>(shape);
                // Bullet stores a box's half extents less its collision margin; adding the margin
                // back gives the full size.
                if (rayBox(localFrom, localTo, box.getHalfExtentsWithMargin(), fraction, normal))
                    offer(object, part, fraction, where.getBasis() * normal);
                return;
            }
            case SPHERE_SHAPE_PROXYTYPE: {
                auto& sphere = static_cast<const btSphereShape&>(shape);
                if (raySphere(localFrom, localTo, sphere.getRadius(), fraction, normal))
                    offer(object, part, fraction, where.getBasis() * normal);
                return;
            }
            default: {
                btCollisionWorld::ClosestRayResultCallback single(from, to);
                single.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
                btTransform rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to);
                // Passing this shape and its placement, not the object's own, tests a compound's
                // child by itself.
                btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(&object), &shape,
                                                where, single);
                if (single.hasHit()) offer(object, part, single.m_closestHitFraction, single.m_hitNormalWorld.normalized());
                return;
            }
        }
    }
};

}  // namespace

std::optional<RayContact> RayCaster::cast(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                          const Accept& accept) {
    Candidates candidates(from, to);
    // Uses the bounds the broadphase last stored, so a moved object's bounds must be updated
    // before a cast.
    world.getBroadphase()->rayTest(from, to, candidates);
    Caster caster{from, to, accept, std::nullopt};
    for (btCollisionObject* object : candidates.found)
        caster.test(*object, *object->getCollisionShape(), object->getWorldTransform(), -1);
    return caster.best;
}

}  // namespace freerun
