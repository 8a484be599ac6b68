/*
 * Loads a whole file into memory, builds the road network from its text and then the lane graph
 * from that network, both reporting to one diagnostics object. Any refusal throws, so no
 * half-built map is returned.
 */
#include "platform/world/OpenDriveMap.h"

#include <fstream>
#include <sstream>

#include "platform/world/LaneGraphBuilder.h"
#include "platform/world/OpenDriveError.h"

namespace freerun {

OpenDriveMap OpenDriveMap::read(const std::string& path, ReadMode mode) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw OpenDriveError(path + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, mode);
}

OpenDriveMap OpenDriveMap::parse(std::string_view text, const std::string& file, ReadMode mode) {
    OpenDriveDiagnostics diagnostics(file, mode);
    OpenDriveMap map;
    map.network_ = std::make_shared<const OpenDriveNetwork>(OpenDriveNetwork::parse(text, diagnostics));
    map.lanes_ = LaneGraphBuilder::build(map.network_, diagnostics);
    // Copied last, so the warnings of both steps are in it.
    map.warnings_ = diagnostics.warnings();
    return map;
}

}  // namespace freerun
