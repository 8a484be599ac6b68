/*
 * Turns the text of the project settings and of the optional sky list into a Project, and refuses
 * whatever does not fit with a SceneError. readProjectFile drives the work: parseProjectFile makes
 * the Project from its JSON, then parseSkiesFile adds sky materials to that same Project. Both
 * begin with parseJsonFile and reject keys they do not know, so a misspelt key is an error and not
 * a setting silently ignored. A setting left out keeps the value that a default-made Project has.
 */
#include "platform/scenes/ProjectFile.h"

#include <algorithm>
#include <filesystem>

#include "platform/scenes/JsonValue.h"
#include "platform/scenes/SceneError.h"

namespace freerun {

namespace {

// The key must be present: indexing a const JSON object with a missing key is undefined, so
// callers make sure with contains() first. An empty array passes and gives an empty list; order
// and duplicates are kept.
std::vector<std::string> names(const nlohmann::json& j, const char* key, const std::string& file) {
    const auto& list = j[key];
    if (!list.is_array()) throw SceneError(file + ": \"" + key + "\" must be an array of names");
    std::vector<std::string> out;
    for (auto& n : list) {
        if (!n.is_string() || n.get<std::string>().empty())
            throw SceneError(file + ": \"" + key + "\" must be an array of names");
        out.push_back(n.get<std::string>());
    }
    return out;
}

// Appends, in order, what `list` lacks and leaves the rest where it is, so the first argument
// decides the order: {"A", "B"} with {"B", "C"} becomes {"A", "B", "C"}.
void addMissing(std::vector<std::string>& list, const std::vector<std::string>& required) {
    for (auto& r : required)
        if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}

Color colour(const nlohmann::json& j, const std::string& place) {
    bool ok = j.is_array() && j.size() == 4;
    // Nothing is indexed unless j is an array of four, and the loop ends at the first bad entry.
    // Whole numbers count too, so [0, 0, 1, 1] passes.
    for (std::size_t i = 0; ok && i < 4; ++i) ok = j[i].is_number() && j[i].get<double>() >= 0 && j[i].get<double>() <= 1;
    if (!ok) throw SceneError(place + " must be [r, g, b, a] with each in 0..1");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

}  // namespace

void parseSkiesFile(const std::string& text, const std::string& path, Project& project) {
    nlohmann::json j = parseJsonFile(text, path);
    if (!j.is_object()) throw SceneError(path + ": the sky file must map sky names to skies");
    for (auto& [name, sky] : j.items()) {
        std::string place = path + ": sky \"" + name + "\"";
        if (!sky.is_object()) throw SceneError(place + " must be an object");
        SkyMaterial material{name};
        for (auto& [key, value] : sky.items()) {
            if (key == "zenith") material.zenith = colour(value, place + ", \"zenith\"");
            else if (key == "horizon") material.horizon = colour(value, place + ", \"horizon\"");
            else if (key == "ground") material.ground = colour(value, place + ", \"ground\"");
            else if (key == "ambient") material.ambient = colour(value, place + ", \"ambient\"");
            else if (key == "fog") material.fog = colour(value, place + ", \"fog\"");
            else throw SceneError(place + ": unknown key \"" + key + "\"");
        }
        // Colours the entry left out keep what SkyMaterial starts with; a sky of the same name
        // already in the project is replaced.
        project.skies[name] = material;
    }
}

Project readProjectFile(const std::string& path) {
    Project project = parseProjectFile(readTextFile(path), path);
    // content/skies.json beside the project file, when there is one.
    const std::filesystem::path skies = std::filesystem::path(path).parent_path() / "skies.json";
    if (std::filesystem::exists(skies)) parseSkiesFile(readTextFile(skies.string()), skies.string(), project);
    return project;
}

Project parseProjectFile(const std::string& text, const std::string& path) {
    nlohmann::json j = parseJsonFile(text, path);
    if (!j.is_object()) throw SceneError(path + ": the project file must be a JSON object");
    for (auto& [key, value] : j.items())
        if (key != "scenes" && key != "tags" && key != "layers" && key != "fixedStep" && key != "canvas")
            throw SceneError(path + ": unknown key \"" + key + "\"");
    Project project;
    if (!j.contains("scenes")) throw SceneError(path + ": the project needs a \"scenes\" build list");
    project.scenes = names(j, "scenes", path);
    if (j.contains("tags")) {
        auto tags = names(j, "tags", path);
        // The other way round from the layers below: the file's tags come first, and the project's
        // default ones follow where the file did not name them.
        addMissing(tags, project.tags);
        project.tags = tags;
    }
    if (j.contains("layers")) {
        // The engine's own layers keep their places at the front of the list.
        auto layers = project.layers;
        addMissing(layers, names(j, "layers", path));
        project.layers = layers;
    }
    if (j.contains("fixedStep")) {
        // A frame takes up to a third of a second in steps: a microsecond step would be 300,000 a frame.
        if (!j["fixedStep"].is_number() || j["fixedStep"].get<double>() < 0.001 || j["fixedStep"].get<double>() > 0.1)
            throw SceneError(path + ": \"fixedStep\" must be 0.001..0.1 seconds");
        project.fixedStep = j["fixedStep"].get<float>();
    }
    if (j.contains("canvas")) {
        const auto& c = j["canvas"];
        // Shape and kind are tested before any value is read, and the range is tested as long
        // long, so a huge number is refused before it is narrowed to int. A number written as
        // 1280.0 is not an integer to the JSON library and is refused.
        if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() || !c[1].is_number_integer() ||
            c[0].get<long long>() <= 0 || c[1].get<long long>() <= 0 || c[0].get<long long>() > 16384 ||
            c[1].get<long long>() > 16384)
            throw SceneError(path + ": \"canvas\" must be [width, height] in whole pixels, 16384 at most");
        project.canvasWidth = c[0].get<int>();
        project.canvasHeight = c[1].get<int>();
    }
    return project;
}

}  // namespace freerun
