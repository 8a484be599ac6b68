#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class MeshRenderer;

/// Moves its object, which carries a trigger volume, to the layer "NoRender" once the player's
/// car has been inside the volume; nothing moves it back.
class cullTest final : public Behaviour<cullTest> {
public:
    static const FieldTable& fields();

protected:
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    /// Moves this object to "NoRender" if `other` belongs to the player's car.
    void hideFrom(const Collider& other);

    // The renderer this volume was once meant to hide; nothing reads or sets it.
    Ref<MeshRenderer> render;
};

}  // namespace freerun
