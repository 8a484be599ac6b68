#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Tells the player why a run has no car, and shows the way back: in its first frame, once every
/// spawner has placed what it places, `notice` is shown if no active object is tagged "Player".
class NoCarNotice final : public Behaviour<NoCarNotice> {
public:
    static const FieldTable& fields();

    /// The message and its buttons back to the selection screen and the title.
    Ref<GameObject> notice;

protected:
    void onStart() override;
    void onFrame() override;

private:
    bool looked_ = false;
};

}  // namespace freerun
