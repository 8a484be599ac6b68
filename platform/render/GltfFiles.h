#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace freerun {

/// The files a model names (its buffers and images), as tinygltf reads them through it: only
/// inside the model's own folder, once links, "." and ".." are resolved, and within the reader's
/// limits. Images are not decoded, since textures are not drawn.
class GltfFiles {
public:
    /// `folder` as tinygltf is given it, which it puts in front of every name it looks for.
    explicit GltfFiles(const std::string& folder);
    GltfFiles(const GltfFiles&) = delete;
    GltfFiles& operator=(const GltfFiles&) = delete;

    /// Hands tinygltf the file callbacks and the image loader; `this` must outlive its loads.
    void serve(tinygltf::TinyGLTF& loader);
    /// Why a named file was not read, when it was refused rather than not found; empty else.
    const std::string& refused() const { return refused_; }

private:
    bool holds(const std::string& path) const;
    static bool exists(const std::string& path, void* self);
    static bool read(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* self);

    std::filesystem::path root_;
    std::string given_;
    std::uintmax_t bytesRead_ = 0;
    std::string refused_;
};

}  // namespace freerun
