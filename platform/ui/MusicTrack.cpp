/*
 * Turns a playlist track's written form into a MusicTrack and back. Decoding checks the keys and
 * title first, then takes the length from one of two sources: the decoded clip, or the written
 * number of seconds. Both branches assign `out` as their last step, so a track refused with a
 * FieldError leaves the caller's old value untouched.
 */
#include "platform/ui/MusicTrack.h"

#include <cmath>
#include <sstream>

namespace freerun {

void FieldCodec<MusicTrack>::decode(const Value& v, MusicTrack& out, const FieldContext& ctx) {
    if (!v.isObject()) throw FieldError("expected a track object, got " + v.describe());
    for (const auto& [key, value] : v.asObject())
        if (key != "title" && key != "clip" && key != "length")
            throw FieldError("unknown key \"" + key + "\" in a track");
    const Value* title = v.find("title");
    const Value* clip = v.find("clip");
    const Value* length = v.find("length");
    if (!title || !title->isString() || title->asString().empty())
        throw FieldError("a track needs a \"title\" string");
    if (clip && length)
        throw FieldError("track \"" + title->asString() + "\" has a clip, which has its own length: leave \"length\" out");
    if (clip) {
        MusicTrack track{title->asString(), nullptr, 0};
        FieldCodec<AudioClipRef>::decode(*clip, track.clip, ctx);
        // Written as a negated comparison so that a NaN length is refused along with zero and
        // negative ones.
        if (!track.clip || !(track.clip->length() > 0))
            throw FieldError("track \"" + title->asString() + "\": its clip has no sound");
        track.length = track.clip->length();
        out = std::move(track);
        return;
    }
    if (!length || !length->isNumber())
        throw FieldError("track \"" + title->asString() + "\" needs a \"clip\" or a \"length\" in seconds");
    double seconds = length->asNumber();
    // The check below runs on the float that is stored, not on the double that was read: 1e-60 is
    // positive as a double but becomes 0 as a float, and is refused.
    float kept = static_cast<float>(seconds);
    // A track of no length would end on the frame it starts, over and over.
    if (!(kept > 0) || !std::isfinite(kept)) {
        std::ostringstream message;
        message << "track \"" << title->asString() << "\" must have a positive length, got " << seconds;
        throw FieldError(message.str());
    }
    out = {title->asString(), nullptr, kept};
}

Value FieldCodec<MusicTrack>::encode(const MusicTrack& track) {
    Value::Object o{{"title", track.title}, {"length", track.length}};
    if (track.clip) o["clip"] = FieldCodec<AudioClipRef>::encode(track.clip);
    return o;
}

}  // namespace freerun
