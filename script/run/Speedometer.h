#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

namespace freerun {

class Rigidbody;
class Text;
class Toggle;

/// The speed of the player's car at a glance: a large number, its unit and an arc of lamps that
/// light up to the speed, with "CRUISE" shown while the cruise control is on. The unit is the
/// player's choice (the two toggles; kept in the save store as "SpeedUnit", 0 km/h, 1 mph). The
/// dial hides while the game is stopped, when a menu covers the drive.
class Speedometer final : public Behaviour<Speedometer> {
public:
    static const FieldTable& fields();

    Ref<GameObject> dial;
    Ref<Text> speedText;
    Ref<Text> unitText;
    /// The lamps of the arc: the Image children of this object, lit in order from the first.
    Ref<GameObject> arc;
    Ref<GameObject> cruiseLabel;
    Ref<Toggle> cruiseToggle;
    Ref<Toggle> kmhToggle;
    Ref<Toggle> mphToggle;
    /// The speed at the arc's end, in km/h.
    float fullScale = 300;
    Color litColor{1.0f, 0.55f, 0.15f, 1};
    Color darkColor{0.2f, 0.22f, 0.27f, 0.8f};

    void UseKmh();
    void UseMph();

protected:
    void onStart() override;
    void onFrame() override;

private:
    void useUnit(bool mph);
    /// The car's speed in the chosen unit, or none without a car.
    float shownSpeed();
    void lightArc(float share);

    bool mph_ = false;
    Ref<Rigidbody> car_;
    std::string shown_;
    int lit_ = -1;
};

}  // namespace freerun
