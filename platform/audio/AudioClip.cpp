/*
 * Reads a clip field by asking the field context for the named sound, and writes it back as the
 * clip's own name, with null for none.
 */
#include "platform/audio/AudioClip.h"

namespace freerun {

void FieldCodec<AudioClipRef>::decode(const Value& v, AudioClipRef& out, const FieldContext& ctx) {
    if (v.isNull()) {
        out = nullptr;
        return;
    }
    if (!v.isString()) throw FieldError("expected a sound's name, got " + v.describe());
    out = ctx.clip(v.asString());
}

Value FieldCodec<AudioClipRef>::encode(const AudioClipRef& clip) { return clip ? Value(clip->name) : Value(); }

}  // namespace freerun
