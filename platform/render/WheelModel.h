#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vec3.h"

namespace freerun {

class WheelCollider;

/// The visible wheel of a WheelCollider, on a child of the collider's object: each frame, after
/// the physics, it hangs down the spring as far as the spring is extended, faces the steering and
/// rolls by the distance the car covered along its heading. Its MeshRenderer gets a tyre of the
/// collider's radius with a lighter hub on both faces.
class WheelModel final : public Behaviour<WheelModel> {
public:
    static const FieldTable& fields();

    /// Tyre width along the axle, metres.
    float width = 0.22f;
    Color tyreColor{0.15f, 0.15f, 0.16f, 1};
    Color hubColor{0.72f, 0.73f, 0.76f, 1};

    /// Degrees turned about the axle so far, in 0..360; growing as the car rolls forward.
    float rollAngle() const { return roll_; }

protected:
    void onCreated() override;
    void onEnabled() override;
    void onFrame() override;
    void onFieldChanged(const std::string& field) override;

private:
    /// The collider on the parent object, or null.
    WheelCollider* collider() const;
    void build(float radius);

    float roll_ = 0;
    float builtRadius_ = -1;
    /// Where the spring was drawn last frame; rolling starts counting from the first frame after
    /// enabling.
    Vec3 lastMount_{};
    bool hasLastMount_ = false;
};

}  // namespace freerun
