/*
 * Turns the open scenes into one JSON object. dumpState walks the roots of each scene, and
 * dumpObject appends an object and then its children to one flat array, so the tree shows only in
 * the order and path of the entries.
 */
#include "app/StateDump.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/JsonValue.h"

namespace freerun {

namespace {

nlohmann::json vec(Vec3 v) { return {v.x, v.y, v.z}; }

void dumpObject(Engine& engine, const GameObject& o, nlohmann::json& out) {
    // A destroyed object is left out together with everything below it, as the return comes before
    // the children are visited.
    if (o.isDestroyed()) return;
    const auto& layers = engine.project().layers;
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : o.components()) {
        nlohmann::json fields = nlohmann::json::object();
        for (auto& f : c->table().fields()) fields[f.name] = jsonFromValue(f.get(*c));
        // nlohmann reads a list of pairs that each begin with a string as an object, not as an
        // array.
        components.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", fields}});
    }
    // The layer is written by name if the project lists one for its number, else as the number:
    // with 3 layers, 2 gives a name and 7 stays 7.
    nlohmann::json entry = {{"path", o.path()},
                            {"name", o.name()},
                            {"activeSelf", o.activeSelf()},
                            {"active", o.activeInHierarchy()},
                            {"tag", o.tag()},
                            {"layer", o.layer() >= 0 && o.layer() < static_cast<int>(layers.size())
                                          ? nlohmann::json(layers[o.layer()])
                                          : nlohmann::json(o.layer())},
                            {"position", vec(o.transform().position())},
                            {"rotation", vec(o.transform().eulerAngles())},
                            {"components", components}};
    // Without a Rigidbody the velocity key is absent rather than zero.
    if (auto* body = o.getComponent<Rigidbody>()) entry["velocity"] = vec(body->velocity());
    out.push_back(std::move(entry));
    for (auto& child : o.children()) dumpObject(engine, *child, out);
}

}  // namespace

nlohmann::json dumpState(Engine& engine) {
    nlohmann::json objects = nlohmann::json::array();
    for (auto& scene : engine.openScenes())
        for (auto& root : scene->roots()) dumpObject(engine, *root, objects);
    // With no active scene, scene and sky are written as null and their keys remain.
    Scene* active = engine.activeScene();
    return {{"scene", active ? nlohmann::json(active->name()) : nlohmann::json()},
            {"frame", engine.time().frameCount()},
            {"time", engine.time().time()},
            {"timeScale", engine.time().timeScale()},
            {"sky", active && active->sky() ? nlohmann::json(active->sky()->name) : nlohmann::json()},
            {"mixer", engine.mixer().parameters()},
            {"screen", {{"autorotateToLandscapeLeft", engine.screen().autorotateToLandscapeLeft}}},
            {"objects", objects}};
}

}  // namespace freerun
