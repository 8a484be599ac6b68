#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class Rigidbody;
class WheelCollider;

/// Drives a computer car on wheel physics around the closed loop of nodes below `path`: it steers
/// the front wheels toward the current node, gives them a fixed motor torque below the speed
/// limit, and heads for the next node once within half a metre. It never brakes or reverses.
class AI_Engine final : public Behaviour<AI_Engine> {
public:
    static const FieldTable& fields();

private:
    Ref<Rigidbody> rb;

public:
    /// The object whose active descendants are the nodes, in hierarchy order.
    Ref<GameObject> path;
    /// Steer angle in degrees for a node straight to the side.
    float maxSteerAngle = 45;
    /// The front wheels, steered and driven.
    Ref<WheelCollider> wheelFL;
    Ref<WheelCollider> wheelFR;

private:
    // Compared with the body's speed in m/s as it is, with no km/h conversion.
    float MaxSpeed = 1000;

public:
    /// Motor torque of each front wheel below MaxSpeed, newton metres.
    float MaxmotorToruque = 100;
    /// Shown to authors only.
    float rpm = 0;

protected:
    void onStart() override;
    void onStep() override;

private:
    /// Steers both front wheels by the side share of the direction to the current node.
    void ApplySteer();
    /// Gives both front wheels MaxmotorToruque below MaxSpeed, and no torque otherwise.
    void Drive();
    /// Heads for the next node, the first after the last, once the current one is near.
    void CheckWaypointDistance();

    std::vector<Ref<GameObject>> nodes;
    int currentNode = 0;
};

}  // namespace freerun
