/*
 * Turns the bytes of a model file into a Model, refusing bad input in stages, cheapest first.
 * `read` checks the size on disk and loads the bytes, then hands them to `parse`, which checks the
 * container and JSON nesting before tinygltf sees them. The loaded model then passes the extension
 * and buffer limits before GltfModelBuilder builds from it. Failures inside `parse` are thrown
 * without a file name, which is added once on the way out.
 */
#include "platform/render/GltfReader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

#include "platform/core/JsonNesting.h"
#include "platform/render/GltfFiles.h"
#include "platform/render/GltfModelBuilder.h"

namespace freerun {

namespace {

namespace fs = std::filesystem;

/// The extensions whose absence would change how a model looks, which the reader knows.
const std::set<std::string, std::less<>> knownRequired = {"KHR_materials_emissive_strength"};

[[noreturn]] void refuse(const std::string& what) { throw ModelError(what); }

/// A binary file's container: its header and the JSON chunk must fit in the file, and the JSON
/// must not nest deeper than any of the game's files may.
void checkContainer(const std::vector<std::uint8_t>& bytes, bool binary) {
    std::string_view json(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (binary) {
        // Copies with memcpy because the bytes need not be aligned for a 32-bit read. An offset
        // past the end gives 0, though the 20-byte check below already covers the highest word
        // read, at 16.
        auto word = [&](std::size_t at) {
            std::uint32_t v = 0;
            if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
            return v;
        };
        if (bytes.size() < 20) refuse("the binary file is too short for its header");
        if (word(4) != 2) refuse("the binary file is of glTF version " + std::to_string(word(4)) + ", not 2");
        if (word(8) > bytes.size()) refuse("the binary file says it is longer than it is");
        // Held in 64 bits so that adding 20 cannot wrap: a length of 0xFFFFFFFF would come to 19
        // in 32 bits and pass the check below.
        const std::uint64_t jsonLength = word(12);
        if (word(16) != 0x4E4F534Au || 20 + jsonLength > word(8)) refuse("the binary file's JSON chunk is damaged");
        json = json.substr(20, jsonLength);
    }
    if (auto where = jsonNestingTooDeep(json)) refuse(jsonNestingProblem(*where));
}

// The tail is stripped before newlines become semicolons, so "a\nb\n" gives "a;b" with no
// semicolon left at the end.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ';');
    return text;
}

}  // namespace

Model GltfReader::read(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) throw ModelError(path + ": there is no such model file, or it cannot be read");
    // Checked before the vector is sized, so an oversized file costs no memory. Exactly 64 MiB
    // still passes.
    if (size > largestFileBytes) throw ModelError(path + ": the file is larger than a model may be");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        throw ModelError(path + ": the file cannot be read");
    return parse(bytes, fs::path(path).parent_path().string(), path);
}

Model GltfReader::parse(const std::vector<std::uint8_t>& bytes, const std::string& folder, const std::string& name) {
    try {
        // Repeated here for callers that bring their own bytes. It also keeps the casts to
        // `unsigned` below lossless.
        if (bytes.size() > largestFileBytes) refuse("the file is larger than a model may be");
        const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
        checkContainer(bytes, binary);
        const std::string base = folder.empty() ? "." : folder;
        GltfFiles files(base);
        tinygltf::TinyGLTF loader;
        files.serve(loader);
        tinygltf::Model model;
        std::string problem, warning;
        const bool read = binary ? loader.LoadBinaryFromMemory(&model, &problem, &warning, bytes.data(),
                                                               static_cast<unsigned>(bytes.size()), base)
                                 : loader.LoadASCIIFromString(&model, &problem, &warning,
                                                              reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<unsigned>(bytes.size()), base);
        // Comes before the test of `read`, so a refused file is reported in its own words whether
        // or not the loader failed as well.
        if (!files.refused().empty()) refuse(files.refused());
        if (!read) refuse(trimmed(problem.empty() ? "it is not a glTF 2.0 file" : problem));
        for (const std::string& extension : model.extensionsRequired)
            if (!knownRequired.contains(extension))
                refuse("it needs the extension " + extension + ", which the game does not read");
        // Limits on single files do not bound their sum: two buffers of 64 MiB just fit in the 128
        // MiB allowed, and one more byte is refused.
        std::uintmax_t bufferBytes = 0;
        for (const tinygltf::Buffer& buffer : model.buffers) bufferBytes += buffer.data.size();
        if (bufferBytes > mostBufferBytes) refuse("its buffers hold more than a model may");
        return GltfModelBuilder::build(model);
    } catch (const ModelError& e) {
        throw ModelError(name + ": " + e.what());
    } catch (const std::bad_alloc&) {
        throw ModelError(name + ": the model asks for more memory than there is");
    }
}

}  // namespace freerun
