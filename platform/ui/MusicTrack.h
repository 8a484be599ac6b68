#pragma once

#include <string>

#include "platform/core/FieldCodec.h"

namespace freerun {

/// One song of a playlist: what the player shows, the clip the music mixer plays, and how long
/// it runs.
struct MusicTrack {
    std::string title;
    /// A clip name under the content's audio ("music/night_loop").
    std::string clip;
    /// In seconds; always positive.
    float length = 0;
    bool operator==(const MusicTrack&) const = default;
};

/// Written as {"title": "Night Loop", "clip": "music/night_loop", "length": 183.5}. A title and a
/// positive length are required, the clip may be left out; any other key is refused.
template <>
struct FieldCodec<MusicTrack> {
    static void decode(const Value& v, MusicTrack& out, const FieldContext& ctx);
    static Value encode(const MusicTrack& track);
};

}  // namespace freerun
