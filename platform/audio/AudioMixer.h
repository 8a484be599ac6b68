#pragma once

#include <map>
#include <string>

#include "platform/core/FieldCodec.h"

namespace freerun {

/// The game's one mixer ("Mixer"): the groups Master, BGM (music) and SE (engines and effects),
/// BGM and SE going through Master, and the exposed parameters "BGM" and "SE", each the level of
/// its group in decibels (0 full, −80 silence).
class AudioMixer {
public:
    static constexpr const char* name = "Mixer";

    /// Sets the exposed parameter `parameter` to `decibels`; false if there is no such parameter.
    bool SetFloat(const std::string& parameter, float decibels);
    /// The exposed parameter's level in decibels, through `decibels`; false if there is none.
    bool GetFloat(const std::string& parameter, float& decibels) const;
    /// Whether `group` is one of the mixer's groups.
    static bool hasGroup(const std::string& group);
    /// The linear gain of everything routed to `group`: its level and those of the groups it goes
    /// through, 10^(dB/20) each; −80 dB or less is silence. An unknown group plays at full level.
    float groupGain(const std::string& group) const;
    /// Every exposed parameter and its level, for dumps.
    const std::map<std::string, float>& parameters() const { return parameters_; }

private:
    std::map<std::string, float> parameters_{{"BGM", 0.0f}, {"SE", 0.0f}};
};

/// Written as the mixer's name, "Mixer"; any other name is refused.
template <>
struct FieldCodec<AudioMixer*> {
    static void decode(const Value& v, AudioMixer*& out, const FieldContext& ctx);
    static Value encode(AudioMixer* mixer);
};

}  // namespace freerun
