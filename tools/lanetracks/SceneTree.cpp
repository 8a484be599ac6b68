/*
 * Finds objects and components in a scene's JSON tree and edits them in place, between reading a
 * file whole and writing it back. Lookups return references into the caller's tree, so what is
 * assigned through them is what a later write puts out. Anything a caller needs and the tree lacks
 * ends in std::runtime_error.
 */
#include "tools/lanetracks/SceneTree.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace freerun::lanetracks {

namespace {

Json* childNamed(Json& list, const std::string& name) {
    if (!list.is_array()) return nullptr;
    for (Json& o : list)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

}  // namespace

Json& SceneTree::object(Json& file, const std::string& path) {
    Json* here = nullptr;
    // Starts past the leading slash and takes one name a turn: "/Traffic/Tracks" gives "Traffic"
    // from 1 to the slash at 8, then "Tracks" from 9 to the end. Of siblings with the same name
    // the first is taken.
    std::size_t at = 1;
    while (at <= path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::string name = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (!here) {
            if (file.contains("objects")) here = childNamed(file["objects"], name);
            else if (file.value("name", "") == name) here = &file;
        } else if (here->contains("children")) {
            here = childNamed((*here)["children"], name);
        } else {
            here = nullptr;
        }
        if (!here) throw std::runtime_error("no object " + path);
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    // An empty path never enters the loop and is refused here.
    if (!here) throw std::runtime_error("no object " + path);
    return *here;
}

Json& SceneTree::fields(Json& object, const std::string& type) {
    for (Json& c : object["components"])
        if (c.value("type", "") == type) {
            // A component stored without fields gets an empty set, so that the caller can assign
            // into the reference.
            if (!c.contains("fields")) c["fields"] = Json::object();
            return c["fields"];
        }
    throw std::runtime_error(object.value("name", "?") + " has no " + type);
}

bool SceneTree::has(const Json& object, const std::string& type) {
    if (!object.contains("components")) return false;
    for (const Json& c : object["components"])
        if (c.value("type", "") == type) return true;
    return false;
}

double SceneTree::rounded(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(v * scale) / scale;
    return r == 0 ? 0.0 : r;  // never "-0.0"
}

Json SceneTree::vector(Vec3 v, int decimals) {
    return Json::array({rounded(v.x, decimals), rounded(v.y, decimals), rounded(v.z, decimals)});
}

// The object is rebuilt and replaced, so references taken into it earlier, such as one from
// fields(), must not be used afterwards.
void SceneTree::place(Json& object, Vec3 position, Vec3 euler) {
    // The pose goes where the files keep it: after the name, tag, layer and active flag.
    const auto leading = [](const std::string& key) {
        return key == "name" || key == "tag" || key == "layer" || key == "active";
    };
    Json out = Json::object();
    bool placed = false;
    auto putPose = [&] {
        out["position"] = vector(position);
        out["rotation"] = vector(euler, 2);
        placed = true;
    };
    for (auto& [key, value] : object.items()) {
        if (key == "position" || key == "rotation") continue;
        // The first key that is not a leading one triggers the pose; the old position and rotation
        // are dropped wherever they stood.
        if (!placed && !leading(key)) putPose();
        out[key] = value;
    }
    // Reached when the object holds nothing but leading keys and perhaps an old pose.
    if (!placed) putPose();
    object = std::move(out);
}

Json SceneTree::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

void SceneTree::write(const std::string& path, const Json& file) {
    std::ofstream out(path, std::ios::binary);
    out << file.dump(1) << "\n";
    // A file that would not open leaves the stream failed, so the output above does nothing and
    // this one check reports that too.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace freerun::lanetracks
