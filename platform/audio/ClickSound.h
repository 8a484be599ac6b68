#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/DescriptionObject.h"

namespace freerun {

/// A menu's click or blip: a short tone gliding from one pitch to another, with a tick of noise
/// at its start, dying away by its end.
class ClickSound {
public:
    /// The click `description` gives; throws ClipError naming the key at fault.
    static AudioClip generate(const DescriptionObject& description);
};

}  // namespace freerun
