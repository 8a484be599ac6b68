#pragma once

#include <cstddef>
#include <cstdint>

namespace freerun {

/// Bounds on what content files may ask for, far beyond anything the shipped content needs, so
/// that a mistyped or hostile number is refused at load with a message instead of costing minutes
/// or gigabytes.
namespace limits {

/// The world is at most 100 km across: no position lies further than this from the origin (m).
constexpr double worldExtent = 100'000;
/// No rotation written in a file goes round more than ten times (degrees).
constexpr double largestAngle = 3600;
/// Object scales stay within this factor either way.
constexpr double largestScale = 10'000;
/// The largest content file the game reads, in bytes; the biggest shipped scene is 350 KB.
constexpr std::uintmax_t largestFileBytes = 64u << 20;
/// No array in a scene or template field holds more items; the shipped content has 77 at most.
constexpr std::size_t mostFieldItems = 100'000;
/// The longest sound, recorded or made (s): a track of ten minutes.
constexpr double longestSoundSeconds = 600;
/// The longest input script or run (s of game time): a day.
constexpr double longestRunSeconds = 86'400;

}  // namespace limits

}  // namespace freerun
