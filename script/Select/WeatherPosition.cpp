#include "script/Select/WeatherPosition.h"

#include "platform/core/RegisteredInstance.h"
#include "platform/ui/RectTransform.h"

namespace freerun {

const FieldTable& WeatherPosition::fields() {
    static const FieldTable table = FieldTable::of<WeatherPosition>("WeatherPosition", [](auto& t) {
        t.field("weatherX", &WeatherPosition::weatherX).template needs<RectTransform>();
    });
    return table;
}

WeatherPosition* WeatherPosition::instance() { return RegisteredInstance<WeatherPosition>::get(); }

// The first one wins, so a stray second copy in the scene is never the one the saves read.
void WeatherPosition::onCreated() { RegisteredInstance<WeatherPosition>::claim(*this); }

void WeatherPosition::onFrame() { weatherX = getComponent<RectTransform>()->localPosition().y; }

}  // namespace freerun
