#include "platform/ui/MusicTrack.h"

#include <cmath>
#include <sstream>

namespace freerun {

void FieldCodec<MusicTrack>::decode(const Value& v, MusicTrack& out, const FieldContext&) {
    if (!v.isObject()) throw FieldError("expected a track object, got " + v.describe());
    for (const auto& [key, value] : v.asObject())
        if (key != "title" && key != "clip" && key != "length")
            throw FieldError("unknown key \"" + key + "\" in a track");
    const Value* title = v.find("title");
    const Value* clip = v.find("clip");
    const Value* length = v.find("length");
    if (!title || !title->isString() || title->asString().empty())
        throw FieldError("a track needs a \"title\" string");
    if (clip && !clip->isString()) throw FieldError("a track's \"clip\" must be a string, got " + clip->describe());
    if (!length || !length->isNumber())
        throw FieldError("track \"" + title->asString() + "\" needs a \"length\" in seconds");
    double seconds = length->asNumber();
    float kept = static_cast<float>(seconds);
    // A track of no length would end on the frame it starts, over and over.
    if (!(kept > 0) || !std::isfinite(kept)) {
        std::ostringstream message;
        message << "track \"" << title->asString() << "\" must have a positive length, got " << seconds;
        throw FieldError(message.str());
    }
    out = {title->asString(), clip ? clip->asString() : "", kept};
}

Value FieldCodec<MusicTrack>::encode(const MusicTrack& track) {
    return Value::Object{{"title", track.title}, {"clip", track.clip}, {"length", track.length}};
}

}  // namespace freerun
