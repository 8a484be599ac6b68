#include "platform/render/Light.h"

namespace freerun {

const FieldTable& Light::fields() {
    static const FieldTable table = FieldTable::of<Light>("Light", [](auto& t) {
        t.field("color", &Light::color).field("intensity", &Light::intensity).range(0, 100).field("ambient", &Light::ambient);
    });
    return table;
}

}  // namespace freerun
