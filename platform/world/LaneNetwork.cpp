/*
 * Registers the required road file field once, and hands out the lane graph of its map, or null
 * without one.
 */
#include "platform/world/LaneNetwork.h"

#include "platform/world/OpenDriveMap.h"

namespace freerun {

const FieldTable& LaneNetwork::fields() {
    static const FieldTable table = FieldTable::of<LaneNetwork>("LaneNetwork", [](auto& t) {
        t.field("roads", &LaneNetwork::roads).required();
    });
    return table;
}

const LaneGraph* LaneNetwork::laneGraph() const { return roads.map ? &roads.map->lanes() : nullptr; }

}  // namespace freerun
