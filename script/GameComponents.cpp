/*
 * Tells a registry about the game's component classes, one add call for each class, so that scenes
 * can be built from them. The function keeps no state and is handed no component objects: it
 * passes types as template arguments to the registry the caller gives it. It has to run before a
 * scene that names one of these types is loaded. Adding a component takes two edits here, its
 * header in the include list and a line in the function.
 */
#include "script/GameComponents.h"

#include "platform/scenes/ComponentRegistry.h"
#include "script/AI/AI_Engine.h"
#include "script/AI/AI_rotate.h"
#include "script/AI/Hit.h"
#include "script/AI/Path.h"
#include "script/AI/Patrol.h"
#include "script/AI/Waypoint_Pt.h"
#include "script/CameraRotate/CameraChange.h"
#include "script/Culling/HandmadeCulling.h"
#include "script/Culling/cullTest.h"
#include "script/Menu/Blink.h"
#include "script/Menu/EscapeKey.h"
#include "script/Menu/GetX.h"
#include "script/Menu/HelpOverlay.h"
#include "script/Menu/MusicStart.h"
#include "script/Menu/Text_scroll.h"
#include "script/Menu/SceneryLoad.h"
#include "script/Music/AudioVolume.h"
#include "script/Music/BGM_Random.h"
#include "script/Music/BGM_Random1.h"
#include "script/Music/BGMsPOS.h"
#include "script/Music/FadeOut.h"
#include "script/Music/SEVolume.h"
#include "script/Music/SEsPOS.h"
#include "script/Music/trush/AudioVolume_Load.h"
#include "script/Pose/MusicPlayerONOFF.h"
#include "script/Pose/ON_OFF_control.h"
#include "script/Pose/Pause.h"
#include "script/Pose/Setting.h"
#include "script/Pose/TabMenu.h"
#include "script/Scene Change/Initiallize.h"
#include "script/Scene Change/JumpScene.h"
#include "script/Scene Change/LoadRun.h"
#include "script/Scene Change/LoadSelect.h"
#include "script/Scene Change/LoadSelect2.h"
#include "script/Scene Change/LoadTitle.h"
#include "script/Scene Change/SelectSceneChange.h"
#include "script/Select/CarPosition.h"
#include "script/Select/CourseMap.h"
#include "script/Select/CoursePosition.h"
#include "script/Select/Selecter.h"
#include "script/Select/StartPosSave.h"
#include "script/Select/WeatherPosition.h"
#include "script/Title/PrivacyPoricy.h"
#include "script/Title/QuitGame.h"
#include "script/Title/RoadGlide.h"
#include "script/Title/TateKotei.h"
#include "script/Title/YokoKotei.h"
#include "script/run/AutoStart.h"
#include "script/run/BlakeLamp.h"
#include "script/run/CameraViews.h"
#include "script/run/CarReset.h"
#include "script/run/CarSelect.h"
#include "script/run/DRIVE2pc.h"
#include "script/run/EngineSound.h"
#include "script/run/FadeInImage.h"
#include "script/run/MiniMap.h"
#include "script/run/RoadSounds.h"
#include "script/run/NoCarNotice.h"
#include "script/run/OtherCar/OC_Off.h"
#include "script/run/OtherCar/OC_Spawn.h"
#include "script/run/OtherCar/OC_Spawn2.h"
#include "script/run/OtherCar/STS_Spawn.h"
#include "script/run/Speedometer.h"
#include "script/run/StartPosSelect.h"
#include "script/run/TimeReset.h"
#include "script/run/TouchButtonFade.h"
#include "script/run/Trush/CarSpawn.h"
#include "script/run/Trush/DRIVE1.h"
#include "script/run/Trush/DRIVE3pc.h"
#include "script/run/Trush/DRIVE3touch.h"
#include "script/run/Trush/DRIVE4.h"
#include "script/run/Trush/DRIVE5touch.h"
#include "script/run/Trush/NA1spawn.h"
#include "script/run/BrakeLampGlow.h"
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
    registry.add<CameraViews>();
    registry.add<CarReset>();
    registry.add<Speedometer>();
    registry.add<TouchButtonFade>();
    registry.add<AutoStart>();
    registry.add<DRIVE1>();
    registry.add<DRIVE3touch>();
    registry.add<DRIVE4>();
    registry.add<DRIVE5touch>();
    registry.add<DRIVE3pc>();
    registry.add<StartPosSelect>();
    registry.add<weatherchanger>();
    registry.add<fusha>();
    registry.add<BrakeLampGlow>();
    registry.add<NA1spawn>();
    registry.add<CarSpawn>();
    // cullTest changes only the layer, so its object stays active; HandmadeCulling switches the
    // whole object on and off.
    registry.add<cullTest>();
    registry.add<HandmadeCulling>();
    registry.add<AI_Engine>();
    // Path keeps nodes for the authoring view and moves nothing; Patrol and Waypoint_Pt below
    // steer agents from point lists of their own.
    registry.add<Path>();
    registry.add<OC_Spawn>();
    registry.add<OC_Spawn2>();
    registry.add<OC_Off>();
    registry.add<STS_Spawn>();
    // Patrol and Waypoint_Pt both send a NavMeshAgent round a loop. Patrol tests in onStep, skips
    // a path still pending and uses a fixed half metre; Waypoint_Pt tests in onFrame against the
    // agent's own stopping distance.
    registry.add<Patrol>();
    registry.add<Waypoint_Pt>();
    registry.add<AI_rotate>();
    // Has an empty field table and no handlers, yet has to stay in the list because authored
    // scenes still carry it.
    registry.add<Hit>();
    registry.add<CarPosition>();
    registry.add<CoursePosition>();
    registry.add<WeatherPosition>();
    registry.add<Selecter>();
    registry.add<StartPosSave>();
    registry.add<GetX>();
    registry.add<LoadRun>();
    registry.add<LoadSelect>();
    registry.add<LoadSelect2>();
    registry.add<LoadTitle>();
    registry.add<JumpScene>();
    registry.add<SelectSceneChange>();
    registry.add<Pause>();
    registry.add<TabMenu>();
    registry.add<MusicPlayerONOFF>();
    registry.add<ON_OFF_control>();
    registry.add<Setting>();
    registry.add<PrivacyPoricy>();
    registry.add<QuitGame>();
    registry.add<TateKotei>();
    registry.add<YokoKotei>();
    registry.add<SceneryLoad>();
    registry.add<CourseMap>();
    registry.add<RoadGlide>();
    // Its onStart invokes the two hooks by name, so the op names in its field table and the
    // strings given to invoke must agree.
    registry.add<CameraChange>();
    registry.add<FadeInImage>();
    registry.add<NoCarNotice>();
    registry.add<MiniMap>();
    registry.add<RoadSounds>();
    registry.add<AudioVolume>();
    registry.add<SEVolume>();
    registry.add<BGMsPOS>();
    registry.add<SEsPOS>();
    registry.add<AudioVolume_Load>();
    registry.add<BGM_Random>();
    registry.add<BGM_Random1>();
    registry.add<FadeOut>();
    // Fires a button's click as it starts, so what follows depends on the listeners wired to that
    // button.
    registry.add<MusicStart>();
    // Text_scroll and Blink can both write to a label: the first sets its text and alignment, the
    // second only its colour.
    registry.add<Text_scroll>();
    registry.add<Blink>();
    // HelpOverlay and EscapeKey each remember their key from the frame before, so a held key
    // counts as one press in both.
    registry.add<HelpOverlay>();
    registry.add<EscapeKey>();
}

}  // namespace freerun
