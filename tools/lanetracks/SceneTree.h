#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Vec3.h"

namespace freerun::lanetracks {

using Json = nlohmann::ordered_json;

/// Reading and writing the parts of a scene or template file that the layouts move, in the
/// file's own order and formatting, so that a rewrite changes only what it moved.
class SceneTree {
public:
    /// The object at `path` ("/Traffic/Tracks"), searched from the roots of `file` (a scene's
    /// "objects", or a template's single root); throws std::runtime_error naming the path if none.
    static Json& object(Json& file, const std::string& path);
    /// The fields of the first component of `type` on `object`; throws if it has none.
    static Json& fields(Json& object, const std::string& type);
    /// Whether `object` has a component of `type`.
    static bool has(const Json& object, const std::string& type);

    /// A vector as the files write one, rounded to `decimals` places.
    static Json vector(Vec3 v, int decimals = 3);
    /// A number rounded to `decimals` places.
    static double rounded(double v, int decimals);
    /// Sets the object's local position and Euler rotation (degrees), keeping its keys' order.
    static void place(Json& object, Vec3 position, Vec3 euler);

    static Json read(const std::string& path);
    /// Written as the game's files are: one space of indent a level, a newline at the end.
    static void write(const std::string& path, const Json& file);
};

}  // namespace freerun::lanetracks
