#pragma once

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/ui/Rect.h"

namespace freerun {

/// Clips the element's children to its rect (the RectTransform on the same object): what lies
/// outside is neither drawn nor pressed.
class RectMask final : public Behaviour<RectMask> {
public:
    static const FieldTable& fields();

    /// The canvas rect `object` is clipped to: the intersection of the rects of the active and
    /// enabled masks on it and on its ancestors; none if no such mask is there.
    static std::optional<Rect> clipRectOf(const GameObject& object);
};

}  // namespace freerun
