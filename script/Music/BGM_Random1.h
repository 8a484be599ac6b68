#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace freerun {

class AudioSource;

/// Keeps the music going: on every frame its audio player is silent, it starts another clip
/// picked at random from its list.
class BGM_Random1 final : public Behaviour<BGM_Random1> {
public:
    static const FieldTable& fields();

    std::vector<AudioClipRef> sounds;
    /// The audio player on this object, taken before the first frame.
    Ref<AudioSource> myAudioSource;
    /// Set each time a clip is started; nothing reads it.
    bool isAudioEnd = false;

protected:
    void onStart() override;
    void onFrame() override;
};

}  // namespace freerun
