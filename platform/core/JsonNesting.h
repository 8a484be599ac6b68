#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace freerun {

/// How deeply arrays and objects may nest in any JSON file the game reads. The shipped files
/// reach 19 levels; reading a tree and dropping it again recurses once a level, so a deeper file
/// is refused before it is parsed instead of running the stack out.
constexpr int maxJsonNesting = 100;

/// Where `text` first opens an array or object deeper than maxJsonNesting, as "line L, column C",
/// or nothing. Brackets inside strings do not count; a malformed text is left to the parser.
std::optional<std::string> jsonNestingTooDeep(std::string_view text);

/// The problem to report for a file whose nesting is too deep at `where`.
std::string jsonNestingProblem(const std::string& where);

}  // namespace freerun
