#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/EventBinding.h"

namespace freerun {

/// A value between minValue and maxValue that the player sets by dragging across the slider's
/// rect (the RectTransform on the same object), left end minValue, right end maxValue.
class Slider final : public Behaviour<Slider> {
public:
    static const FieldTable& fields();

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    /// Keeps the value on whole numbers.
    bool wholeNumbers = false;
    /// Fired with the new value each time it changes.
    Event onValueChanged;

    /// Sets the value clamped to the range (rounded when wholeNumbers); a change fires onValueChanged.
    void setValue(float v);
    /// Sets the value clamped and rounded as setValue does, firing nothing: for a component that
    /// shows its own state on the slider (a seek bar, say).
    void setValueWithoutNotify(float v);
    /// Sets the value that canvas x `x` points at across the rect; points beyond an end count as
    /// that end. Without a RectTransform, or with a rect of no width, nothing changes.
    void setValueFromCanvasX(float x);

protected:
    /// An edited range or value takes the value back into the range.
    void onFieldChanged(const std::string&) override { setValue(value); }

private:
    /// `v` taken into the range, rounded when wholeNumbers.
    float constrained(float v) const;
};

}  // namespace freerun
