/*
 * Describes the light's fields in a table built on first use, and keeps the light in its engine's
 * active list from enabling until disabling.
 */
#include "platform/render/Light.h"

#include "platform/core/ActiveComponents.h"

namespace freerun {

const FieldTable& Light::fields() {
    static const FieldTable table = FieldTable::of<Light>("Light", [](auto& t) {
        t.field("color", &Light::color).field("intensity", &Light::intensity).range(0, 100).field("ambient", &Light::ambient);
    });
    return table;
}

void Light::onEnabled() { ActiveComponents<Light>::of(engine()).join(*this); }

void Light::onDisabled() { ActiveComponents<Light>::of(engine()).leave(*this); }

}  // namespace freerun
