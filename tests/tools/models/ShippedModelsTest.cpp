/*
 * Runs the Python model tools afresh and compares what they make with the files committed under
 * the content folder, and loads each car model to check its shape, paint, lamps and wheel marks.
 * The tests that run tools write into a Scratch folder, so the committed files are only read. Both
 * directions matter for the models: a committed file must still be made, and a made file must be
 * committed. Python 3 must be on the path for those tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/GltfReader.h"
#include "platform/render/ModelNodes.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

const fs::path content = FREERUN_CONTENT_DIR;
const fs::path source = FREERUN_SOURCE_DIR;

// A file that cannot be opened gives an empty string, so a missing file shows up in the
// comparisons as a difference in bytes.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A folder of the test's own, made afresh and removed after.
struct Scratch {
    // The process id keeps test processes running side by side apart. Two Scratch objects in one
    // process would share the folder, so one must be gone before the next is made.
    fs::path path = fs::temp_directory_path() / ("freerun-models-" + std::to_string(::getpid()));
    Scratch() {
        // Clears what a killed run with the same process id may have left, which would otherwise
        // count as freshly made.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() { fs::remove_all(path); }
};

// Gives the raw status of std::system, 0 when the command succeeded. Only standard output is
// dropped, so a tool's error messages still reach the test log.
int run(const std::string& command) { return std::system((command + " > /dev/null").c_str()); }

TEST(ShippedModels, TheGeneratorMakesTheCommittedModelsByteForByte) {
    Scratch made;
    ASSERT_EQ(run("python3 " + (source / "tools/models/carmodels.py").string() + " " + made.path.string()), 0);
    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content / "models")) {
        if (!entry.is_regular_file()) continue;
        // Taken relative to its own root, a path can be looked up in the other tree:
        // content/models/cars/NA1.glb becomes cars/NA1.glb.
        const fs::path relative = fs::relative(entry.path(), content / "models");
        ASSERT_TRUE(fs::exists(made.path / relative)) << relative << " is no longer made";
        EXPECT_EQ(bytesOf(entry.path()), bytesOf(made.path / relative))
            << relative << " differs from what tools/models/carmodels.py makes: run it and commit both";
        ++compared;
    }
    // The loop above visits committed files only, so a new model without a committed copy is found
    // by walking the other tree.
    for (const auto& entry : fs::recursive_directory_iterator(made.path)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_TRUE(fs::exists(content / "models" / fs::relative(entry.path(), made.path)))
            << fs::relative(entry.path(), made.path) << " is made but not committed";
    }
    // Two empty trees would pass both loops without a single comparison; this floor rules that
    // out.
    EXPECT_GE(compared, 11u);
}

// Every car model is low-poly but shaped, carries its paint and glowing lamps, and marks where
// its wheels go.
TEST(ShippedModels, EachCarIsShapedPaintedLitAndStandsOnFourWheels) {
    for (const char* name : {"cars/NA1", "cars/T964", "cars/FC", "cars/GC8", "traffic/Saloon", "traffic/Hatchback",
                             "traffic/Estate", "traffic/Van", "traffic/Lorry", "traffic/Bus"}) {
        SCOPED_TRACE(name);
        const Model model = GltfReader::read((content / "models" / (std::string(name) + ".glb")).string());
        EXPECT_GT(model.triangleCount(), 500u) << "shaped, not a box";
        EXPECT_LT(model.triangleCount(), 10'000u);
        // Follows the chain of coarser levels until it ends, so a level that lost its paint is
        // found however far down it lies.
        for (const Mesh* level = model.mesh("").get(); level; level = level->coarser.get())
            EXPECT_FALSE(level->paintVertices.empty()) << "painted at every distance";
        for (const char* lamp : {"HeadLamps", "TailLamps"}) {
            const auto mesh = model.mesh(lamp);
            ASSERT_FALSE(mesh->indices.empty()) << lamp;
            // One emission for each position, so front() below has an element to read.
            ASSERT_EQ(mesh->emission.size(), mesh->positions.size()) << lamp;
            EXPECT_GT(mesh->emission.front().r, 0.9f) << lamp << " glow";
        }
        for (auto mount : modelNodes::wheelMounts) EXPECT_TRUE(model.mark(std::string(mount))) << mount;
        // These checks fix the axes: x grows to the right and z forwards.
        const Vec3 left = *model.mark("WheelFL"), right = *model.mark("WheelFR");
        EXPECT_LT(left.x, 0) << "the left wheels on the left";
        EXPECT_GT(right.x, 0);
        EXPECT_GT(left.z, 1) << "the front wheels well ahead of the middle";
        // The origin lies midway between the axles: front wheels at z 1.3 need rear ones at -1.3,
        // to within a millimetre.
        EXPECT_NEAR(model.mark("WheelRL")->z, -left.z, 1e-3f) << "the rear ones as far behind";
        EXPECT_GT(model.mark("HeadLamps")->z, model.mark("TailLamps")->z) << "the head lamps in front";
    }
}

// The flow's templates and the scenes' cars are written by tools from the same descriptions: the
// committed ones are what the tools make now.
TEST(ShippedModels, TheTemplatesAndScenesDrawTheModelsAsTheToolsWireThem) {
    Scratch made;
    fs::create_directories(made.path / "templates");
    ASSERT_EQ(run("python3 " + (source / "tools/templates/flowcars.py").string() + " " + (made.path / "templates").string()), 0);
    // Walks what the tool made, so committed templates that it does not make are left out of the
    // comparison.
    for (const auto& entry : fs::directory_iterator(made.path / "templates"))
        EXPECT_EQ(bytesOf(entry.path()), bytesOf(content / "templates" / entry.path().filename()))
            << entry.path().filename() << " differs from what tools/templates/flowcars.py makes";

    // The second tool is given copies in a folder of their own, apart from the templates made
    // above.
    fs::create_directories(made.path / "content");
    fs::copy(content / "scenes", made.path / "content" / "scenes", fs::copy_options::recursive);
    fs::copy(content / "templates", made.path / "content" / "templates", fs::copy_options::recursive);
    const std::string wired = (made.path / "wired.txt").string();
    ASSERT_EQ(std::system(("python3 " + (source / "tools/models/wiremodels.py").string() + " " +
                           (made.path / "content").string() + " > " + wired).c_str()),
              0);
    EXPECT_EQ(bytesOf(wired), "") << "tools/models/wiremodels.py would change these: run it and commit them";
}

}  // namespace
}  // namespace freerun::test
