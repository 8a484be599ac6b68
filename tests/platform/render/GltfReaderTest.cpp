#include "platform/render/GltfReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

#include "tests/support/GltfText.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

using Primitive = GltfText::Primitive;

/// One triangle in glTF's z = 0 plane, wound to face +z as glTF winds a front face.
Primitive triangle(int material = -1, bool normals = true) {
    Primitive p{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, material};
    if (normals) p.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    return p;
}

Model parse(GltfText& gltf) { return GltfReader::parse(GltfText::bytes(gltf.text()), ".", "test.gltf"); }

/// Every triangle's (b − a) × (c − a) points the way its corners' normals face, as the game's meshes
/// are wound.
void expectFrontsAlongNormals(const Mesh& mesh) {
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                   c = mesh.positions[mesh.indices[t + 2]];
        const Vec3 front = Vec3::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) EXPECT_GT(Vec3::dot(front, mesh.normals[mesh.indices[t + k]]), 0) << "triangle " << t / 3;
    }
}

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// With normals given or made flat, a triangle comes out mirrored (x → −x), still facing +z and
// wound as the game winds a front face.
TEST(GltfReaderTest, ATriangleIsMirroredIntoTheGamesAxes) {
    for (bool normals : {true, false}) {
        GltfText gltf;
        gltf.node("Body", gltf.mesh({triangle(-1, normals)}));
        const Model model = parse(gltf);
        const Mesh& mesh = *model.mesh("");
        ASSERT_EQ(mesh.indices.size(), 3u) << "normals " << normals;
        std::vector<Vec3> corners;
        for (std::uint32_t i : mesh.indices) corners.push_back(mesh.positions[i]);
        EXPECT_TRUE(std::find(corners.begin(), corners.end(), Vec3{-1, 0, 0}) != corners.end());
        EXPECT_TRUE(std::find(corners.begin(), corners.end(), Vec3{0, 1, 0}) != corners.end());
        for (std::uint32_t i : mesh.indices) expectNear(mesh.normals[i], {0, 0, 1});
        expectFrontsAlongNormals(mesh);
    }
}

// A model's left side (glTF's +x, the model facing +z) is the game's left: −x.
TEST(GltfReaderTest, TheModelsLeftStaysOnItsLeft) {
    GltfText gltf;
    const int red = gltf.material("Left", {1, 0, 0, 1}), blue = gltf.material("Right", {0, 0, 1, 1});
    Primitive left{{{2, 0, 0}, {3, 0, 0}, {2, 1, 0}}, {}, {}, red};
    Primitive right{{{-3, 0, 0}, {-2, 0, 0}, {-3, 1, 0}}, {}, {}, blue};
    gltf.node("Body", gltf.mesh({left, right}));
    const Model model = parse(gltf);
    const Mesh& mesh = *model.mesh("");
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        EXPECT_EQ(mesh.colors[i].r > 0.5f, mesh.positions[i].x < 0) << "vertex " << i;
    expectFrontsAlongNormals(mesh);
}

// Translation, rotation and scale apply child first; a mirroring scale keeps the fronts facing out.
TEST(GltfReaderTest, NodeTransformsPlaceTheirMeshes) {
    GltfText gltf;
    const int m = gltf.mesh({Primitive{{{1, 0, 0}, {1, 1, 0}, {1, 0, 1}}, {}, {}, -1}});
    const double half = std::sqrt(0.5);
    // A quarter turn about y takes glTF's +x to −z.
    const int child = gltf.node("Turned", m, {}, {0, half, 0, half}, {2, 2, 2});
    gltf.node("Moved", -1, {1, 2, 3}, {}, {}, {child});
    gltf.node("Mirrored", m, {}, {}, {-1, 1, 1});
    const Model model = parse(gltf);
    const Mesh& mesh = *model.mesh("");
    ASSERT_EQ(mesh.positions.size(), 6u);  // flat: three corners a triangle
    std::vector<Vec3> placed(mesh.positions.begin(), mesh.positions.end());
    const bool turnedFirst = std::any_of(placed.begin(), placed.end(), [](Vec3 p) {
        return std::abs(p.x + 1) < 1e-5f && std::abs(p.y - 2) < 1e-5f && std::abs(p.z - 1) < 1e-5f;
    });
    EXPECT_TRUE(turnedFirst) << "(1, 0, 0) scaled, turned, moved to (1, 2, 1) and mirrored to (−1, 2, 1)";
    const bool mirroredTwice = std::any_of(placed.begin(), placed.end(), [](Vec3 p) { return p == Vec3{1, 0, 0}; });
    EXPECT_TRUE(mirroredTwice) << "a node mirrored in x comes out unmirrored";
    expectFrontsAlongNormals(mesh);
}

