#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class Camera;

/// The setting panel's five graphics levels: each sets how far the main camera draws. The choice
/// lives in the camera only and is not saved.
class Setting final : public Behaviour<Setting> {
public:
    static const FieldTable& fields();

    /// Far clip distances of the levels, in metres.
    float VeryL = 1500;
    float L = 3000;
    float M = 4500;
    float H = 6000;
    float VeryH = 7500;

    /// Each sets the far clip of the camera found at start to its level's distance (nothing if
    /// there was no main camera then).
    void VeryLow();
    void Low();
    void Medium();
    void High();
    void VeryHigh();

protected:
    void onStart() override;

private:
    void setFarClip(float distance);

    Ref<Camera> cam;
};

}  // namespace freerun
