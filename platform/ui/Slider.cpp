/*
 * Keeps a number within a range and reports its changes, whether it is set directly or from a
 * pointer's place across the slider's rect.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace freerun {

const FieldTable& Slider::fields() {
    static const FieldTable table = FieldTable::of<Slider>("Slider", [](auto& t) {
        t.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("value", &Slider::value)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("onValueChanged", &Slider::onValueChanged);
    });
    return table;
}

float Slider::constrained(float v) const {
    // An editor may leave the ends swapped; the range is still the span between them.
    float next = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(next) : next;
}

void Slider::setValue(float v) {
    float next = constrained(v);
    // Setting the same value again stays silent, so a listener that writes the value back does not
    // start an endless round of events.
    if (next == value) return;
    value = next;
    onValueChanged.fire(value);
}

void Slider::setValueWithoutNotify(float v) { value = constrained(v); }

void Slider::setValueFromCanvasX(float x) {
    const RectTransform* rect = getComponent<RectTransform>();
    if (!rect) return;
    Rect r = rect->canvasRect();
    // Guards the division below.
    if (r.width <= 0) return;
    float along = std::clamp((x - r.x) / r.width, 0.0f, 1.0f);
    // With a rect from x 100 to 300 and a range of 0 to 10, a pointer at 150 is a quarter along
    // and gives 2.5, or 3 with wholeNumbers.
    setValue(minValue + along * (maxValue - minValue));
}

}  // namespace freerun
