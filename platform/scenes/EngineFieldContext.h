#pragma once

#include "platform/core/FieldCodec.h"

namespace freerun {

class Engine;

/// What field values find through the engine: its project's skies, the content's templates,
/// files and sounds, and its mixer. Where references lead (the objects being built, or the open
/// scenes) is the deriving context's to say.
class EngineFieldContext : public FieldContext {
public:
    explicit EngineFieldContext(Engine& engine) : engine_(engine) {}
    const SkyMaterial* sky(const std::string& name) const override;
    bool checkTemplate(const std::string& name) const override;
    std::string contentFile(const std::string& relative) const override;
    std::shared_ptr<const AudioClip> clip(const std::string& name) const override;
    AudioMixer* mixer(const std::string& name) const override;
    std::string commandLineMap() const override;
    /// Kept in the engine's content cache, for every scene and template to share.
    std::shared_ptr<const void> sharedContent(const std::string& key,
                                              const std::function<std::shared_ptr<const void>()>& make) const override;

protected:
    Engine& engine_;
};

}  // namespace freerun
