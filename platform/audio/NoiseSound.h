#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/DescriptionObject.h"

namespace freerun {

/// The sounds of the road made of noise: filtered noise with, if asked, a wavering tone in it —
/// wind, a tyre's squeal, the roar of a passing car as a seamless loop, or a knock dying away.
class NoiseSound {
public:
    /// The sound `description` gives; throws ClipError naming the key at fault.
    static AudioClip generate(const DescriptionObject& description);
};

}  // namespace freerun
