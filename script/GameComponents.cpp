#include "script/GameComponents.h"

#include "platform/scenes/ComponentRegistry.h"
#include "script/Scene Change/Initiallize.h"
#include "script/run/TimeReset.h"

namespace freerun {

void registerGameComponents(ComponentRegistry& registry) {
    registry.add<Initiallize>();
    registry.add<TimeReset>();
}

}  // namespace freerun
