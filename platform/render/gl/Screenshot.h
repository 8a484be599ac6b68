#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace freerun {

/// Pictures of what has been drawn, and PNG files of them.
class Screenshot {
public:
    /// The bottom-left `width` × `height` pixels of the current context's read framebuffer as
    /// RGBA bytes, top row first, every pixel opaque. Throws std::runtime_error for an empty size
    /// or when GL refuses the read.
    static std::vector<std::uint8_t> capture(int width, int height);
    /// Writes `pixels` (RGBA, top row first, `width` × `height`) to a PNG file at `path`; throws
    /// std::runtime_error naming the path if the size does not match or the file cannot be written.
    static void writePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height);
};

}  // namespace freerun
