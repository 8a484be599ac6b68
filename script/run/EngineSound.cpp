/*
 * Turns the body's speed into the audio player's pitch once a frame, through a formula in
 * CarPhysics. Both components are looked up at start and then used without a check, which relies
 * on the field table declaring them as needed.
 */
#include "script/run/EngineSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "script/run/CarPhysics.h"

namespace freerun {

const FieldTable& EngineSound::fields() {
    static const FieldTable table = FieldTable::of<EngineSound>("EngineSound", [](auto& t) {
        t.state("rb", &EngineSound::rb)
            .state("audioSource", &EngineSound::audioSource)
            .field("IdlePitch", &EngineSound::IdlePitch)
            .field("mmPitch", &EngineSound::mmPitch)
            .field("modifier", &EngineSound::modifier)
            .template needs<Rigidbody>()
            .template needs<AudioSource>();
    });
    return table;
}

void EngineSound::onStart() {
    rb = getComponent<Rigidbody>();
    audioSource = getComponent<AudioSource>();
}

void EngineSound::onFrame() {
    audioSource->pitch = CarPhysics::enginePitch(rb->velocity().magnitude(), 35, modifier, 0.6f);
}

}  // namespace freerun
