#include "script/run/FadeInImage.h"

#include "platform/ui/Image.h"

namespace freerun {

const FieldTable& FadeInImage::fields() {
    static const FieldTable table = FieldTable::of<FadeInImage>("FadeInImage", [](auto& t) {
        t.state("me", &FadeInImage::me)
            .field("fadeIn", &FadeInImage::fadeIn)
            .field("fadeSpeed", &FadeInImage::fadeSpeed)
            .template needs<Image>();
    });
    return table;
}

void FadeInImage::onStart() {
    me = &gameObject();
    engine().log().write("MustFirstStart Start");
}

// Stepped with physics, so a paused game (time scale 0, no steps) holds the fade.
void FadeInImage::onStep() {
    Image* image = me->getComponent<Image>();
    image->color.a += engine().time().deltaTime() * fadeSpeed;
    if (image->color.a < 0) me->setActive(false);
}

}  // namespace freerun
