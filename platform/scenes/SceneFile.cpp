/*
 * Checks scene and template JSON and turns it into descriptions, without making any object.
 * parseScene and parseTemplate parse the text and hand each object to a Reader, which recurses
 * through the children and resolves tags, layers, component types and field names against the
 * Project and the ComponentRegistry. A Place travels along so that an error can say where it
 * arose. Whether a field value suits its field is not decided here; SceneBuilder finds that out
 * when it sets the value. The descriptions hold pointers to field tables, field infos and a sky
 * material, so the owners of those must outlive them.
 */
#include "platform/scenes/SceneFile.h"

#include <cmath>
#include <set>
#include <sstream>

#include "platform/core/ContentLimits.h"
#include "platform/scenes/JsonValue.h"
#include "platform/scenes/SceneError.h"

namespace freerun {

namespace {

using nlohmann::json;

/// Where in a file a problem lies, as people read it: "/Car/Body, component touchDRIVE2".
struct Place {
    std::string file;
    std::string where;

    // Leaves by throwing, so the checks below can go on after a call to it as if the bad case were
    // gone.
    [[noreturn]] void fail(const std::string& problem) const {
        throw SceneError(file + ": " + (where.empty() ? "" : where + ": ") + problem);
    }
    Place at(const std::string& more) const {
        return {file, where.empty() ? more : where + ", " + more};
    }
};

// Keeps a misspelt optional key from passing unnoticed as a missing one.
void onlyKeys(const json& j, const std::set<std::string>& allowed, const Place& place) {
    for (auto& [key, value] : j.items())
        if (!allowed.count(key)) place.fail("unknown key \"" + key + "\"");
}

/// An array of 3 numbers, each within ±`bound`.
Vec3 readVec3(const json& j, const std::string& key, const Place& place, Vec3 fallback, double bound) {
    if (!j.contains(key)) return fallback;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        place.fail("\"" + key + "\" must be an array of 3 numbers");
    // The bound is tested on the double, before the value is narrowed to float, and the limit
    // itself is allowed on both sides.
    for (const json& n : v) {
        if (std::abs(n.get<double>()) <= bound) continue;
        std::ostringstream problem;
        problem << "\"" << key << "\" must lie within ±" << bound << ", got " << n.get<double>();
        place.fail(problem.str());
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::string readString(const json& j, const std::string& key, const Place& place, std::string fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_string()) place.fail("\"" + key + "\" must be a string");
    return j[key].get<std::string>();
}

bool readBool(const json& j, const std::string& key, const Place& place, bool fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) place.fail("\"" + key + "\" must be true or false");
    return j[key].get<bool>();
}

class Reader {
public:
    Reader(const ComponentRegistry& registry, const Project& project, std::string file)
        : registry_(registry), project_(project), file_(std::move(file)) {}

