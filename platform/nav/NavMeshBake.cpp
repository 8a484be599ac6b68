/*
 * Stores built navigation meshes in files and loads them back, each tied to a key computed from
 * the inputs of the build. A caller gets the key from keyOf, the path from fileFor, and then uses
 * read or write. Both sides work out the same digest over header and mesh bytes, so a change to
 * the layout must be made in both.
 */
#include "platform/nav/NavMeshBake.h"

#include <recastnavigation/DetourAlloc.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Digest.h"
#include "platform/nav/NavMeshData.h"

#if !defined(FREERUN_NAV_BUILDER_VERSION) || !defined(FREERUN_BUILT_NAVMESHES)
#error "the build names the navigation mesh builder's version and the folder it bakes the content's meshes in"
#endif

namespace freerun {

namespace {

namespace fs = std::filesystem;

constexpr char magic[8] = {'F', 'R', 'N', 'A', 'V', 'M', 'S', '1'};

/// The file: the magic, the key, the mesh's size, its bytes and a digest of all before it.
struct Header {
    // Written and read as raw memory, in the machine's own byte order. The three 8-byte fields
    // leave no padding, which matters as the whole struct is digested.
    char magic[8];
    std::uint64_t key;
    std::uint64_t size;
};

}  // namespace

// Each count goes in ahead of its array, marking where vertices end and triangles begin. Anything
// new that affects the built mesh must be added here, or old files will be taken for current ones.
std::uint64_t NavMeshBake::keyOf(const NavGeometry& geometry, const NavBuildSettings& settings) {
    Digest key;
    key.add(FREERUN_NAV_BUILDER_VERSION, std::strlen(FREERUN_NAV_BUILDER_VERSION));
    for (float f : {settings.agentRadius, settings.agentHeight, settings.maxSlope, settings.cellSize}) key.addValue(f);
    key.addValue(geometry.vertices.size());
    key.add(geometry.vertices.data(), geometry.vertices.size() * sizeof(Vec3));
    key.addValue(geometry.triangles.size());
    key.add(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
    return key.value();
}

fs::path NavMeshBake::builtFolder() { return FREERUN_BUILT_NAVMESHES; }

fs::path NavMeshBake::fileFor(const fs::path& folder, std::uint64_t key) {
    Digest name;
    name.addValue(key);
    return folder / (name.hex() + ".navmesh");
}

std::unique_ptr<NavMeshData> NavMeshBake::read(const fs::path& file, std::uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return nullptr;
    if (std::memcmp(header.magic, magic, sizeof magic) != 0 || header.key != key) return nullptr;
    std::error_code failed;
    // The length must match exactly: a 1000-byte mesh needs 24 + 1000 + 8 = 1032 bytes. The
    // INT32_MAX limit keeps the cast to int below from overflowing.
    if (fs::file_size(file, failed) != sizeof header + header.size + sizeof(std::uint64_t) || failed ||
        header.size > static_cast<std::uint64_t>(INT32_MAX))
        return nullptr;
    const int size = static_cast<int>(header.size);
    auto* bytes = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!bytes) return nullptr;
    auto mesh = std::make_unique<NavMeshData>(bytes, size);
    std::uint64_t stored = 0;
    if (!in.read(reinterpret_cast<char*>(bytes), size) || !in.read(reinterpret_cast<char*>(&stored), sizeof stored))
        return nullptr;
    Digest digest;
    digest.addValue(header);
    digest.add(bytes, header.size);
    // std::move is needed because a conditional expression does not move a local by itself, and a
    // unique_ptr cannot be copied.
    return digest.value() == stored ? std::move(mesh) : nullptr;
}

bool NavMeshBake::write(const fs::path& file, std::uint64_t key, const NavMeshData& mesh) {
    Header header{};
    std::memcpy(header.magic, magic, sizeof magic);
    header.key = key;
    header.size = static_cast<std::uint64_t>(mesh.size());
    Digest digest;
    digest.addValue(header);
    digest.add(mesh.bytes(), header.size);
    const std::uint64_t check = digest.value();
    std::error_code failed;
    fs::create_directories(file.parent_path(), failed);
    // Writing under another name keeps a half-written mesh from ever standing at the final path.
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(mesh.bytes()), mesh.size());
        out.write(reinterpret_cast<const char*>(&check), sizeof check);
        // Flushing brings out write errors before the rename; a file that failed to open ends here
        // too. The enclosing block closes the stream first, so the rename acts on a finished file.
        if (!out.flush()) return false;
    }
    fs::rename(part, file, failed);
    return !failed;
}

}  // namespace freerun
