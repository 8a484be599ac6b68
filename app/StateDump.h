#pragma once

#include <nlohmann/json.hpp>

namespace freerun {

class Engine;

/// The scene state as one JSON object: scene, frame, time, time scale, sky, mixer, and every
/// object of the open scenes in hierarchy order with its pose and its components' fields.
nlohmann::json dumpState(Engine& engine);

}  // namespace freerun