    // `index` stands for the object in messages until its name is known: the third root is
    // "objects[2]", and the first child of "/Car" is "/Car, children[0]". After that the path of
    // names takes over.
    ObjectDescription object(const json& j, const std::string& parentPath, const std::string& index) {
        Place place{file_, index};
        if (!j.is_object()) place.fail("an object must be a JSON object");
        ObjectDescription d;
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            place.fail("an object needs a \"name\" string");
        d.name = j["name"].get<std::string>();
        // A slash would make paths such as "/Car/Body" ambiguous, as they are split at '/' when a
        // reference is resolved.
        if (d.name.find('/') != std::string::npos) place.fail("an object name may not contain '/'");
        std::string path = parentPath + "/" + d.name;
        place = Place{file_, path};
        onlyKeys(j, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"}, place);
        // The tag is checked even when it is the default, so the project must know "Untagged"; in
        // the same way an object without a layer needs a layer called "Default".
        d.tag = readString(j, "tag", place, d.tag);
        if (!project_.hasTag(d.tag)) place.fail("unknown tag \"" + d.tag + "\"");
        std::string layer = readString(j, "layer", place, "Default");
        d.layer = project_.layerIndex(layer);
        if (d.layer < 0) place.fail("unknown layer \"" + layer + "\"");
        d.active = readBool(j, "active", place, true);
        // One Reader serves a whole file, so this counts nested objects as well as roots. Exactly
        // mostObjects is still accepted. The test comes before the children are read, so an
        // oversized file is given up at the first object too many.
        if (++objects_ > limits::mostObjects)
            place.fail("the file describes more than " + std::to_string(limits::mostObjects) + " objects");
        d.position = readVec3(j, "position", place, d.position, limits::worldExtent);
        d.rotation = readVec3(j, "rotation", place, d.rotation, limits::largestAngle);
        d.scale = readVec3(j, "scale", place, d.scale, limits::largestScale);
        if (j.contains("components")) {
            if (!j["components"].is_array()) place.fail("\"components\" must be an array");
            for (auto& c : j["components"]) d.components.push_back(component(c, place));
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) place.fail("\"children\" must be an array");
            std::size_t i = 0;
            // The recursion passes the path of this object down as the parent path, which is how
            // "/Car" and "Body" become "/Car/Body".
            for (auto& c : j["children"])
                d.children.push_back(object(c, path, path + ", children[" + std::to_string(i++) + "]"));
        }
        return d;
    }

private:
    ComponentDescription component(const json& j, const Place& objectPlace) const {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            objectPlace.fail("a component needs a \"type\" string");
        std::string type = j["type"].get<std::string>();
        Place place = objectPlace.at("component " + type);
        onlyKeys(j, {"type", "enabled", "fields"}, place);
        ComponentDescription d;
        // The table is a pointer into the registry and not a copy. It supplies the field lookup
        // below and later creates the component in SceneBuilder.
        d.table = registry_.find(type);
        if (!d.table) place.fail("unknown component \"" + type + "\"");
        d.enabled = readBool(j, "enabled", place, true);
        if (j.contains("fields")) {
            if (!j["fields"].is_object()) place.fail("\"fields\" must be an object");
            // The JSON library's default object type sorts its keys, so fields are listed, and
            // later set, in the order of their names and not in that of the file.
            for (auto& [name, value] : j["fields"].items()) {
                const FieldInfo* field = d.table->field(name);
                if (!field) place.fail("unknown field \"" + name + "\"");
                // A field can exist in the table and still be closed to files: without an
                // editorSet it is refused here.
                if (!field->editorSet) place.fail("field \"" + name + "\" is not set from scenes");
                d.fields.emplace_back(field, valueFromJson(value));
            }
        }
        return d;
    }

    const ComponentRegistry& registry_;
    const Project& project_;
    std::string file_;
    std::size_t objects_ = 0;
};

}  // namespace

SceneDescription SceneFile::parseScene(const std::string& text, const std::string& file) const {
    json j = parseJsonFile(text, file);
    Place place{file, ""};
    if (!j.is_object()) place.fail("a scene file must be a JSON object");
    onlyKeys(j, {"sky", "objects"}, place);
    if (!j.contains("objects") || !j["objects"].is_array()) place.fail("a scene needs an \"objects\" array");
    SceneDescription scene;
    if (j.contains("sky")) {
        if (!j["sky"].is_string()) place.fail("\"sky\" must be the name of a sky material");
        // Resolved while parsing, so the project's skies must be loaded before any scene is read.
        scene.sky = project_.sky(j["sky"].get<std::string>());
        if (!scene.sky) place.fail("no sky material \"" + j["sky"].get<std::string>() + "\" in content/skies.json");
    }
    Reader reader(registry_, project_, file);
    std::size_t i = 0;
    for (auto& o : j["objects"]) scene.roots.push_back(reader.object(o, "", "objects[" + std::to_string(i++) + "]"));
    return scene;
}

SceneDescription SceneFile::readScene(const std::string& path) const {
    return parseScene(readTextFile(path), path);
}

ObjectDescription SceneFile::readTemplate(const std::string& path) const {
    return parseTemplate(readTextFile(path), path);
}

ObjectDescription SceneFile::parseTemplate(const std::string& text, const std::string& file) const {
    json j = parseJsonFile(text, file);
    // A template is read like a single root with an empty parent path, so its object "Car" has the
    // path "/Car". Until the name is known, messages call it "template".
    return Reader(registry_, project_, file).object(j, "", "template");
}

}  // namespace freerun
