/*
 * Steers and powers a car around a looping list of nodes. Every step steers for the current node,
 * sets the torque and only then tests for arrival, so a newly chosen node first affects steering
 * on the following step.
 */
#include "script/AI/AI_Engine.h"

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "script/AI/Path.h"

namespace freerun {

const FieldTable& AI_Engine::fields() {
    static const FieldTable table = FieldTable::of<AI_Engine>("AI_Engine", [](auto& t) {
        t.state("rb", &AI_Engine::rb)
            .field("path", &AI_Engine::path).required()
            .field("maxSteerAngle", &AI_Engine::maxSteerAngle).range(0, 90)
            .field("wheelFL", &AI_Engine::wheelFL).required()
            .field("wheelFR", &AI_Engine::wheelFR).required()
            .field("MaxSpeed", &AI_Engine::MaxSpeed).range(0, 1000)
            .field("MaxmotorToruque", &AI_Engine::MaxmotorToruque).range(0, 100'000)
            .field("rpm", &AI_Engine::rpm)
            .state("nodes", &AI_Engine::nodes)
            .state("currentNode", &AI_Engine::currentNode)
            .template needs<Rigidbody>();
    });
    return table;
}

// The list is fixed here: later changes to the hierarchy below the path do not reach it.
void AI_Engine::onStart() {
    nodes = Path::nodesBelow(*path);
    rb = getComponent<Rigidbody>();
    if (nodes.empty())
        engine().log().write("AI_Engine: " + gameObject().path() + ": path " + path->path() +
                             " has no active nodes; the car is not driven");
}

void AI_Engine::onStep() {
    // Also guards the indexing by `currentNode` in the calls below, which do not check for an
    // empty list.
    if (nodes.empty()) return;
    ApplySteer();
    Drive();
    CheckWaypointDistance();
}

void AI_Engine::ApplySteer() {
    // In the car's own space x is the sideways part: a node at (3, 0, 4) is 5 away, giving 3 / 5 *
    // 45 = 27 degrees at the default angle. A node straight behind gives 0, like one straight
    // ahead.
    Vec3 r = transform().inverseTransformPoint(nodes[currentNode]->transform().position());
    float length = r.magnitude();
    // On the node itself there is no direction to steer by; the switch at half a metre comes
    // long before that.
    float steer = length > 0 ? (r.x / length) * maxSteerAngle : 0;
    wheelFL->steerAngle = steer;
    wheelFR->steerAngle = steer;
}

void AI_Engine::Drive() {
    float torque = rb->velocity().magnitude() < MaxSpeed ? MaxmotorToruque : 0;
    wheelFL->motorTorque = torque;
    wheelFR->motorTorque = torque;
}

void AI_Engine::CheckWaypointDistance() {
    // Height counts too, so a node more than half a metre above or below the car's origin is never
    // reached.
    float distance = (transform().position() - nodes[currentNode]->transform().position()).magnitude();
    if (distance < 0.5f) {
        if (currentNode == static_cast<int>(nodes.size()) - 1) currentNode = 0;
        else currentNode++;
    }
}

}  // namespace freerun
