/*
 * Supplies the field tables' name lookups, the range check their builders attach to fields, and
 * the context operation arguments are decoded in. Lookups return pointers into the table's own
 * vectors, so a result holds only while the table lives and gains no entries.
 */
#include "platform/core/FieldTable.h"

#include <algorithm>
#include <sstream>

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

// Goes through nested arrays in order and reports the first number that fails; both ends are
// allowed. With 0..1, the value [0.5, 2] gives "must lie in 0..1, got 2".
std::optional<std::string> numberOutOfRange(const Value& value, double min, double max) {
    if (value.isArray()) {
        for (const Value& item : value.asArray())
            if (auto wrong = numberOutOfRange(item, min, max)) return wrong;
        return std::nullopt;
    }
    if (!value.isNumber()) return std::nullopt;  // the field's own type says what it takes
    double n = value.asNumber();
    // Written as a test for being inside, so NaN, which fails both comparisons, is reported as
    // well.
    if (n >= min && n <= max) return std::nullopt;
    std::ostringstream problem;
    problem << "must lie in " << min << ".." << max << ", got " << n;
    return problem.str();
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
