#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventBinding.h"

namespace freerun {

/// A push button: held down by a pointer, clicked when let go while the pointer is still on it.
class Button final : public Behaviour<Button> {
public:
    static const FieldTable& fields();

    /// A button that is not interactable takes no pointer.
    bool interactable = true;
    Event onPress;
    Event onRelease;
    Event onClick;

    /// A pointer went down on the button: fires onPress.
    void press();
    /// The pointer let go: fires onRelease, then onClick if the pointer is still `inside`.
    void release(bool inside);
};

}  // namespace freerun
