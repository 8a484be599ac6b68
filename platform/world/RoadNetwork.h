#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"
#include "platform/world/RoadBuilder.h"

namespace freerun {

class LaneGraph;

/// A road file under content/roads/, by name, and everything built from it.
struct RoadFile {
    std::string name;
    /// Shared by every copy of the field value; never changed once built.
    std::shared_ptr<const RoadBuilder::Result> built;
};

/// Written as the road file's name. Reading it reads, checks and builds the whole file, on the
/// thread that decodes the field (the scene loader's worker for a background load).
template <>
struct FieldCodec<RoadFile> {
    static void decode(const Value& v, RoadFile& out, const FieldContext& ctx);
    static Value encode(const RoadFile& file);
};

/// The expressway roads of one road file. When its object is first active it makes one child per
/// road and below it one per piece ("CC_East/0", "CC_East/1", ...), each with a fixed mesh
/// collider and a mesh renderer; the geometry is in this object's space.
class RoadNetwork final : public Behaviour<RoadNetwork> {
public:
    static const FieldTable& fields();

    RoadFile roads;

    /// Every built road in file order, in this object's space; empty until `roads` is set.
    const std::vector<RoadBuilder::Road>& builtRoads() const;
    /// The network's lanes in world space, for an OpenDRIVE network; null for the older road files.
    const LaneGraph* laneGraph() const;
    /// The built road `name`, in this object's space, or null.
    const RoadBuilder::Road* road(const std::string& name) const;
    /// The deck of road `name` at arc length `distance`, in world space: its centre (whose y is
    /// the deck's height there), heading and axes. None if there is no such road.
    std::optional<RoadBuilder::Frame> deckAt(const std::string& name, float distance) const;

protected:
    void onCreated() override;
    /// A new road file replaces the pieces.
    void onFieldChanged(const std::string& field) override;

private:
    void makePieces();

    std::vector<Ref<GameObject>> made_;
};

}  // namespace freerun
