#include "script/Menu/GetX.h"

#include "platform/scenes/SceneLoader.h"
#include "platform/ui/RectTransform.h"

namespace freerun {

const FieldTable& GetX::fields() {
    static const FieldTable table = FieldTable::of<GetX>("GetX", [](auto& t) {
        t.field("Course", &GetX::Course).required()
            .field("Weather", &GetX::Weather).required()
            .field("Car", &GetX::Car).required()
            .op("Enter", &GetX::Enter);
    });
    return table;
}

void GetX::Enter() {
    for (const Ref<GameObject>* list : {&Course, &Weather, &Car}) {
        // An object that is not a UI rect stands at no offset and fails the check.
        const RectTransform* rect = (*list)->getComponent<RectTransform>();
        if (!rect) return;
        float y = rect->localPosition().y;
        if (!(-1 < y && y < 1)) return;
    }
    engine().scenes().load("FreeRunAI");
}

}  // namespace freerun
