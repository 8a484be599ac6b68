#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Vec3.h"

namespace freerun::test {

/// A small glTF 2.0 file built in code for the reader's tests: meshes of triangles with their
/// positions, normals and indices in one buffer, materials and a node tree. Written as text with
/// its buffer inside (a data URI), or beside it as a .bin file.
class GltfText {
public:
    struct Primitive {
        std::vector<Vec3> positions;
        std::vector<Vec3> normals;  // none: the reader makes flat ones
        std::vector<std::uint32_t> indices;  // none: the positions in threes
        int material = -1;
    };

    GltfText() {
        doc_ = {{"asset", {{"version", "2.0"}}}, {"meshes", nlohmann::json::array()},
                {"nodes", nlohmann::json::array()}, {"accessors", nlohmann::json::array()},
                {"bufferViews", nlohmann::json::array()}};
    }

    /// A mesh of `primitives`; its index.
    int mesh(const std::vector<Primitive>& primitives) {
        nlohmann::json list = nlohmann::json::array();
        for (const Primitive& p : primitives) {
            nlohmann::json prim = {{"attributes", {{"POSITION", vectors(p.positions)}}}};
            if (!p.normals.empty()) prim["attributes"]["NORMAL"] = vectors(p.normals);
            if (!p.indices.empty()) prim["indices"] = indices(p.indices);
            if (p.material >= 0) prim["material"] = p.material;
            list.push_back(prim);
        }
        doc_["meshes"].push_back({{"primitives", list}});
        return static_cast<int>(doc_["meshes"].size()) - 1;
    }
    /// A material with linear base and emissive colours; its index.
    int material(const std::string& name, std::vector<double> base, std::vector<double> emissive = {0, 0, 0}) {
        doc_["materials"].push_back({{"name", name},
                                     {"pbrMetallicRoughness", {{"baseColorFactor", base}}},
                                     {"emissiveFactor", emissive}});
        return static_cast<int>(doc_["materials"].size()) - 1;
    }
    /// A node; its index. Nodes no other node lists as a child are the scene's roots.
    int node(const std::string& name, int mesh = -1, std::vector<double> translation = {},
             std::vector<double> rotation = {}, std::vector<double> scale = {}, std::vector<int> children = {}) {
        nlohmann::json o = {{"name", name}};
        if (mesh >= 0) o["mesh"] = mesh;
        if (!translation.empty()) o["translation"] = translation;
        if (!rotation.empty()) o["rotation"] = rotation;
        if (!scale.empty()) o["scale"] = scale;
        if (!children.empty()) o["children"] = children;
        doc_["nodes"].push_back(o);
        return static_cast<int>(doc_["nodes"].size()) - 1;
    }

    /// The file as JSON, for a test to change before writing it; the buffer goes in when written.
    nlohmann::json& json() { return doc_; }

    /// The text of the file with its buffer written into it.
    std::string text() {
        nlohmann::json d = doc_;
        d["buffers"] = {{{"byteLength", bin_.size()}, {"uri", "data:application/octet-stream;base64," + base64(bin_)}}};
        return d.dump();
    }
    /// Writes NAME.gltf and its buffer NAME.bin (under `binUri` if given) into `folder`.
    void write(const std::string& folder, const std::string& name, std::string binUri = "") {
        if (binUri.empty()) binUri = name + ".bin";
        nlohmann::json d = doc_;
        d["buffers"] = {{{"byteLength", bin_.size()}, {"uri", binUri}}};
        std::ofstream(folder + "/" + name + ".gltf") << d.dump();
        std::ofstream(folder + "/" + name + ".bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bin_.data()), static_cast<std::streamsize>(bin_.size()));
    }
    static std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

private:
    int view(const void* data, std::size_t size) {
        while (bin_.size() % 4) bin_.push_back(0);
        const std::size_t at = bin_.size();
        bin_.resize(at + size);
        std::memcpy(bin_.data() + at, data, size);
        doc_["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", size}});
        return static_cast<int>(doc_["bufferViews"].size()) - 1;
    }
    int vectors(const std::vector<Vec3>& v) {
        std::vector<float> flat;
        for (Vec3 p : v) flat.insert(flat.end(), {p.x, p.y, p.z});
        const int bv = view(flat.data(), flat.size() * sizeof(float));
        doc_["accessors"].push_back({{"bufferView", bv}, {"componentType", 5126}, {"count", v.size()}, {"type", "VEC3"}});
        return static_cast<int>(doc_["accessors"].size()) - 1;
    }
    int indices(const std::vector<std::uint32_t>& v) {
        const int bv = view(v.data(), v.size() * sizeof(std::uint32_t));
        doc_["accessors"].push_back({{"bufferView", bv}, {"componentType", 5125}, {"count", v.size()}, {"type", "SCALAR"}});
        return static_cast<int>(doc_["accessors"].size()) - 1;
    }
    static std::string base64(const std::vector<std::uint8_t>& in) {
        static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (std::size_t i = 0; i < in.size(); i += 3) {
            const std::uint32_t n = (std::uint32_t(in[i]) << 16) | (i + 1 < in.size() ? std::uint32_t(in[i + 1]) << 8 : 0) |
                                    (i + 2 < in.size() ? in[i + 2] : 0);
            out += digits[(n >> 18) & 63];
            out += digits[(n >> 12) & 63];
            out += i + 1 < in.size() ? digits[(n >> 6) & 63] : '=';
            out += i + 2 < in.size() ? digits[n & 63] : '=';
        }
        return out;
    }

    nlohmann::json doc_;
    std::vector<std::uint8_t> bin_;
};

}  // namespace freerun::test
