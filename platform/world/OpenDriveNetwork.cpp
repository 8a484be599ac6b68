/*
 * Turns a parsed document into a network that can be queried by id. build() works in a fixed
 * order: it checks and repairs the document, picks a local origin, moves each road out of the
 * document into an OpenDriveRoad, then tests size, point count, shape and links. Lookups go
 * through two maps from id to index, filled once here. A refusal at any step throws and leaves no
 * network behind.
 */
#include "platform/world/OpenDriveNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/world/OpenDriveChecks.h"
#include "platform/world/OpenDriveReader.h"
#include "platform/world/WorldLimits.h"

namespace freerun {

namespace {

// Starts inside out (min +∞, max -∞), so the first point sets all four sides and an untouched box
// counts as empty. minX must stay the first member, since the other defaults derive from it.
struct Extent {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    void add(double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    bool empty() const { return minX > maxX; }
};

/// Zero while the starts of all geometries fit the world around it, else their middle.
Vec3d localOrigin(const OpenDriveDocument& document) {
    Extent starts;
    for (const auto& road : document.roads)
        for (const auto& g : road.planView) starts.add(g.x, g.y);
    if (starts.empty()) return {};
    const double half = WorldLimits::maxExtent / 2;
    if (starts.minX >= -half && starts.maxX <= half && starts.minY >= -half && starts.maxY <= half) return {};
    // Starts with x from 500000 to 500400 would give 500200. z stays 0, so heights are not
    // shifted.
    return {0.5 * (starts.minX + starts.maxX), 0.5 * (starts.minY + starts.maxY), 0};
}

}  // namespace

OpenDriveNetwork OpenDriveNetwork::parse(std::string_view text, OpenDriveDiagnostics& diagnostics) {
    return build(OpenDriveReader::parse(text, diagnostics), diagnostics);
}

OpenDriveNetwork OpenDriveNetwork::build(OpenDriveDocument document, OpenDriveDiagnostics& diagnostics) {
    // Must come first: it may repair the document in place, and the roads are moved out of it
    // below.
    OpenDriveChecks::document(document, diagnostics);
    OpenDriveNetwork network;
    network.file_ = document.file;
    network.header_ = document.header;
    network.origin_ = localOrigin(document);
    network.roads_.reserve(document.roads.size());
    for (auto& road : document.roads) network.roads_.emplace_back(std::move(road), network.origin_);

    // Takes both ends of each piece, because the starts used for the origin leave out where a
    // road's last piece ends.
    Extent extent;
    for (const auto& road : network.roads_)
        for (const auto& piece : road.referenceLine().pieces()) {
            const PlanPose a = piece->poseAt(0), b = piece->poseAt(piece->length());
            extent.add(a.x, a.y);
            extent.add(b.x, b.y);
        }
    if (!extent.empty() && std::max(extent.maxX - extent.minX, extent.maxY - extent.minY) > WorldLimits::maxExtent)
        diagnostics.error("", "the network is " + OpenDriveChecks::metres(std::max(extent.maxX - extent.minX, extent.maxY - extent.minY)) +
                                  " across, more than the world's " + OpenDriveChecks::metres(WorldLimits::maxExtent));

    std::size_t points = 0;
    for (auto& road : network.roads_) {
        // Each road is handed what the earlier roads left of the point budget; the min keeps the
        // unsigned subtraction from wrapping.
        points += road.sampleStations(WorldLimits::maxPoints - std::min(points, WorldLimits::maxPoints));
        if (points > WorldLimits::maxPoints)
            diagnostics.error("road \"" + road.id() + "\"", "sampling the network would make more than " +
                                                               std::to_string(WorldLimits::maxPoints) + " points");
    }
    for (std::size_t i = 0; i < network.roads_.size(); ++i) {
        // emplace keeps the first index if an id comes twice.
        network.roadById_.emplace(network.roads_[i].id(), i);
        OpenDriveChecks::shape(network.roads_[i], diagnostics);
    }
    network.junctions_ = std::move(document.junctions);
    for (std::size_t i = 0; i < network.junctions_.size(); ++i) network.junctionById_.emplace(network.junctions_[i].id, i);
    // Runs last, once roads, junctions and both id maps are in place.
    OpenDriveChecks::links(network, diagnostics);
    return network;
}

std::size_t OpenDriveNetwork::roadIndex(const std::string& id) const {
    auto it = roadById_.find(id);
    return it == roadById_.end() ? none : it->second;
}

// Null for an unknown id; otherwise the pointer refers into roads_ and lives no longer than the
// network's roads.
const OpenDriveRoad* OpenDriveNetwork::road(const std::string& id) const {
    const std::size_t i = roadIndex(id);
    return i == none ? nullptr : &roads_[i];
}

const OpenDriveDocument::Junction* OpenDriveNetwork::junction(const std::string& id) const {
    auto it = junctionById_.find(id);
    return it == junctionById_.end() ? nullptr : &junctions_[it->second];
}

}  // namespace freerun
