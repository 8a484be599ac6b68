#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Watches the course list of the selection screen: the vertical offset of its own moving UI rect,
/// taken every frame, tells which item the list shows.
class CoursePosition final : public Behaviour<CoursePosition> {
public:
    static const FieldTable& fields();
    /// The one registered CoursePosition, or null once its object has gone.
    static CoursePosition* instance();

    /// The offset taken in the latest frame.
    float courseX = 0;

protected:
    void onCreated() override;
    void onFrame() override;
};

}  // namespace freerun
