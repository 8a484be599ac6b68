#include "platform/core/FieldTable.h"

#include <algorithm>

namespace freerun {

namespace {
class PlainValues final : public FieldContext {
public:
    GameObject* resolveObject(const std::string&) const override { return nullptr; }
    const SkyMaterial* sky(const std::string&) const override { return nullptr; }
    bool checkTemplate(const std::string&) const override { return false; }
    std::string contentFile(const std::string& relative) const override { return relative; }
    std::shared_ptr<const AudioClip> clip(const std::string&) const override {
        throw FieldError("an operation's argument cannot be a sound");
    }
    AudioMixer* mixer(const std::string&) const override { return nullptr; }
};
}  // namespace

const FieldContext& detail::plainValues() {
    static const PlainValues context;
    return context;
}

const FieldInfo* FieldTable::field(const std::string& name) const {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](auto& f) { return f.name == name; });
    return it == fields_.end() ? nullptr : &*it;
}

const OperationInfo* FieldTable::operation(const std::string& name) const {
    auto it = std::find_if(operations_.begin(), operations_.end(),
                           [&](auto& o) { return o.name == name; });
    return it == operations_.end() ? nullptr : &*it;
}

}  // namespace freerun
