#include "platform/world/RoadNetwork.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/ContentCache.h"
#include "platform/core/Engine.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenes/SceneError.h"

namespace freerun {

namespace {

RoadFile readOpenDrive(const std::string& name, const std::string& path, ReadMode mode) {
    auto map = std::make_shared<const OpenDriveMap>(OpenDriveMap::read(path, mode));
    auto decks = std::make_shared<DeckBuilder::Result>(DeckBuilder::build(map->network()));
    auto clearance = std::make_shared<ClearanceMap>();
    clearance->keepClearOf(*decks->decks, DeckBuilder::slabDepth);
    for (const DeckBuilder::BarrierBox& barrier : decks->barriers) clearance->keepClearOf(barrier.box);
    for (const PillarLayout::Column& column : decks->columns) clearance->keepClearOf(PillarLayout::box(column));
    // Only the checker asks what lies where; a running scene keeps no index of its decks.
    decks->decks = nullptr;
    return {name, nullptr, std::move(map), std::move(decks), std::move(clearance)};
}

RoadFile readOlderRoads(const std::string& name, const std::string& path) {
    RoadBuilder::Result built = RoadBuilder::build(RoadDescription::read(path));
    // The collision trees are the slow part of a road's way into the physics world; they are
    // built here too, so that opening the scene only wraps them.
    for (RoadBuilder::Piece& piece : built.pieces) piece.collision = PreparedMesh::build(piece.vertices, piece.triangles);
    return {name, std::make_shared<const RoadBuilder::Result>(std::move(built)), nullptr, nullptr, nullptr};
}

/// What `read` makes of the file at `path` under `name`, made once and shared by every scene that
/// has it, for as long as the file stays as it was.
RoadFile kept(const FieldContext& ctx, const std::string& name, const std::string& path,
              const std::function<RoadFile()>& read) {
    return *ctx.shared<RoadFile>(name + " " + ContentCache::keyOf(path),
                                 [&read] { return std::make_shared<const RoadFile>(read()); });
}

}  // namespace

void FieldCodec<RoadFile>::decode(const Value& v, RoadFile& out, const FieldContext& ctx) {
    if (v.isNull()) {
        out = {};
        return;
    }
    if (!v.isString()) throw FieldError("expected a road file's name, got " + v.describe());
    const std::string& name = v.asString();
    try {
        if (name == RoadFile::commandLineName) {
            // The player's own path, used as given: it never joins the content folder.
            const std::string path = ctx.commandLineMap();
            if (path.empty()) throw FieldError("\"--map\" is the road network the command line names with --map, and it names none");
            out = kept(ctx, name, path, [&] { return readOpenDrive(name, path, ReadMode::tolerant); });
            return;
        }
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            throw FieldError("\"" + name + "\" is not a road file's name");
        const std::string openDrive = ctx.contentFile("roads/" + name + ".xodr");
        const std::string older = ctx.contentFile("roads/" + name + ".json");
        out = std::filesystem::exists(openDrive)
                  ? kept(ctx, name, openDrive, [&] { return readOpenDrive(name, openDrive, ReadMode::strict); })
                  : kept(ctx, name, older, [&] { return readOlderRoads(name, older); });
    } catch (const SceneError& e) {
        // The scene loader adds the scene file, object and field in front of the road file's words.
        throw FieldError(e.what());
    }
}

Value FieldCodec<RoadFile>::encode(const RoadFile& file) { return file.name.empty() ? Value() : Value(file.name); }

const FieldTable& RoadNetwork::fields() {
    static const FieldTable table = FieldTable::of<RoadNetwork>("RoadNetwork", [](auto& t) {
        t.field("roads", &RoadNetwork::roads).required();
    });
    return table;
}

const std::vector<RoadBuilder::Road>& RoadNetwork::builtRoads() const {
    static const std::vector<RoadBuilder::Road> none;
    return roads.built ? roads.built->roads : none;
}

const LaneGraph* RoadNetwork::laneGraph() const { return roads.map ? &roads.map->lanes() : nullptr; }

const RoadBuilder::Road* RoadNetwork::road(const std::string& name) const {
    return roads.built ? roads.built->road(name) : nullptr;
}

std::optional<RoadBuilder::Frame> RoadNetwork::deckAt(const std::string& name, float distance) const {
    const RoadBuilder::Road* r = road(name);
    if (!r) return std::nullopt;
    RoadBuilder::Frame f = r->at(distance);
    const Transform& t = transform();
    Quat turn = t.rotation();
    f.centre = t.transformPoint(f.centre);
    f.forward = (turn * Vec3::scale(f.forward, t.lossyScale())).normalized();
    f.right = (turn * Vec3::scale(f.right, t.lossyScale())).normalized();
    f.up = Vec3::cross(f.forward, f.right).normalized();
    return f;
}

void RoadNetwork::onCreated() { makePieces(); }

void RoadNetwork::onFieldChanged(const std::string& field) {
    if (field != "roads") return;
    for (Ref<GameObject>& o : made_)
        if (o) o->destroy();
    made_.clear();
    makePieces();
}

void RoadNetwork::makePieces() {
    if (roads.decks) return makeOpenDrivePieces();
    if (!roads.built) return;
    GameObject* roadObject = nullptr;
    for (const RoadBuilder::Piece& piece : roads.built->pieces) {
        if (!roadObject || roadObject->name() != piece.road) {
            auto made = std::make_unique<GameObject>(engine(), piece.road);
            made->setLayer(gameObject().layer());
            roadObject = &gameObject().addChild(std::move(made));
            made_.push_back(roadObject);
        }
        // Everything goes on before the piece joins the hierarchy, so the world meets each
        // collider once, with its mesh.
        auto object = std::make_unique<GameObject>(engine(), std::to_string(piece.index));
        object->setLayer(gameObject().layer());
        auto& collider = static_cast<MeshCollider&>(object->addComponent(std::make_unique<MeshCollider>()));
        collider.setMesh(piece.collision);
        auto& renderer = static_cast<MeshRenderer&>(object->addComponent(std::make_unique<MeshRenderer>()));
        renderer.setMesh(piece.mesh);
        roadObject->addChild(std::move(object));
    }
}

}  // namespace freerun

