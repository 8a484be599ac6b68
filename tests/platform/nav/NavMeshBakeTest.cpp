/*
 * Checks that a navigation mesh written to disk comes back byte for byte, and that a wrong key or
 * a damaged file gives null instead. The fixture builds a mesh for a small floor, derives a key
 * from the same geometry and settings, and writes the mesh under it before each test; the damage
 * cases then alter the bytes on disk and read again. Plain tests cover how the key reacts to its
 * inputs and whether a scene opened through the engine finds its surfaces already baked.
 */
#include "platform/nav/NavMeshBake.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "script/GameComponents.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

/// A 20 m square of floor at y = 0.
NavGeometry floorSquare() {
    NavGeometry g;
    // Both triangles list their corners so that the cross product of their edges points up: for
    // the first, (0, 0, 20) × (20, 0, 20) has y = +400.
    g.addTriangle({-10, 0, -10}, {-10, 0, 10}, {10, 0, 10});
    g.addTriangle({-10, 0, -10}, {10, 0, 10}, {10, 0, -10});
    return g;
}

class NavMeshBakeFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder; the
        // tests of one process reuse it, hence the wipe first.
        folder = fs::temp_directory_path() / ("navmesh-bake-" + std::to_string(getpid()));
        fs::remove_all(folder);
        std::vector<std::string> notes;
        mesh = NavMeshBuilder::build(floorSquare(), settings, notes);
        // A fatal failure here makes gtest skip the test body, so tests may dereference the mesh
        // without a check of their own.
        ASSERT_NE(mesh, nullptr);
        key = NavMeshBake::keyOf(floorSquare(), settings);
        file = NavMeshBake::fileFor(folder, key);
        ASSERT_TRUE(NavMeshBake::write(file, key, *mesh));
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string bytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary stream truncates the old file and closes at the end of the statement, so a
    // read right after sees the new bytes whole.
    void rewrite(const std::string& b) const { std::ofstream(file, std::ios::binary) << b; }

    NavBuildSettings settings;
    fs::path folder, file;
    std::unique_ptr<NavMeshData> mesh;
    std::uint64_t key = 0;
};

TEST_F(NavMeshBakeFile, GivesTheMeshBackForItsOwnKeyOnly) {
    auto read = NavMeshBake::read(file, key);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->size(), mesh->size());
    // The sizes were asserted equal above; otherwise this comparison could run past the shorter
    // buffer.
    EXPECT_EQ(std::memcmp(read->bytes(), mesh->bytes(), static_cast<std::size_t>(mesh->size())), 0);
    EXPECT_EQ(read->polygonCount(), mesh->polygonCount());
    EXPECT_EQ(NavMeshBake::read(file, key + 1), nullptr) << "another ground's";
    EXPECT_EQ(NavMeshBake::read(folder / "none.navmesh", key), nullptr) << "no file";
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
};

class NavMeshBakeDamage : public NavMeshBakeFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(NavMeshBakeDamage, IsNotLoaded) {
    std::string b = bytes();
    GetParam().apply(b);
    rewrite(b);
    EXPECT_EQ(NavMeshBake::read(file, key), nullptr);
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Files, NavMeshBakeDamage, ::testing::Values(
    Damage{"CutShort", [](std::string& b) { b.resize(b.size() / 2); }},
    Damage{"OneByteOfTheMeshChanged", [](std::string& b) { b[b.size() / 2] ^= 0x40; }},
    Damage{"LongerThanItSays", [](std::string& b) { b += "more"; }},
    Damage{"NotOurs", [](std::string& b) { b[0] = 'X'; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshBake, TheKeyFollowsTheGroundAndTheWalker) {
    const NavBuildSettings settings;
    const std::uint64_t key = NavMeshBake::keyOf(floorSquare(), settings);
    EXPECT_EQ(NavMeshBake::keyOf(floorSquare(), settings), key);
    NavGeometry moved = floorSquare();
    moved.vertices[0].y = 0.01f;
    EXPECT_NE(NavMeshBake::keyOf(moved, settings), key);
    NavBuildSettings wider = settings;
    wider.agentRadius += 0.1f;
    EXPECT_NE(NavMeshBake::keyOf(floorSquare(), wider), key);
}

// The build bakes the shipped scenes' ground, and a scene opened in the game finds that very
// ground's mesh: what it gathers from its colliders then is what the build gathered.
TEST(NavMeshBake, TheShippedPlazaLoadsTheMeshTheBuildBaked) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    Engine engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry, FREERUN_CONTENT_DIR);
    engine.log().setSink([](const std::string&) {});
    engine.scenes().openNow("FreeRunAI");
    const auto surfaces = engine.findAll<NavMeshSurface>();
    // With no surfaces the loop below would pass without checking anything.
    ASSERT_FALSE(surfaces.empty());
    for (const NavMeshSurface* surface : surfaces) {
        EXPECT_TRUE(surface->baked()) << surface->gameObject().path() << ": no baked mesh for its ground in "
                                      << NavMeshBake::builtFolder();
        ASSERT_NE(surface->mesh(), nullptr);
        EXPECT_GT(surface->mesh()->polygonCount(), 0);
    }
}

}  // namespace
}  // namespace freerun
