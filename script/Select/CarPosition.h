#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Watches the car list of the selection screen: the vertical offset of its own moving UI rect,
/// taken every frame, tells which item the list shows.
class CarPosition final : public Behaviour<CarPosition> {
public:
    static const FieldTable& fields();
    /// The one registered CarPosition, or null once its object has gone.
    static CarPosition* instance();

    /// The offset taken in the latest frame.
    float carX = 0;

protected:
    void onCreated() override;
    void onFrame() override;
};

}  // namespace freerun
