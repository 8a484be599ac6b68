#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"

namespace freerun {

/// Keeps its camera on the player's car (the active object tagged "Player"): behind and above it
/// looking along its heading, further back, or on its bonnet, and looking back on request. It
/// follows after the frame's physics, so it sees where the car is this frame; it swings round
/// after the car's heading with a little lag, and pulls in along its line to the car rather than
/// stand behind a wall, a traffic car or the deck above.
class ChaseCamera final : public Behaviour<ChaseCamera> {
public:
    static const FieldTable& fields();

    enum class View { Chase, FarChase, Bonnet };
    View view = View::Chase;
    /// Looks back over the car instead of ahead.
    bool lookBack = false;

    /// Metres behind the car, and above its origin, in the chase view; the far chase view
    /// stands `farScale` times as far and as high.
    float distance = 8;
    float height = 3;
    float farScale = 1.8f;
    /// Degrees the view looks down.
    float pitch = 10;
    /// Where the bonnet view sits: metres above the car's origin and ahead of it.
    float bonnetHeight = 1.1f;
    float bonnetAhead = 0.8f;
    /// Seconds the view takes to swing most of the way (63%) round after the car's heading.
    float followLag = 0.12f;

    /// The next view: chase, far chase, bonnet, chase again.
    void nextView();

protected:
    void onFrame() override;

private:
    void findTarget();
    /// The heading the view follows this frame, lagging behind the car's by `followLag`.
    float followedYaw(float carYaw, Vec3 carPosition);
    /// `wanted`, or nearer to `pivot` where something solid stands between them.
    Vec3 clearOfGeometry(Vec3 pivot, Vec3 wanted);

    /// The car followed, found again when it is switched off or gone.
    Ref<GameObject> target_;
    float yaw_ = 0;
    Vec3 lastCarPosition_{};
    bool following_ = false;
};

template <>
struct FieldCodec<ChaseCamera::View> {
    static void decode(const Value& v, ChaseCamera::View& out, const FieldContext& ctx);
    static Value encode(ChaseCamera::View view);
};

}  // namespace freerun
