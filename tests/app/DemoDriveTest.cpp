/*
 * Starts the game binary with no display to reach and checks what it prints, returns and writes.
 * One test lets the demo drive run to its end and looks at its log, pictures and save folder; the
 * other asks for a windowed run and expects a refusal with a hint. The fixture changes the
 * environment before the binary starts, because a child process inherits it, and puts it back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/HeadlessBinary.h"

namespace freerun::test {
namespace {

/// The game started where no display answers: the variables that name one are gone for the
/// scope, and the save folder is the test's own.
class NoDisplay : public Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // nullopt marks a variable that was unset, so TearDown removes it again instead of
            // leaving it set to an empty string.
            kept_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            ::unsetenv(name);
        }
        ::setenv("XDG_DATA_HOME", path("data").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : kept_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        Headless::TearDown();
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

/// A PNG's width and height from its header, or 0 × 0 if it is not one.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A missing or short file fails the read and also ends here.
    if (!in || std::string(reinterpret_cast<char*>(header) + 1, 3) != "PNG") return {0, 0};
    // Width and height are big-endian words at bytes 16 and 20 of a PNG. 1280 is stored as 00 00
    // 05 00, and 5 << 8 gives 1280.
    auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {word(16), word(20)};
}

TEST_F(NoDisplay, ThePlainGameRunsTheDemoDriveTellingItAndTakingPictures) {
    RunResult r = freerun("--demo-dir " + path("pictures"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* told : {"here is the demo drive", "s  Title\n", "s  Select\n", "s  FreeRun6\n", "driving T964 at",
                             "traffic cars within", "demo over after"})
        EXPECT_NE(r.out.find(told), std::string::npos) << told << "\n" << r.out;
    // Skipping leaves the test here, so without GL the log has been checked but neither the
    // pictures nor the save folder.
    if (r.out.find("no pictures on this machine") != std::string::npos)
        GTEST_SKIP() << "no GL to draw the pictures with:\n" << r.out;
    for (const char* picture : {"1-title", "2-select", "3-drive", "4-drive", "5-drive"}) {
        auto file = dir / "pictures" / (std::string(picture) + ".png");
        EXPECT_EQ(pngSize(file), (std::pair{1280, 720})) << file;
        EXPECT_NE(r.out.find("picture: " + file.string()), std::string::npos) << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "freerun")) << "the tour keeps the player's saves untouched";
}

TEST_F(NoDisplay, AskedForAWindowedRunItSaysSoAndSuggestsHeadless) {
    // No --headless here, so a window is needed even for three frames.
    RunResult r = freerun("--save " + path("save.sqlite") + " --frames 3");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("cannot open the game window"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace freerun::test
