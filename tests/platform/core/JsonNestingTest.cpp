/*
 * Puts JSON nested far too deep before several readers of game files and checks that it is refused
 * with file and line named, not by running out of stack. The depth counter is tried alone first;
 * then each case of the table sets ten thousand brackets into a text of the shape its reader
 * expects. Readers that take text get it straight, those that take a path find it written in a
 * folder made for the case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/JsonNesting.h"
#include "platform/input/InputScript.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneFile.h"
#include "platform/world/RoadDescription.h"
#include "tests/support/Recorder.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

// For 3 levels this is "[[[]]]": properly closed, so depth is all there is to refuse.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonNesting, CountsOnlyBracketsOutsideStrings) {
    EXPECT_FALSE(jsonNestingTooDeep(nested(maxJsonNesting)));
    EXPECT_EQ(jsonNestingTooDeep("{\"a\":\n" + nested(maxJsonNesting + 1) + "}"), "line 2, column 100");
    // Brackets and escaped quotes inside strings open nothing.
    EXPECT_FALSE(jsonNestingTooDeep("[\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"]"));
}

/// One reader of the game's files, given the whole text of a file it reads.
struct Reader {
    const char* what;
    /// Where the deep part goes: the text around "@".
    const char* shape;
    const char* fileName;
    // Where the reader works on text, the path only serves as the name to report.
    std::function<void(const std::string& text, const fs::path& file)> read;
};

void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.what; }

void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

ComponentRegistry& recorderOnly() {
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.add<Recorder>();
        return r;
    }();
    return registry;
}

class EveryReader : public ::testing::TestWithParam<Reader> {
protected:
    void SetUp() override {
        // The name of a case holds a slash, as in RefusesDeepNestingNamingTheFile/case0, so this
        // is a folder below one shared by the cases; TearDown() removes the shared one and the
        // next SetUp() makes it again.
        dir = fs::temp_directory_path() / ("freerun-nesting-" + std::to_string(::getpid())) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir.parent_path()); }
    fs::path dir;
};

// Ten thousand levels in twenty kilobytes ran the stack out of every reader.
TEST_P(EveryReader, RefusesDeepNestingNamingTheFile) {
    // A copy, since replace() changes it. A shape without "@" would make find() give npos and
    // replace() throw.
    std::string shape = GetParam().shape;
    std::string text = shape.replace(shape.find('@'), 1, nested(10'000));
    fs::path file = dir / GetParam().fileName;
    try {
        GetParam().read(text, file);
        FAIL() << "read a file nested 10,000 deep";
    } catch (const std::exception& e) {
        std::string message = e.what();
        EXPECT_NE(message.find(file.string() + ": arrays and objects nest deeper than 100 levels at line 1"),
                  std::string::npos)
            << message;
    }
}

// The deep part may sit where a list is wrong anyway, as in "seconds", yet the message must be
// about depth, so that check has to come before the values are looked at.
INSTANTIATE_TEST_SUITE_P(Table, EveryReader, ::testing::Values(
    Reader{"scene", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"numbers": @}}]}]})",
           "Scene.json", [](const std::string& text, const fs::path& file) {
               SceneFile(recorderOnly(), Project{}).parseScene(text, file.string());
           }},
    Reader{"template", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "fields": {"label": @}}]}]})",
           "Template.json", [](const std::string& text, const fs::path& file) {
               writeFile(file, text);
               SceneFile(recorderOnly(), Project{}).readTemplate(file.string());
           }},
    Reader{"project", R"({"scenes": @})", "project.json", [](const std::string& text, const fs::path& file) {
               writeFile(file, text);
               readProjectFile(file.string());
           }},
    Reader{"skies", R"({"Noon": {"zenith": @}})", "skies.json", [](const std::string& text, const fs::path& file) {
               writeFile(file, text);
               // The skies are read by way of the project beside them, so a valid project.json is
               // needed, and the error must still name skies.json.
               writeFile(file.parent_path() / "project.json", R"({"scenes": ["A"]})");
               readProjectFile((file.parent_path() / "project.json").string());
           }},
    Reader{"road", R"({"roads": [{"name": "R", "points": @, "width": 8, "lanes": 2}]})", "Road.json",
           [](const std::string& text, const fs::path& file) { RoadDescription::parse(text, file.string()); }},
    Reader{"sound", R"({"kind": "click", "sampleRate": 22050, "seconds": @})", "click.json",
           [](const std::string& text, const fs::path& file) {
               writeFile(file, text);
               ClipSynth::generateFile(file.string());
           }},
    Reader{"input script", R"([{"at": 1, "set": "/A", "component": "Recorder", "field": "numbers", "value": @}])",
           "input.json", [](const std::string& text, const fs::path& file) {
               writeFile(file, text);
               InputScript::load(file);
           }}
), [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace freerun::test
