#pragma once

#include <optional>

#include "platform/core/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"

namespace freerun::test {

/// What a ray finds straight down from a point: the deck of the network `roads` (a mesh collider
/// of one of its pieces), its height, or nothing of the network.
inline std::optional<float> deckBelow(Engine& engine, const GameObject& roads, Vec3 point, float reach = 3) {
    const auto hit = PhysicsWorld::of(engine).raycast(point, {0, -1, 0}, reach);
    if (!hit || !dynamic_cast<MeshCollider*>(hit->collider)) return std::nullopt;
    for (const GameObject* o = &hit->collider->gameObject(); o; o = o->parent())
        if (o == &roads) return hit->point.y;
    return std::nullopt;
}

/// Whether a ray down from every wheel of `car` finds the deck of `roads` within reach of its tyre.
inline bool deckUnderEveryWheel(Engine& engine, const GameObject& roads, const GameObject& car) {
    int wheels = 0;
    for (const auto& child : car.children()) {
        const WheelCollider* wheel = child->getComponent<WheelCollider>();
        if (!wheel) continue;
        ++wheels;
        if (!deckBelow(engine, roads, child->transform().position(), wheel->suspensionDistance + wheel->radius + 1)) return false;
    }
    return wheels > 0;
}

}  // namespace freerun::test
