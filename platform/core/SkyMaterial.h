#pragma once

#include <optional>
#include <string>

#include "platform/core/Color.h"

namespace freerun {

/// A sky the renderer draws behind the world: a gradient from the zenith down to the horizon,
/// and the ground colour below it; and the light it gives: the ambient light on everything, and
/// the haze the far world fades into. Defined by name in content/skies.json.
struct SkyMaterial {
    std::string name;
    Color zenith{0.3f, 0.5f, 0.9f, 1};
    Color horizon{0.8f, 0.85f, 0.9f, 1};
    Color ground{0.25f, 0.25f, 0.25f, 1};
    /// The light from the whole sky; without it the sun's light object gives the ambient.
    std::optional<Color> ambient{};
    /// The haze; without it the horizon colour, which it should match so the far world fades
    /// into the sky.
    std::optional<Color> fog{};

    Color hazeColor() const { return fog.value_or(horizon); }
};

}  // namespace freerun
