#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/DescriptionObject.h"

namespace freerun {

/// A car's engine at idle as a seamless loop: harmonics of the firing frequency, a little
/// breath of noise on each firing and some unevenness from one firing to the next. The clip
/// holds a whole number of cycles of every part of it, so playing it looped (and sped up with
/// the revs) never clicks at the seam.
class EngineTone {
public:
    /// The loop `description` gives; throws ClipError naming the key at fault.
    static AudioClip generate(const DescriptionObject& description);
};

}  // namespace freerun
