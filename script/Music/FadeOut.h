#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class AudioSource;

/// Lowers an audio player's volume to silence in equal steps when asked. The player is neither
/// stopped nor set back afterwards.
class FadeOut final : public Behaviour<FadeOut> {
public:
    static const FieldTable& fields();

    /// Replaced before the first frame by the audio player on this object.
    Ref<AudioSource> audioSource;
    /// Both the volume taken off per step and the seconds of scaled time between steps, so a fade
    /// from volume v lasts about v seconds whatever the step.
    float fadeSpeed = 0;

    /// Starts one more fade; fades started side by side step together and so fall faster.
    void VolumeChange();

protected:
    void onStart() override;

private:
    /// The fade: a step at once, then one every fadeSpeed seconds until the volume is 0.
    Routine VolumeDown();
};

}  // namespace freerun
