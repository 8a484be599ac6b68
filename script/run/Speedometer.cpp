/*
 * Shows the car's speed as a number and a row of lamps while the game clock runs. A frame measures
 * the speed in the chosen unit, rewrites the text when the rounded number differs, and lights a
 * matching share of the lamps. The unit, loaded at start and saved when the player picks one,
 * governs the number and the scale alike.
 */
#include "script/run/Speedometer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace freerun {

namespace {
constexpr float kmhPerMetrePerSecond = 3.6f;
constexpr float kmPerMile = 1.609344f;
}  // namespace

const FieldTable& Speedometer::fields() {
    static const FieldTable table = FieldTable::of<Speedometer>("Speedometer", [](auto& t) {
        t.field("dial", &Speedometer::dial).required()
            .field("speedText", &Speedometer::speedText).required()
            .field("unitText", &Speedometer::unitText).required()
            .field("arc", &Speedometer::arc).required()
            .field("cruiseLabel", &Speedometer::cruiseLabel)
            .field("cruiseToggle", &Speedometer::cruiseToggle)
            .field("kmhToggle", &Speedometer::kmhToggle)
            .field("mphToggle", &Speedometer::mphToggle)
            .field("fullScale", &Speedometer::fullScale)
            .field("litColor", &Speedometer::litColor)
            .field("darkColor", &Speedometer::darkColor)
            .state("mph", &Speedometer::mph_)
            .op("UseKmh", &Speedometer::UseKmh)
            .op("UseMph", &Speedometer::UseMph);
    });
    return table;
}

void Speedometer::onStart() {
    useUnit(engine().store().loadInt("SpeedUnit", 0) == 1);
    if (kmhToggle) kmhToggle->setIsOnWithoutNotify(!mph_);
    if (mphToggle) mphToggle->setIsOnWithoutNotify(mph_);
}

void Speedometer::UseKmh() {
    useUnit(false);
    engine().store().saveInt("SpeedUnit", 0);
}

void Speedometer::UseMph() {
    useUnit(true);
    engine().store().saveInt("SpeedUnit", 1);
}

void Speedometer::useUnit(bool mph) {
    mph_ = mph;
    unitText->setText(mph ? "mph" : "km/h");
    // Makes the next running frame write the number again, since no speed's text is empty.
    shown_.clear();
}

void Speedometer::onFrame() {
    const bool driving = engine().time().timeScale() > 0;
    if (dial->activeSelf() != driving) dial->setActive(driving);
    if (!driving) return;
    const float speed = shownSpeed();
    const std::string text = std::to_string(static_cast<int>(std::lround(speed)));
    if (text != shown_) {
        shown_ = text;
        speedText->setText(text);
    }
    // fullScale is in km/h, so miles need it divided too: 160.9344 becomes 100, and a given speed
    // lights the same lamps in both units.
    lightArc(speed / (mph_ ? fullScale / kmPerMile : fullScale));
    if (cruiseLabel && cruiseToggle) {
        const bool cruising = cruiseToggle->isOn;
        if (cruiseLabel->activeSelf() != cruising) cruiseLabel->setActive(cruising);
    }
}

float Speedometer::shownSpeed() {
    // Looks the car up again when it is gone or inactive, so a replacement is followed; without
    // one the speed reads 0.
    if (!car_ || !car_->isActiveAndEnabled()) {
        GameObject* player = engine().findActiveTagged("Player");
        car_ = player ? player->getComponent<Rigidbody>() : nullptr;
    }
    if (!car_) return 0;
    // Vertical motion counts too. 10 m/s is 36 km/h, or about 22.4 mph.
    const float kmh = car_->velocity().magnitude() * kmhPerMetrePerSecond;
    return mph_ ? kmh / kmPerMile : kmh;
}

void Speedometer::lightArc(float share) {
    const auto& lamps = arc->children();
    // Adding 0.5 before the floor rounds to the nearest lamp: with 20 lamps a share of 0.33 gives
    // 6.6 and lights 7. Speeds past full scale light them all.
    const int lit = static_cast<int>(std::floor(std::clamp(share, 0.0f, 1.0f) * static_cast<float>(lamps.size()) + 0.5f));
    if (lit == lit_) return;
    lit_ = lit;
    for (std::size_t i = 0; i < lamps.size(); ++i)
        if (auto* lamp = lamps[i]->getComponent<Image>()) lamp->color = static_cast<int>(i) < lit ? litColor : darkColor;
}

}  // namespace freerun
