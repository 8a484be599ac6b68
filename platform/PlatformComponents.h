#pragma once

namespace freerun {

class ComponentRegistry;

/// Adds the platform's own component types (bodies, colliders, wheels, players, toggles) that
/// scene files place beside the game's.
void registerPlatformComponents(ComponentRegistry& registry);

}  // namespace freerun
