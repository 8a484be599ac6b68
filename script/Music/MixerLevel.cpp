/*
 * Converts slider positions to decibels, and sets the mixer before saving.
 */
#include "script/Music/MixerLevel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Slider.h"

namespace freerun {

// Position 0.5 gives about −6 dB and 0.1 gives −20; log10(0) is minus infinity, which the clamp
// raises to −80.
float MixerLevel::fromSlider(float position) { return std::clamp(20 * std::log10(position), -80.0f, 0.0f); }

void MixerLevel::apply(const Bus& bus, float value, const Slider& slider, AudioMixer& mixer, SaveStore& store) {
    float level = fromSlider(value);
    mixer.SetFloat(bus.parameter, level);
    store.saveFloats({{bus.levelKey, level}, {bus.positionKey, slider.value}});
}

}  // namespace freerun
