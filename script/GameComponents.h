#pragma once

namespace freerun {

class ComponentRegistry;

/// Adds every game component type to `registry`, so that scene files can name them.
void registerGameComponents(ComponentRegistry& registry);

}  // namespace freerun