// Each material colours its own vertices in display values, and the paint's vertices are marked
// for a copy's paint to replace; emission is kept per vertex, none where nothing glows.
TEST(GltfReaderTest, MaterialsColourTheirVerticesAndThePaintIsMarked) {
    GltfText gltf;
    const int paint = gltf.material("Paint", {0.2, 0.2, 0.2, 1});
    const int lamp = gltf.material("Lamp", {1, 1, 1, 1}, {1, 0, 0});
    gltf.node("Body", gltf.mesh({triangle(paint), triangle(lamp)}));
    const Model model = parse(gltf);
    const auto plain = model.mesh("");
    ASSERT_EQ(plain->positions.size(), 6u);
    ASSERT_EQ(plain->emission.size(), 6u);
    EXPECT_NEAR(plain->colors[0].r, 0.4845f, 1e-3f) << "linear 0.2 shows as sRGB's 0.48";
    EXPECT_EQ(plain->emission[0], (Color{0, 0, 0, 1}));
    EXPECT_EQ(plain->colors[3], (Color{1, 1, 1, 1}));
    EXPECT_EQ(plain->emission[3], (Color{1, 0, 0, 1}));
    EXPECT_EQ(plain->paintVertices, (std::vector<std::uint32_t>{0, 1, 2})) << "only the paint, not the lamp";
}

// The root nodes "Far" and "Farthest" hold the model again for the distance: each part's mesh
// leads down a chain of its coarser versions, each marking its own paint; a part a level lacks is
// drawn by the finer one, and the marks come from the full model alone.
TEST(GltfReaderTest, CoarserLevelsChainBehindEachPartAndMarkTheirPaint) {
    GltfText gltf;
    const int paint = gltf.material("Paint", {0.2, 0.2, 0.2, 1}), trim = gltf.material("Trim", {0, 0, 0, 1});
    const int full = gltf.mesh({triangle(paint), triangle(trim)}), one = gltf.mesh({triangle(paint)});
    gltf.node("Body", full);
    gltf.node("TailLamps", gltf.mesh({triangle(trim), triangle(trim)}), {0, 0.7, -2});
    gltf.node("Far", -1, {}, {}, {}, {gltf.node("Body", one), gltf.node("TailLamps", one, {0, 0, 5})});
    gltf.node("Farthest", -1, {}, {}, {}, {gltf.node("Shell", one)});
    const Model model = parse(gltf);

    const auto body = model.mesh("");
    EXPECT_EQ(body->indices.size(), 6u) << "the levels' triangles stay out of the full mesh";
    ASSERT_TRUE(body->coarser);
    EXPECT_EQ(body->coarserFrom, 40);
    EXPECT_EQ(body->coarser->indices.size(), 3u);
    ASSERT_TRUE(body->coarser->coarser) << "any node under a level's root draws its body";
    EXPECT_EQ(body->coarser->coarserFrom, 120);
    EXPECT_FALSE(body->coarser->coarser->coarser);

    const auto lamps = model.mesh("TailLamps");
    ASSERT_TRUE(lamps->coarser);
    EXPECT_EQ(lamps->coarserFrom, 40);
    EXPECT_FALSE(lamps->coarser->coarser) << "the farthest level has no lamps: the far ones go on";
    EXPECT_EQ(model.mark("TailLamps"), (Vec3{0, 0.7f, -2}));

    const std::vector<std::uint32_t> firstTriangle{0, 1, 2};
    for (const Mesh* level = body.get(); level; level = level->coarser.get())
        EXPECT_EQ(level->paintVertices, firstTriangle) << "the trim stays unpainted at every level";
    EXPECT_TRUE(lamps->paintVertices.empty());
    EXPECT_EQ(lamps->coarser->paintVertices, firstTriangle) << "a level's part marks its own paint";
    EXPECT_FALSE(lamps->coarser->castsShadows) << "a lamp at every level";
}

