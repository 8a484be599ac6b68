#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Value.h"

namespace freerun {

/// Conversions between the file format and field values; only platform sources and the app
/// include this header.
Value valueFromJson(const nlohmann::json& json);
nlohmann::json jsonFromValue(const Value& value);

/// Parses `text`; a syntax error, or nesting deeper than maxJsonNesting, throws SceneError naming
/// `file`, the line and the column.
nlohmann::json parseJsonFile(const std::string& text, const std::string& file);
/// The whole text of the file at `path`; an unreadable file, or one over limits::largestFileBytes,
/// throws SceneError.
std::string readTextFile(const std::string& path);
/// Reads and parses the file at `path`; an unreadable file throws SceneError.
nlohmann::json readJsonFile(const std::string& path);

}  // namespace freerun
