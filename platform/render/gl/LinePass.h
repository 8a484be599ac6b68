#pragma once

#include <cstdint>

#include "platform/render/gl/ShaderProgram.h"

namespace freerun {

class WorldLines;

/// Draws the world lines in their colours, unlit, hidden where the scene stands in front of them.
/// Made and destroyed with a GL context current.
class LinePass {
public:
    LinePass();
    ~LinePass();
    LinePass(const LinePass&) = delete;
    LinePass& operator=(const LinePass&) = delete;

    /// Draws `lines` through `viewProjection` (column-major) over the depth the scene left.
    void draw(const WorldLines& lines, const float* viewProjection);

private:
    ShaderProgram program_;
    unsigned vertexArray_ = 0, buffer_ = 0;
    std::uint64_t uploaded_ = static_cast<std::uint64_t>(-1);
    int vertices_ = 0;
};

}  // namespace freerun
