/*
 * Serves tinygltf's file callbacks from inside one folder and within size limits. tinygltf passes
 * back the object given in serve() as a bare pointer, which the static callbacks cast to reach the
 * folder, the running byte total and the last refusal. Both exists() and read() put the path
 * through holds() before touching the file.
 */
#include "platform/render/GltfFiles.h"

#include <algorithm>
#include <fstream>

#include "platform/render/GltfReader.h"

namespace freerun {

namespace {

namespace fs = std::filesystem;

// Paths are used as the model gives them: no "~" or variables are expanded.
std::string asGiven(const std::string& path, void*) { return path; }

bool neverWrite(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
    *error = "models are never written";
    return false;
}

// Reports success without decoding anything, so the model still loads though its images stay
// without pixels.
bool skipImage(tinygltf::Image*, const int, std::string* error, std::string*, int, int, const unsigned char*, int size,
               void*) {
    if (static_cast<std::uintmax_t>(size) <= GltfReader::largestFileBytes) return true;
    *error = "an image is larger than a model may hold";
    return false;
}

}  // namespace

GltfFiles::GltfFiles(const std::string& folder) : given_(folder) {
    std::error_code error;
    root_ = fs::weakly_canonical(fs::absolute(folder, error), error);
    // A folder given with a trailing slash can end in an empty path component, which no file's
    // path would match in holds(); it is dropped here.
    if (root_.filename().empty()) root_ = root_.parent_path();
}

void GltfFiles::serve(tinygltf::TinyGLTF& loader) {
    loader.SetFsCallbacks({&GltfFiles::exists, &asGiven, &GltfFiles::read, &neverWrite, this});
    loader.SetImageLoader(&skipImage, nullptr);
}

bool GltfFiles::holds(const std::string& path) const {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) return false;
    // Compares whole path components, not characters: with the root /cars/red, the path
    // /cars/red/a.bin is held but /cars/redder/a.bin is not.
    return std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end()).first == root_.end();
}

bool GltfFiles::exists(const std::string& path, void* self) {
    GltfFiles& files = *static_cast<GltfFiles*>(self);
    std::error_code error;
    if (files.holds(path)) return fs::is_regular_file(path, error);
    // tinygltf also looks in the working folder; only a name the model gives counts as refused.
    if (path.starts_with(files.given_ + "/")) files.refused_ = "\"" + path + "\" lies outside the model's folder";
    return false;
}

bool GltfFiles::read(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* self) {
    GltfFiles& files = *static_cast<GltfFiles*>(self);
    if (!files.holds(path)) {
        files.refused_ = "\"" + path + "\" lies outside the model's folder";
        *error = files.refused_;
        return false;
    }
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    if (sizeError) {
        *error = "cannot be read";
        return false;
    }
    // Both limits are tested before the buffer is sized, so an oversized file costs no memory. The
    // second one covers all files read through this object together.
    if (size > GltfReader::largestFileBytes || files.bytesRead_ + size > GltfReader::mostBufferBytes) {
        files.refused_ = "\"" + path + "\" is larger than a model may be";
        *error = files.refused_;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out->resize(size);
    if (!in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size))) {
        *error = "cannot be read";
        return false;
    }
    // Only files read in full count towards the total.
    files.bytesRead_ += size;
    return true;
}

}  // namespace freerun
