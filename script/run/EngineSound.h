#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class AudioSource;
class Rigidbody;

/// Sets the pitch of the car's engine player from its speed every frame, apart from any
/// controller.
class EngineSound final : public Behaviour<EngineSound> {
public:
    static const FieldTable& fields();

    /// The car's body and the first audio player on this object, found before the first frame.
    Ref<Rigidbody> rb;
    Ref<AudioSource> audioSource;
    /// Unused tuning kept for the authored scenes.
    float IdlePitch = 0;
    float mmPitch = 1;
    /// Scale of the pitch.
    float modifier = 0;

protected:
    void onStart() override;
    void onFrame() override;
};

}  // namespace freerun
