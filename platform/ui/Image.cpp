/*
 * Describes the image's settings to the field system, limiting corner radius, shadow and outline
 * to 0 to 1000; the drawing is done elsewhere, from these values.
 */
#include "platform/ui/Image.h"

namespace freerun {

const FieldTable& Image::fields() {
    static const FieldTable table = FieldTable::of<Image>("Image", [](auto& t) {
        t.field("color", &Image::color)
            .field("sprite", &Image::sprite)
            .field("cornerRadius", &Image::cornerRadius).range(0, 1000)
            .field("shadow", &Image::shadow).range(0, 1000)
            .field("outline", &Image::outline).range(0, 1000);
    });
    return table;
}

}  // namespace freerun
