#pragma once

#include <string>

#include "platform/core/Color.h"

namespace freerun {

/// A sky the renderer draws behind the world: a gradient from the zenith down to the horizon,
/// and the ground colour below it. Defined by name in content/skies.json.
struct SkyMaterial {
    std::string name;
    Color zenith{0.3f, 0.5f, 0.9f, 1};
    Color horizon{0.8f, 0.85f, 0.9f, 1};
    Color ground{0.25f, 0.25f, 0.25f, 1};
};

}  // namespace freerun
