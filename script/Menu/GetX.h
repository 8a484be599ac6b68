#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// The selection screen's enter check: goes on to "FreeRunAI" only while all three lists rest
/// on their middle item.
class GetX final : public Behaviour<GetX> {
public:
    static const FieldTable& fields();

    /// Objects whose UI rects are the moving parts of the course, weather and car lists.
    Ref<GameObject> Course;
    Ref<GameObject> Weather;
    Ref<GameObject> Car;

    /// Loads "FreeRunAI" at once if each list's offset lies strictly between −1 and 1.
    void Enter();
};

}  // namespace freerun
