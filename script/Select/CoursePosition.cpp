#include "script/Select/CoursePosition.h"

#include "platform/core/RegisteredInstance.h"
#include "platform/ui/RectTransform.h"

namespace freerun {

const FieldTable& CoursePosition::fields() {
    static const FieldTable table = FieldTable::of<CoursePosition>("CoursePosition", [](auto& t) {
        t.field("courseX", &CoursePosition::courseX).template needs<RectTransform>();
    });
    return table;
}

CoursePosition* CoursePosition::instance() { return RegisteredInstance<CoursePosition>::get(); }

// The first one wins, so a stray second copy in the scene is never the one the saves read.
void CoursePosition::onCreated() { RegisteredInstance<CoursePosition>::claim(*this); }

void CoursePosition::onFrame() { courseX = getComponent<RectTransform>()->localPosition().y; }

}  // namespace freerun
