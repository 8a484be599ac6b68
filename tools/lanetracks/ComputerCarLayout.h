#pragma once

#include "platform/world/LaneGraph.h"
#include "tools/lanetracks/SceneTree.h"

namespace freerun::lanetracks {

/// The computer-driven cars of the AI run on the central circuit where the player starts: four
/// ahead of each circuit start in the lanes beside the player's, each lapping its lane by a loop
/// of nodes of its own that begins just ahead of it.
class ComputerCarLayout {
public:
    /// Renames, places and points every car with a waypoint driver in `scene`, and rewrites the
    /// nodes of its path.
    static void lay(const LaneGraph& graph, Json& scene);
};

}  // namespace freerun::lanetracks
