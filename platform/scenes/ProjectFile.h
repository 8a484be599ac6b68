#pragma once

#include <string>

#include "platform/core/Project.h"

namespace freerun {

/// Reads `content/project.json`: {"scenes": [...], "tags": [...], "layers": [...],
/// "fixedStep": 0.02, "canvas": [1280, 720]}; only "scenes" is required. Throws SceneError.
Project readProjectFile(const std::string& path);

}  // namespace freerun
