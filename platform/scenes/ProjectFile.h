#pragma once

#include <string>

#include "platform/core/Project.h"

namespace freerun {

/// Reads `content/project.json`: {"scenes": [...], "tags": [...], "layers": [...],
/// "fixedStep": 0.02, "canvas": [1280, 720]}; only "scenes" is required; and the sky materials of
/// `skies.json` beside it, if there is one. Throws SceneError.
Project readProjectFile(const std::string& path);
/// The project settings in `text`, without skies; `file` names it in errors.
Project parseProjectFile(const std::string& text, const std::string& file);
/// Adds the sky materials in `text` ({"Name": {"zenith": colour, "horizon": colour, "ground":
/// colour}, ...}) to `project`; `file` names it in errors.
void parseSkiesFile(const std::string& text, const std::string& file, Project& project);

}  // namespace freerun
