#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world/LaneGraph.h"
#include "platform/world/OpenDriveDiagnostics.h"
#include "platform/world/OpenDriveNetwork.h"

namespace freerun {

/// A road network read from one OpenDRIVE file: its roads for whoever builds decks and barriers
/// from them, its lane graph for everyone else, and what a tolerant read warned about. Reading
/// keeps no state outside the result, so a scene loader's worker may do it.
class OpenDriveMap {
public:
    /// Reads the file at `path`. An unreadable file throws OpenDriveError; so does whatever
    /// OpenDriveNetwork and LaneGraphBuilder refuse in `mode`.
    static OpenDriveMap read(const std::string& path, ReadMode mode);
    /// Reads the text of a file that `file` names in messages.
    static OpenDriveMap parse(std::string_view text, const std::string& file, ReadMode mode);

    const OpenDriveNetwork& network() const { return *network_; }
    const LaneGraph& lanes() const { return lanes_; }
    /// Each names the file, the road or junction, the element and the problem; empty after a
    /// strict read.
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    std::shared_ptr<const OpenDriveNetwork> network_;
    LaneGraph lanes_;
    std::vector<std::string> warnings_;
};

}  // namespace freerun
