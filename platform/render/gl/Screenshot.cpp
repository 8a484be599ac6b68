/*
 * Reads the framebuffer back into memory as RGBA bytes and writes such bytes out as a PNG. capture
 * returns the layout writePng expects, so its result can be passed straight on with the same width
 * and height.
 */
#include "platform/render/gl/Screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace freerun {

namespace {

// Widens before multiplying: 40000 × 20000 × 4 is 3,200,000,000, more than a 32-bit int holds.
std::size_t byteCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::vector<std::uint8_t> Screenshot::capture(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("cannot capture a " + std::to_string(width) + " x " + std::to_string(height) +
                                 " screenshot");
    // Errors left over from earlier calls must not be blamed on the read.
    while (glGetError() != GL_NO_ERROR) continue;
    std::vector<std::uint8_t> pixels(byteCount(width, height));
    // Rows must be packed without padding to fit the vector. At width 3 a row is 12 bytes, which
    // an alignment of 8 left by other code would stretch to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR)
        throw std::runtime_error("reading the framebuffer for a screenshot failed (GL error " + std::to_string(error) +
                                 ")");
    // GL reads bottom row first; pictures start at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from the outside in: at height 5, rows 0 and 4 and then 1 and 3 trade places, and
    // row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    // Overwrites the alpha that blending left in the framebuffer, which would otherwise make parts
    // of the picture see-through.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

void Screenshot::writePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() != byteCount(width, height))
        throw std::runtime_error("cannot write " + path + ": " + std::to_string(pixels.size()) +
                                 " bytes are not a " + std::to_string(width) + " x " + std::to_string(height) +
                                 " RGBA picture");
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0)
        throw std::runtime_error("cannot write the screenshot " + path);
}

}  // namespace freerun
