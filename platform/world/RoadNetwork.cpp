#include "platform/world/RoadNetwork.h"

#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenes/SceneError.h"

namespace freerun {

void FieldCodec<RoadFile>::decode(const Value& v, RoadFile& out, const FieldContext& ctx) {
    if (v.isNull()) {
        out = {};
        return;
    }
    if (!v.isString()) throw FieldError("expected a road file's name, got " + v.describe());
    const std::string& name = v.asString();
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw FieldError("\"" + name + "\" is not a road file's name");
    try {
        RoadDescription description = RoadDescription::read(ctx.contentFile("roads/" + name + ".json"));
        RoadBuilder::Result built = RoadBuilder::build(description);
        // The collision trees are the slow part of a road's way into the physics world; they are
        // built here too, so that opening the scene only wraps them.
        for (RoadBuilder::Piece& piece : built.pieces)
            piece.collision = PreparedMesh::build(piece.vertices, piece.triangles);
        out = {name, std::make_shared<const RoadBuilder::Result>(std::move(built))};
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

const LaneGraph* RoadNetwork::laneGraph() const { return nullptr; }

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
