#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/FieldCodec.h"

namespace freerun {

/// One song of a playlist: what the player shows, the clip the music mixer plays, and how long
/// it runs.
struct MusicTrack {
    std::string title;
    /// The sound, or none for a track that is only shown.
    AudioClipRef clip;
    /// In seconds; always positive. A track with a clip lasts as long as the clip.
    float length = 0;
    bool operator==(const MusicTrack&) const = default;
};

/// Written as {"title": "Night Loop", "clip": "music/night_loop"}: a title, and a clip (a sound under
/// content/audio) or, for a track without sound, a positive "length" in seconds; not both, as a
/// clip has its own length. Any other key is refused.
template <>
struct FieldCodec<MusicTrack> {
    static void decode(const Value& v, MusicTrack& out, const FieldContext& ctx);
    static Value encode(const MusicTrack& track);
};

}  // namespace freerun
