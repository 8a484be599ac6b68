#include "script/Music/MixerLevel.h"

#include <algorithm>
#include <cmath>

namespace freerun {

float MixerLevel::fromSlider(float position) { return std::clamp(20 * std::log10(position), -80.0f, 0.0f); }

}  // namespace freerun
