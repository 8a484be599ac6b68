#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/world/OpenDriveDiagnostics.h"
#include "platform/world/OpenDriveDocument.h"
#include "platform/world/OpenDriveRoad.h"
#include "platform/world/Vec3d.h"

namespace freerun {

/// The roads and junctions of one OpenDRIVE file, checked and ready to evaluate, moved to a local
/// origin. Built once, then only read, so threads may share it.
class OpenDriveNetwork {
public:
    /// Checks `document` and derives its roads, reporting to `diagnostics` (see OpenDriveChecks
    /// for what is refused and what only warned about). A network wider than the world, or one
    /// whose sampling would make more points than it takes (WorldLimits), is refused.
    static OpenDriveNetwork build(OpenDriveDocument document, OpenDriveDiagnostics& diagnostics);
    /// Reads and builds the text of a file; `diagnostics` names it.
    static OpenDriveNetwork parse(std::string_view text, OpenDriveDiagnostics& diagnostics);

    OpenDriveNetwork(OpenDriveNetwork&&) = default;
    OpenDriveNetwork& operator=(OpenDriveNetwork&&) = default;

    const std::string& file() const { return file_; }
    const OpenDriveDocument::Header& header() const { return header_; }
    /// The point of the file's frame that lies at the world's origin. A network that fits in
    /// the world's limits around the file's own origin keeps it (zero); one far from it, as
    /// files in map projections are, is moved so the middle of its extent lies there.
    Vec3d origin() const { return origin_; }

    /// In file order.
    const std::vector<OpenDriveRoad>& roads() const { return roads_; }
    const OpenDriveRoad* road(const std::string& id) const;
    std::size_t roadIndex(const std::string& id) const;
    const std::vector<OpenDriveDocument::Junction>& junctions() const { return junctions_; }
    const OpenDriveDocument::Junction* junction(const std::string& id) const;

    static constexpr std::size_t none = static_cast<std::size_t>(-1);

private:
    OpenDriveNetwork() = default;

    std::string file_;
    OpenDriveDocument::Header header_;
    Vec3d origin_;
    std::vector<OpenDriveRoad> roads_;
    std::vector<OpenDriveDocument::Junction> junctions_;
    std::unordered_map<std::string, std::size_t> roadById_, junctionById_;
};

}  // namespace freerun
