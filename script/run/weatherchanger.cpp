#include "script/run/weatherchanger.h"

namespace freerun {

const FieldTable& weatherchanger::fields() {
    static const FieldTable table = FieldTable::of<weatherchanger>("weatherchanger", [](auto& t) {
        t.state("Weather", &weatherchanger::Weather)
            .field("sunset", &weatherchanger::sunset)
            .field("daytime", &weatherchanger::daytime)
            .field("eMorning", &weatherchanger::eMorning)
            .field("sunsetLight", &weatherchanger::sunsetLight).required()
            .field("dayLight", &weatherchanger::dayLight).required()
            .field("emorningLight", &weatherchanger::emorningLight).required();
    });
    return table;
}

// The saved value is the weather list's scroll offset, so each setting owns a band of offsets. An
// offset on a band's edge or between bands keeps the sky and lights as the scene authored them.
void weatherchanger::onStart() {
    SaveStore& store = engine().store();
    if (store.hasKey("WeatherSelect")) Weather = store.loadFloat("WeatherSelect", 0);
    if (-50 < Weather && Weather < 50) apply(sunset, true, false, false);
    if (80 < Weather && Weather < 150) apply(daytime, false, true, false);
    if (-250 < Weather && Weather < -150) apply(eMorning, false, false, true);
}

void weatherchanger::apply(const SkyMaterial* sky, bool sunsetOn, bool dayOn, bool emorningOn) {
    gameObject().scene()->setSky(sky);
    sunsetLight->setActive(sunsetOn);
    dayLight->setActive(dayOn);
    emorningLight->setActive(emorningOn);
}

}  // namespace freerun
