/*
 * Puts the platform's component types, from bodies and colliders to sound, UI, roads and
 * navigation, into the registry the caller passes in. It is one function with a template call for
 * each type, and nothing is kept here between calls. The benchmark shows the order of use: it
 * fills a fresh registry with these types, then with the game's, builds the Engine with it, and
 * only then opens a scene.
 */
#include "platform/PlatformComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/cart/Cart.h"
#include "platform/cart/CartTrack.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/ChaseCamera.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/PictureCamera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/WheelModel.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/ui/Appear.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/traffic/TrafficFlow.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Image.h"
#include "platform/ui/MusicPlayer.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/world/City.h"
#include "platform/world/LaneStart.h"
#include "platform/world/LaneNetwork.h"
#include "platform/world/RoadNetwork.h"
#include "platform/world/RoadView.h"

namespace freerun {

// The registry belongs to the caller and is changed only through add. The benchmark's RunScene
// declares its registry before its engine, so the registry is destroyed after the engine that was
// built with it.
void registerPlatformComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<MeshCollider>();
    registry.add<CompoundBoxCollider>();
    registry.add<WheelCollider>();
    // Only the type is passed. AudioSource's name and editable fields stand in its own static
    // fields() table, so a field added there needs no change here.
    registry.add<AudioSource>();
    registry.add<Toggle>();
    registry.add<MusicPlayer>();
    registry.add<ScrollRect>();
    registry.add<RectMask>();
    registry.add<ToggleGroup>();
    registry.add<Text>();
    registry.add<Canvas>();
    registry.add<RectTransform>();
    registry.add<Image>();
    registry.add<Drawing>();
    registry.add<TrafficFlow>();
    registry.add<Button>();
    registry.add<Appear>();
    registry.add<Slider>();
    registry.add<Light>();
    registry.add<GraphicsQuality>();
    registry.add<Camera>();
    registry.add<PictureCamera>();
    registry.add<ChaseCamera>();
    registry.add<MeshRenderer>();
    registry.add<BoxMesh>();
    registry.add<ModelMesh>();
    registry.add<WheelModel>();
    registry.add<RoadNetwork>();
    registry.add<LaneNetwork>();
    registry.add<LaneStart>();
    registry.add<RoadView>();
    registry.add<City>();
    registry.add<CartTrack>();
    registry.add<Cart>();
    registry.add<NavMeshSurface>();
    // A further platform component needs its header included above as well as a line here, because
    // the forward declaration in PlatformComponents.h covers the registry alone.
    registry.add<NavMeshAgent>();
}

}  // namespace freerun
