#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Watches the weather list of the selection screen: the vertical offset of its own moving UI rect,
/// taken every frame, tells which item the list shows.
class WeatherPosition final : public Behaviour<WeatherPosition> {
public:
    static const FieldTable& fields();
    /// The one registered WeatherPosition, or null once its object has gone.
    static WeatherPosition* instance();

    /// The offset taken in the latest frame.
    float weatherX = 0;

protected:
    void onCreated() override;
    void onFrame() override;
};

}  // namespace freerun
