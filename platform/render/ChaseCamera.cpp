/*
 * Places the view each frame behind, or on the bonnet of, the active object tagged "Player".
 * onFrame finds that target, takes its drawn pose, flattens its heading to a yaw and has
 * followedYaw smooth it. The bonnet view then rides on the car's pose, while the chase views step
 * back and clearOfGeometry pulls them in. The smoothed yaw and last car position carry over
 * between frames; a new target search clears following_, so the next yaw is taken whole.
 */
#include "platform/render/ChaseCamera.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Interpolation.h"

namespace freerun {

namespace {

// The codec converts between an index here and a View, so the order must follow the enum's values;
// nextView wraps at this array's size.
constexpr std::array<std::string_view, 3> viewNames = {"Chase", "FarChase", "Bonnet"};
constexpr float degrees = 180 / std::numbers::pi_v<float>;
// The view swings round at once after a jump this far (a start key, a reset) or this sharp.
constexpr float jumpMetres = 30;
constexpr float snapDegrees = 120;
// How near the view keeps to what it pulled in from, and how near the car it may come.
constexpr float clearance = 0.3f;
constexpr float nearest = 1.5f;
// The point the chase view looks from the car's side: a little above its origin, inside its body.
constexpr float pivotHeight = 1.0f;

/// `angle` brought into −180..180.
float wrapped(float angle) { return std::remainder(angle, 360.0f); }

}  // namespace

const FieldTable& ChaseCamera::fields() {
    static const FieldTable table = FieldTable::of<ChaseCamera>("ChaseCamera", [](auto& t) {
        t.field("view", &ChaseCamera::view)
            .field("lookBack", &ChaseCamera::lookBack)
            .field("distance", &ChaseCamera::distance)
            .field("height", &ChaseCamera::height)
            .field("farScale", &ChaseCamera::farScale)
            .field("pitch", &ChaseCamera::pitch)
            .field("bonnetHeight", &ChaseCamera::bonnetHeight)
            .field("bonnetAhead", &ChaseCamera::bonnetAhead)
            .field("followLag", &ChaseCamera::followLag)
            .op("NextView", &ChaseCamera::nextView);
    });
    return table;
}

void ChaseCamera::nextView() { view = static_cast<View>((static_cast<int>(view) + 1) % viewNames.size()); }

void ChaseCamera::onFrame() {
    findTarget();
    if (!target_) return;
    // Behind the car as it is drawn, or the camera would judder against it between steps.
    const BodyPose car = Interpolation::poseOf(target_->transform(), engine().time().stepShare());
    Vec3 ahead = car.rotation * Vec3{0, 0, 1};
    ahead.y = 0;
    ahead = ahead.normalized();
    // A car pointing straight up or down has no heading once y is dropped, so the view stays where
    // it was for this frame.
    if (ahead.magnitude() == 0) return;
    const float yaw = followedYaw(std::atan2(ahead.x, ahead.z) * degrees, car.position);
    const float lookYaw = lookBack ? yaw + 180 : yaw;

    if (view == View::Bonnet) {
        // The offset turns with the car's whole rotation, but the view itself stays level and
        // takes only the smoothed yaw.
        transform().setPosition(car.position + car.rotation * Vec3{0, bonnetHeight, bonnetAhead});
        transform().setEulerAngles({0, lookYaw, 0});
        return;
    }
    const float scale = view == View::FarChase ? farScale : 1.0f;
    const float along = lookYaw / degrees;
    // This points the way the view looks, so subtracting it sets the camera behind: at lookYaw 0
    // it is (0, 0, 1) and the camera moves toward -z.
    const Vec3 back{std::sin(along), 0, std::cos(along)};
    const Vec3 wanted = car.position - back * (distance * scale) + Vec3{0, height * scale, 0};
    transform().setPosition(clearOfGeometry(car.position + Vec3{0, pivotHeight, 0}, wanted));
    transform().setEulerAngles({pitch, lookYaw, 0});
}

void ChaseCamera::findTarget() {
    if (target_ && target_->activeInHierarchy()) return;
    target_ = engine().findActiveTagged("Player");
    following_ = false;
}

float ChaseCamera::followedYaw(float carYaw, Vec3 carPosition) {
    // Wrapping picks the short way round: a car at 170 and a view at -170 differ by 340, which
    // becomes -20.
    const float behind = wrapped(carYaw - yaw_);
    // Measured before lastCarPosition_ is overwritten, or no jump would ever show.
    const bool jumped = (carPosition - lastCarPosition_).magnitude() > jumpMetres;
    lastCarPosition_ = carPosition;
    if (!following_ || jumped || std::abs(behind) > snapDegrees || followLag <= 0) {
        following_ = true;
        yaw_ = carYaw;
        return yaw_;
    }
    const float dt = engine().time().deltaTime();
    // The exponential closes the same share of the gap over a given time at any frame rate; when
    // dt equals followLag, that is about 63%.
    yaw_ = wrapped(yaw_ + behind * (1 - std::exp(-dt / followLag)));
    return yaw_;
}

Vec3 ChaseCamera::clearOfGeometry(Vec3 pivot, Vec3 wanted) {
    const Vec3 line = wanted - pivot;
    const float length = line.magnitude();
    // Returning here also keeps a zero length out of the division below.
    if (length <= nearest) return wanted;
    // The ray runs past the wanted place by the clearance, so a wall just behind it pulls the view
    // in too.
    const auto hit = PhysicsWorld::of(engine()).raycast(pivot, line, length + clearance,
                                                        PhysicsWorld::Triggers::PassThrough);
    if (!hit) return wanted;
    // For a length of 6, a hit at 4 keeps 3.7 and a hit at 6.2 keeps 5.9.
    const float kept = std::max(nearest, std::min(length, hit->distance - clearance));
    return pivot + line * (kept / length);
}

void FieldCodec<ChaseCamera::View>::decode(const Value& v, ChaseCamera::View& out, const FieldContext&) {
    // Only an exact, case-sensitive name writes `out`; anything else throws and leaves it as it
    // was.
    for (std::size_t i = 0; i < viewNames.size(); ++i)
        if (v.isString() && v.asString() == viewNames[i]) {
            out = static_cast<ChaseCamera::View>(i);
            return;
        }
    throw FieldError("expected \"Chase\", \"FarChase\" or \"Bonnet\", got " + v.describe());
}

Value FieldCodec<ChaseCamera::View>::encode(ChaseCamera::View view) {
    return std::string(viewNames[static_cast<std::size_t>(view)]);
}

}  // namespace freerun
