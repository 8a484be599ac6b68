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
/// No number in a scene or template field goes beyond this either way; the shipped content's
/// largest is 270,000 (a force). Fields with a meaning of their own keep tighter ranges.
constexpr double largestFieldNumber = 1'000'000;
/// No scene or template file describes more objects; the shipped scenes have 2,117 together.
constexpr std::size_t mostObjects = 100'000;
/// No array in a scene or template field holds more items; the shipped content has 77 at most.
constexpr std::size_t mostFieldItems = 100'000;
/// The longest cart track, and the most road one road file lays (m, along its points); the
/// shipped network has 26.5 km of road and its longest track 4 km.
constexpr double longestTrack = 100'000;
/// The longest sound, recorded or made (s): a track of ten minutes.
constexpr double longestSoundSeconds = 600;
/// The largest sound file, in bytes: ten minutes of 48 kHz stereo in 32-bit floats fit.
constexpr std::uintmax_t largestSoundFileBytes = 256u << 20;
/// Sample rates a sound file may have (Hz).
constexpr int lowestSampleRate = 8000;
constexpr int highestSampleRate = 192'000;
/// The longest input script or run (s of game time): a day.
constexpr double longestRunSeconds = 86'400;

}  // namespace limits

}  // namespace freerun
