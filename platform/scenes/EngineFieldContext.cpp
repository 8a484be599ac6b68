/*
 * Answers what field values ask for by passing each question on to the engine's project, scenes,
 * clips, content cache or mixer. It holds no state beyond the engine reference. A SceneError from
 * a template check or a ClipError from a sound lookup leaves as a FieldError with the same text,
 * so the caller meets either as a problem with the field.
 */
#include "platform/scenes/EngineFieldContext.h"

#include "platform/core/Engine.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"

namespace freerun {

const SkyMaterial* EngineFieldContext::sky(const std::string& name) const { return engine_.project().sky(name); }

bool EngineFieldContext::checkTemplate(const std::string& name) const {
    try {
        return engine_.scenes().checkTemplate(name);
    } catch (const SceneError& e) {
        throw FieldError(e.what());
    }
}

std::string EngineFieldContext::contentFile(const std::string& relative) const {
    return engine_.scenes().contentRoot() + "/" + relative;
}

std::shared_ptr<const AudioClip> EngineFieldContext::clip(const std::string& name) const {
    try {
        return engine_.clips().get(name);
    } catch (const ClipError& e) {
        throw FieldError(e.what());
    }
}

std::string EngineFieldContext::commandLineMap() const { return engine_.scenes().commandLineMap(); }

std::shared_ptr<const void> EngineFieldContext::sharedContent(
    const std::string& key, const std::function<std::shared_ptr<const void>()>& make) const {
    return engine_.content().get(key, make);
}

AudioMixer* EngineFieldContext::mixer(const std::string& name) const {
    // The engine's one mixer answers to its fixed name alone; another name gives null, not an
    // exception.
    return name == AudioMixer::name ? &engine_.mixer() : nullptr;
}

}  // namespace freerun
