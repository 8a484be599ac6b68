/*
 * Keeps a level in decibels for each exposed parameter and turns those levels into the linear gain
 * of a group. A fixed table says which group feeds which and which parameter sets it. groupGain
 * walks that table from the group up to Master, multiplying in what SetFloat last stored.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace freerun {

namespace {

/// At or below this level a group is silent, as the mixer's faders go no lower.
constexpr float silence = -80;

/// Each group's parent and the exposed parameter that sets its level (none for Master).
struct Group {
    const char* name;
    const char* parent;
    const char* parameter;
};
// Each parameter named here must also be a key of parameters_, since groupGain looks it up with
// at(), which throws for a missing key.
constexpr Group groups[] = {{"Master", nullptr, nullptr}, {"BGM", "Master", "BGM"}, {"SE", "Master", "SE"}};

const Group* findGroup(const std::string& name) {
    for (const Group& g : groups)
        if (name == g.name) return &g;
    return nullptr;
}

}  // namespace

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    // find, unlike operator[], does not add an unknown name to the map.
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    it->second = decibels;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    decibels = it->second;
    return true;
}

bool AudioMixer::hasGroup(const std::string& group) { return findGroup(group) != nullptr; }

float AudioMixer::groupGain(const std::string& group) const {
    float gain = 1;
    for (const Group* g = findGroup(group); g; g = g->parent ? findGroup(g->parent) : nullptr) {
        if (!g->parameter) continue;
        float level = parameters_.at(g->parameter);
        if (level <= silence) return 0;
        // BGM at −20 dB gives 10^(−1) = 0.1; Master has no parameter, so the result stays 0.1.
        gain *= std::pow(10.0f, level / 20.0f);
    }
    return gain;
}

void FieldCodec<AudioMixer*>::decode(const Value& v, AudioMixer*& out, const FieldContext& ctx) {
    if (!v.isString()) throw FieldError("expected the mixer's name, got " + v.describe());
    AudioMixer* mixer = ctx.mixer(v.asString());
    if (!mixer) throw FieldError("no mixer \"" + v.asString() + "\" (the game's mixer is \"" + AudioMixer::name + "\")");
    out = mixer;
}

Value FieldCodec<AudioMixer*>::encode(AudioMixer* mixer) { return mixer ? Value(AudioMixer::name) : Value(); }

}  // namespace freerun
