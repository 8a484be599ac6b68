#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class AudioMixer;

/// The earlier music level loader: puts the saved music level on the mixer as soon as it is
/// created, without any slider.
class AudioVolume_Load final : public Behaviour<AudioVolume_Load> {
public:
    static const FieldTable& fields();

    AudioMixer* audioMixer = nullptr;
    /// Left from an earlier design: nothing reads or writes it.
    float BGM_Volume = 0;

protected:
    void onCreated() override;
};

}  // namespace freerun
