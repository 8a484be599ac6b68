#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace freerun {

class AudioSource;

/// Plays one clip picked at random from its list, once, as its object first runs; the music ends
/// with that clip.
class BGM_Random final : public Behaviour<BGM_Random> {
public:
    static const FieldTable& fields();

    std::vector<AudioClipRef> sounds;
    /// The audio player on this object, taken before the first frame.
    Ref<AudioSource> myAudioSource;
    /// Set once a clip has been started; nothing clears it.
    bool isAudioEnd = false;

protected:
    void onStart() override;

private:
    /// Plays one clip of `sounds`, each equally likely, once on top of whatever plays.
    void Play();
};

}  // namespace freerun
