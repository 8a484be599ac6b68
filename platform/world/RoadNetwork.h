#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"
#include "platform/world/ClearanceMap.h"
#include "platform/world/DeckBuilder.h"
#include "platform/world/OpenDriveMap.h"
#include "platform/world/RoadBuilder.h"

namespace freerun {

class LaneGraph;

/// A road network file and everything built from it: a file under content/roads/ by name, an
/// OpenDRIVE network NAME.xodr (read strictly) or else one of the older NAME.json files; or, named
/// "--map", the OpenDRIVE file the player's command line gives (read tolerantly).
struct RoadFile {
    /// What names `--map` in a scene file.
    static constexpr const char* commandLineName = "--map";

    std::string name;
    /// Shared by every copy of the field value; never changed once built. An older road file has
    /// `built`, an OpenDRIVE one `map` and `decks`.
    std::shared_ptr<const RoadBuilder::Result> built;
    std::shared_ptr<const OpenDriveMap> map;
    std::shared_ptr<const DeckBuilder::Result> decks;
    /// How high things on the ground may stand and keep clear of the decks, barriers and pillars
    /// (an OpenDRIVE network's), for a city around them.
    std::shared_ptr<const ClearanceMap> clearance{};
};

/// Written as the road file's name. Reading it reads, checks and builds the whole file, on the
/// thread that decodes the field (the scene loader's worker for a background load), the first time
/// a scene has the file; later scenes share that for as long as the file stays as it was.
template <>
struct FieldCodec<RoadFile> {
    static void decode(const Value& v, RoadFile& out, const FieldContext& ctx);
    static Value encode(const RoadFile& file);
};

/// The roads of one road network file. When its object is first active it makes one child per
/// road and below it one per piece ("CC_East/0", "CC_East/1", ...; an OpenDRIVE road goes by its
/// id, a "/" in it written "_"), each with a fixed mesh collider and a mesh renderer, and for an
/// OpenDRIVE network a box set collider for its barriers and pillars and a second renderer for
/// its marks. The older roads' geometry is in this object's space; an OpenDRIVE network's is in
/// the world's, as is its lane graph, so its object should stand at the origin unturned and
/// unscaled (a warning says so otherwise).
class RoadNetwork final : public Behaviour<RoadNetwork> {
public:
    static const FieldTable& fields();

    RoadFile roads;

    /// Every built road in file order, in this object's space; empty until `roads` is set.
    const std::vector<RoadBuilder::Road>& builtRoads() const;
    /// The network's lanes in world space, for an OpenDRIVE network; null for the older road files.
    const LaneGraph* laneGraph() const;
    /// The OpenDRIVE network as read, or null for the older road files.
    const OpenDriveMap* openDrive() const { return roads.map.get(); }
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
    void makeOpenDrivePieces();

    std::vector<Ref<GameObject>> made_;
};

}  // namespace freerun
