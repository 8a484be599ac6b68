#pragma once

#include "platform/core/Project.h"

namespace freerun::test {

/// A project whose canvases are laid out at `width` × `height` units.
inline Project canvasProject(int width = 800, int height = 600) {
    Project p;
    p.canvasWidth = width;
    p.canvasHeight = height;
    return p;
}

}  // namespace freerun::test
