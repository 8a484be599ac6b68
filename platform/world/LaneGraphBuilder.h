#pragma once

#include <memory>

#include "platform/world/LaneGraph.h"

namespace freerun {

class OpenDriveDiagnostics;
class OpenDriveNetwork;

/// Makes the lane graph of a network: one lane for each lane section's lane that cars drive,
/// sampled at the section's stations, linked through lane links, road links and junctions, with
/// its neighbours and the marks between them. Pure work on its inputs, so any thread may run it.
class LaneGraphBuilder {
public:
    /// The graph of `network`, which it keeps for exact poses. A link to a lane that does not
    /// exist, one that leads against the linked lane's direction and one whose lanes do not meet
    /// (more than 1 mm apart) are problems reported to `diagnostics`; a tolerant read goes on
    /// without the first two and keeps the third.
    static LaneGraph build(std::shared_ptr<const OpenDriveNetwork> network, OpenDriveDiagnostics& diagnostics);

private:
    class Builder;
};

}  // namespace freerun