// Wheel mounts mark where the wheels go and their own wheels are not drawn; lamps are parts of
// their own, within the body's shadow, casting none; both mark where they stand, mirrored.
TEST(GltfReaderTest, NamedNodesMarkTheWheelsAndKeepTheLampsApart) {
    GltfText gltf;
    const int m = gltf.mesh({triangle()});
    gltf.node("Body", m);
    gltf.node("WheelFL", m, {0.8, 0.3, 1.2});
    gltf.node("TailLamps", m, {0, 0.7, -2});
    const Model model = parse(gltf);
    EXPECT_EQ(model.mesh("")->indices.size(), 3u) << "the wheel's own triangle is left out";
    EXPECT_EQ(model.mesh("TailLamps")->indices.size(), 3u);
    EXPECT_TRUE(model.mesh("HeadLamps")->indices.empty());
    EXPECT_TRUE(model.mesh("")->castsShadows);
    EXPECT_FALSE(model.mesh("TailLamps")->castsShadows);
    EXPECT_EQ(model.mark("WheelFL"), (Vec3{-0.8f, 0.3f, 1.2f}));
    EXPECT_EQ(model.mark("TailLamps"), (Vec3{0, 0.7f, -2}));
    EXPECT_FALSE(model.mark("Body"));
}

/// A folder of the test's own, made afresh.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("freerun-gltf-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path / "model");
    }
    ~Folder() { fs::remove_all(path); }
};

struct RefusedCase {
    const char* name;
    std::function<void(GltfText&)> change;
    /// Writes the file into `folder` and returns its path; none: the text with its buffer inside.
    std::function<std::string(GltfText&, const fs::path& folder)> write;
    const char* said;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedModelTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedModelTest, IsRefusedNamingTheFile) {
    Folder folder;
    GltfText gltf;
    gltf.node("Body", gltf.mesh({triangle()}));
    if (GetParam().change) GetParam().change(gltf);
    std::string file = "test.gltf";
    try {
        if (GetParam().write) {
            file = GetParam().write(gltf, folder.path);
            GltfReader::read(file);
        } else {
            GltfReader::parse(GltfText::bytes(gltf.text()), folder.path.string(), file);
        }
        FAIL() << "read";
    } catch (const ModelError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(file, 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().said), std::string::npos) << message;
    }
}

std::string writeAs(GltfText& gltf, const fs::path& folder, const std::string& binUri) {
    gltf.write((folder / "model").string(), "car", binUri);
    return (folder / "model" / "car.gltf").string();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedModelTest,
    ::testing::Values(
        RefusedCase{"not glTF", nullptr,
                    [](GltfText&, const fs::path& folder) {
                        std::ofstream(folder / "broken.gltf") << "{\"asset\": [1, 2";
                        return (folder / "broken.gltf").string();
                    },
                    "broken.gltf"},
        RefusedCase{"a missing buffer", nullptr,
                    [](GltfText& g, const fs::path& f) { return writeAs(g, f, "missing.bin"); }, "missing.bin"},
        // The buffer exists, one folder up: outside the model's own.
        RefusedCase{"a buffer outside the model's folder", nullptr,
                    [](GltfText& g, const fs::path& f) {
                        g.write(f.string(), "outside");
                        return writeAs(g, f, "../outside.bin");
                    },
                    "outside the model's folder"},
        RefusedCase{"an extension it needs", [](GltfText& g) { g.json()["extensionsRequired"] = {"KHR_draco_mesh_compression"}; },
                    nullptr, "KHR_draco_mesh_compression"},
        RefusedCase{"an index past the last vertex",
                    [](GltfText& g) { g.node("More", g.mesh({Primitive{triangle().positions, {}, {0, 1, 3}, -1}})); },
                    nullptr, "index past its last vertex"},
        RefusedCase{"an accessor longer than its view", [](GltfText& g) { g.json()["accessors"][0]["count"] = 1000; },
                    nullptr, "run past the end"},
        RefusedCase{"a node that is its own ancestor",
                    [](GltfText& g) {
                        g.json()["nodes"][0]["children"] = {0};
                        g.json()["scenes"] = {{{"nodes", {0}}}};
                    },
                    nullptr, "reached twice"},
        RefusedCase{"nothing to draw", [](GltfText& g) { g.json()["nodes"][0].erase("mesh"); }, nullptr, "no triangles"},
        RefusedCase{"JSON nested too deep",
                    [](GltfText& g) {
                        nlohmann::json deep = 1;
                        for (int i = 0; i < 150; ++i) deep = nlohmann::json::array({deep});
                        g.json()["extras"] = deep;
                    },
                    nullptr, "deep"},
        RefusedCase{"a binary file longer than it is", nullptr,
                    [](GltfText&, const fs::path& folder) {
                        const std::uint32_t header[5] = {0x46546C67, 2, 1u << 30, 2, 0x4E4F534A};
                        std::ofstream(folder / "short.glb", std::ios::binary)
                            .write(reinterpret_cast<const char*>(header), sizeof header);
                        return (folder / "short.glb").string();
                    },
                    "longer than it is"}));

}  // namespace
}  // namespace freerun::test