namespace freerun {

namespace {

/// An OpenDRIVE road's id as an object's name: a "/" would read as a step in a path.
std::string objectName(std::string id) {
    std::replace(id.begin(), id.end(), '/', '_');
    return id;
}

}  // namespace

void RoadNetwork::makeOpenDrivePieces() {
    const Transform& t = transform();
    if (t.position() != Vec3{} || t.rotation() != Quat{} || t.lossyScale() != Vec3{1, 1, 1})
        engine().log().write("roads: " + gameObject().path() + ": an OpenDRIVE network is built in the world's "
                             "space; this object is moved, turned or scaled, so its lanes and its decks part");
    GameObject* roadObject = nullptr;
    std::size_t roadIndex = static_cast<std::size_t>(-1);
    for (const DeckBuilder::Piece& piece : roads.decks->pieces) {
        if (!roadObject || roadIndex != piece.road) {
            auto made = std::make_unique<GameObject>(engine(), objectName(piece.roadId));
            made->setLayer(gameObject().layer());
            roadObject = &gameObject().addChild(std::move(made));
            roadIndex = piece.road;
            made_.push_back(roadObject);
        }
        // Everything goes on before the piece joins the hierarchy, so the world meets each
        // collider once, with its shape.
        auto object = std::make_unique<GameObject>(engine(), std::to_string(piece.index));
        object->setLayer(gameObject().layer());
        auto& decks = static_cast<MeshCollider&>(object->addComponent(std::make_unique<MeshCollider>()));
        decks.setMesh(piece.decks);
        if (!piece.solids->empty()) {
            auto& solids = static_cast<CompoundBoxCollider&>(object->addComponent(std::make_unique<CompoundBoxCollider>()));
            solids.setBoxes(piece.solids);
        }
        auto& renderer = static_cast<MeshRenderer&>(object->addComponent(std::make_unique<MeshRenderer>()));
        renderer.setMesh(piece.mesh);
        if (!piece.marks->indices.empty()) {
            auto& marks = static_cast<MeshRenderer&>(object->addComponent(std::make_unique<MeshRenderer>()));
            marks.setMesh(piece.marks);
        }
        roadObject->addChild(std::move(object));
    }
}

}  // namespace freerun
