/*
 * Picks a starting pose from the road network and puts the object there once, when it starts. The
 * search walks roads, then sections, then sides, and the lane graph turns the lane found into a
 * pose. Without a map or a driving lane it logs a line and leaves the object where it is.
 */
#include "platform/world/LaneStart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/Rigidbody.h"
#include "platform/world/OpenDriveMap.h"
#include "platform/world/RoadNetwork.h"

namespace freerun {

const FieldTable& LaneStart::fields() {
    static const FieldTable table = FieldTable::of<LaneStart>("LaneStart", [](auto& t) {
        t.field("network", &LaneStart::network).required().field("lift", &LaneStart::lift);
    });
    return table;
}

std::optional<LanePose> LaneStart::startOf(const OpenDriveMap& map) {
    const LaneGraph& graph = map.lanes();
    const OpenDriveRoad* longest = nullptr;
    std::optional<LaneId> first;
    for (const OpenDriveRoad& road : map.network().roads()) {
        // Skips roads that cannot win before searching their lanes; a longer road without a
        // driving lane never becomes the longest.
        if (longest && road.length() <= longest->length()) continue;
        std::optional<LaneId> found;
        for (std::size_t k = 0; k < road.sections().size() && !found; ++k) {
            const auto& section = road.sections()[k];
            // Right lanes have negative ids, so the direction of -1 tells which side runs along
            // the road.
            const auto& along = road.drivesAlongS(-1) ? section.right : section.left;
            const auto& against = road.drivesAlongS(-1) ? section.left : section.right;
            for (const auto* side : {&along, &against})
                for (const auto& lane : *side)
                    if (!found && lane.record.type == "driving")
                        found = graph.find(road.id(), static_cast<int>(k), lane.record.id);
        }
        if (!found) continue;
        longest = &road;
        first = found;
    }
    if (!first) return std::nullopt;
    return graph.pose(*first, 0);
}

void LaneStart::onStart() {
    const OpenDriveMap* map = network ? network->openDrive() : nullptr;
    const auto start = map ? startOf(*map) : std::nullopt;
    if (!start) {
        engine().log().write("start: " + gameObject().path() + ": the network has no driving lane to start on");
        return;
    }
    // Rounding could push the value past 1, where asin gives NaN. Climbing is negative pitch: a
    // forward y of 0.5 gives -30 degrees.
    const float pitch = -std::asin(std::clamp(start->forward.y, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
    const Vec3 position = start->position + start->up * lift;
    // Roll stays 0 even on a banked deck, though the lift follows the deck's up.
    const Quat rotation = Quat::euler({pitch, start->yawDegrees, 0});
    if (auto* body = gameObject().getComponent<Rigidbody>()) {
        body->setPosition(position);
        body->setRotation(rotation);
        body->setVelocity({});
        body->setAngularVelocity({});
    } else {
        transform().setPosition(position);
        transform().setRotation(rotation);
    }
}

}  // namespace freerun
