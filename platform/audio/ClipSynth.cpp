/*
 * Makes a sound from a JSON description: generateFile parses the file, and generate reads its kind
 * and hands the same description to the matching generator.
 */
#include "platform/audio/ClipSynth.h"

#include "platform/audio/ClickSound.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/DescriptionObject.h"
#include "platform/audio/EngineTone.h"
#include "platform/audio/MusicScore.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/NoiseSound.h"
#include "platform/scenes/JsonValue.h"
#include "platform/scenes/SceneError.h"

namespace freerun {

AudioClip ClipSynth::generateFile(const std::string& path) {
    Value description;
    try {
        description = valueFromJson(readJsonFile(path));
    } catch (const SceneError& e) {
        // A file that cannot be read or parsed thus fails with the same type as a bad description.
        throw ClipError(e.what());
    }
    return generate(description, path);
}

AudioClip ClipSynth::generate(const Value& description, const std::string& where) {
    DescriptionObject d(description, where, "");
    const std::string kind = d.choice("kind", {"engine", "music", "click", "noise"});
    if (kind == "engine") return EngineTone::generate(d);
    if (kind == "click") return ClickSound::generate(d);
    if (kind == "noise") return NoiseSound::generate(d);
    // Music is the kind left over, so one added to the list above needs its own branch before this
    // line.
    return MusicSynth::render(MusicScore::read(d));
}

}  // namespace freerun
