/*
 * Lists the picture camera as active while it is enabled and adds up its waiting time frame by
 * frame. Once the wait reaches `delay`, due() holds until markDrawn() ends it for good; enabling
 * again resets neither the wait nor the drawn mark.
 */
#include "platform/render/PictureCamera.h"

#include "platform/core/ActiveComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace freerun {

const FieldTable& PictureCamera::fields() {
    static const FieldTable table = FieldTable::of<PictureCamera>("PictureCamera", [](auto& t) {
        t.field("picture", &PictureCamera::picture)
            .field("width", &PictureCamera::width).range(1, 2048)
            .field("height", &PictureCamera::height).range(1, 2048)
            .field("sky", &PictureCamera::sky)
            .field("sun", &PictureCamera::sun)
            .field("delay", &PictureCamera::delay).range(0, 600)
            .shown("drawn", &PictureCamera::drawn);
    });
    return table;
}

const Camera* PictureCamera::camera() const { return getComponent<Camera>(); }

void PictureCamera::onEnabled() { ActiveComponents<PictureCamera>::of(engine()).join(*this); }

void PictureCamera::onDisabled() { ActiveComponents<PictureCamera>::of(engine()).leave(*this); }

// With a delay of 0.25, frames of 0.1 s make the picture due on the third.
void PictureCamera::onFrame() { waited_ += engine().time().unscaledDeltaTime(); }

}  // namespace freerun
