/*
 * Checks PNG writing by decoding the file again with stb_image, and framebuffer capture by reading
 * back colours cleared into known areas. The writing tests need only a temporary folder. The
 * capture test needs the shared GL context and is skipped without one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include <epoxy/gl.h>
#include <unistd.h>

#include "platform/render/gl/Screenshot.h"
#include "tests/platform/render/gl/GlTestContext.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace freerun::test {
namespace {

// The process id in the folder's name keeps test processes running at once from overwriting each
// other's files.
std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("freerun-screenshot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

TEST(ScreenshotTest, APngReadsBackPixelForPixel) {
    // 3 × 2: a row of red, green, blue over a row of grey, white, half-transparent black.
    const std::vector<std::uint8_t> pixels = {255, 0,   0,   255, 0,   255, 0,   255, 0, 0, 255, 255,
                                              128, 128, 128, 255, 255, 255, 255, 255, 0, 0, 0,   128};
    const auto path = scratch("picture.png");
    Screenshot::writePng(path.string(), pixels, 3, 2);

    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes the decoded buffer RGBA whatever the file holds, so its 3 × 2 ×
    // 4 = 24 bytes match `pixels` in length.
    stbi_uc* read = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + pixels.size()), pixels);
    stbi_image_free(read);
}

TEST(ScreenshotTest, AWriteThatCannotHappenSaysWhy) {
    const std::vector<std::uint8_t> onePixel = {1, 2, 3, 4};
    // A 2 × 1 picture needs 8 bytes and gets 4.
    EXPECT_THROW(Screenshot::writePng(scratch("short.png").string(), onePixel, 2, 1), std::runtime_error);
    EXPECT_THROW(Screenshot::writePng(scratch("empty.png").string(), {}, 0, 0), std::runtime_error);
    try {
        Screenshot::writePng("/nonexistent-folder/shot.png", onePixel, 1, 1);
        FAIL() << "no error for a folder that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/shot.png"), std::string::npos) << e.what();
    }
}

TEST(ScreenshotTest, CaptureReadsTopRowFirstAndOpaque) {
    if (!GlTestContext::shared()) GTEST_SKIP() << GlTestContext::failure();
    // Lower half red, upper half half-transparent blue, by scissored clears.
    glEnable(GL_SCISSOR_TEST);
    // GL counts y from the bottom, so this box is rows 0 to 31, the lower half of 64. Clears obey
    // the scissor box.
    glScissor(0, 0, GlTestContext::width, GlTestContext::height / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, GlTestContext::height / 2, GlTestContext::width, GlTestContext::height / 2);
    glClearColor(0, 0, 1, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The context is shared by the tests, and a scissor left on would clip later drawing.
    glDisable(GL_SCISSOR_TEST);

    const auto pixels = Screenshot::capture(GlTestContext::width, GlTestContext::height);
    ASSERT_EQ(pixels.size(), std::size_t(GlTestContext::width * GlTestContext::height * 4));
    // The first four bytes are the top left pixel, the last four the bottom right.
    const std::vector<std::uint8_t> top(pixels.begin(), pixels.begin() + 4), bottom(pixels.end() - 4, pixels.end());
    // Blue was cleared with alpha 0.5, yet 255 is expected: capture must return opaque pixels.
    EXPECT_EQ(top, (std::vector<std::uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_THROW(Screenshot::capture(0, GlTestContext::height), std::runtime_error);
}

}  // namespace
}  // namespace freerun::test
