#include "script/GameComponents.h"

#include "platform/scenes/ComponentRegistry.h"
#include "script/AI/AI_Engine.h"
#include "script/AI/AI_rotate.h"
#include "script/AI/Hit.h"
#include "script/AI/Path.h"
#include "script/AI/Patrol.h"
#include "script/AI/Waypoint_Pt.h"
#include "script/Culling/HandmadeCulling.h"
#include "script/Culling/cullTest.h"
#include "script/Scene Change/Initiallize.h"
#include "script/run/AutoStart.h"
#include "script/run/BlakeLamp.h"
#include "script/run/CarSelect.h"
#include "script/run/DRIVE2pc.h"
#include "script/run/EngineSound.h"
#include "script/run/OtherCar/OC_Off.h"
#include "script/run/OtherCar/OC_Spawn.h"
#include "script/run/OtherCar/OC_Spawn2.h"
#include "script/run/OtherCar/STS_Spawn.h"
#include "script/run/StartPosSelect.h"
#include "script/run/TimeReset.h"
#include "script/run/Trush/CarSpawn.h"
#include "script/run/Trush/DRIVE1.h"
#include "script/run/Trush/DRIVE3pc.h"
#include "script/run/Trush/DRIVE3touch.h"
#include "script/run/Trush/DRIVE4.h"
#include "script/run/Trush/DRIVE5touch.h"
#include "script/run/Trush/NA1spawn.h"
#include "script/run/fusha.h"
#include "script/run/touchDRIVE2.h"
#include "script/run/weatherchanger.h"

namespace freerun {

void registerGameComponents(ComponentRegistry& registry) {
    registry.add<Initiallize>();
    registry.add<TimeReset>();
    registry.add<touchDRIVE2>();
    registry.add<DRIVE2pc>();
    registry.add<EngineSound>();
    registry.add<BlakeLamp>();
    registry.add<CarSelect>();
    registry.add<AutoStart>();
    registry.add<DRIVE1>();
    registry.add<DRIVE3touch>();
    registry.add<DRIVE4>();
    registry.add<DRIVE5touch>();
    registry.add<DRIVE3pc>();
    registry.add<StartPosSelect>();
    registry.add<weatherchanger>();
    registry.add<fusha>();
    registry.add<NA1spawn>();
    registry.add<CarSpawn>();
    registry.add<cullTest>();
    registry.add<HandmadeCulling>();
    registry.add<AI_Engine>();
    registry.add<Path>();
    registry.add<OC_Spawn>();
    registry.add<OC_Spawn2>();
    registry.add<OC_Off>();
    registry.add<STS_Spawn>();
    registry.add<Patrol>();
    registry.add<Waypoint_Pt>();
    registry.add<AI_rotate>();
    registry.add<Hit>();
}

}  // namespace freerun
