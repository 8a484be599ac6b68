#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Toggle;

/// The selection screen's saves: where the three lists stand, and the six branch toggles. The
/// scene binds both operations to its controls; the run scene reads the keys back.
class Selecter final : public Behaviour<Selecter> {
public:
    static const FieldTable& fields();

    Ref<GameObject> weather;
    Ref<GameObject> car;
    Ref<GameObject> course;
    Ref<Toggle> CC;
    Ref<Toggle> NC;
    Ref<Toggle> SC;
    Ref<Toggle> NewCC;
    Ref<Toggle> Loop;
    Ref<Toggle> BR;

    /// Saves the registered car, weather and course offsets as "CarSelect", "WeatherSelect" and
    /// "CourseSelect".
    void weather_location();
    /// Saves each branch toggle as 1 or 0 under its own key.
    void toggleONOFF();

private:
    float CarSelect = 0;
    float WeatherSelect = 0;
    float CourseSelect = 0;
};

}  // namespace freerun
