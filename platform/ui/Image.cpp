#include "platform/ui/Image.h"

namespace freerun {

const FieldTable& Image::fields() {
    static const FieldTable table = FieldTable::of<Image>("Image", [](auto& t) {
        t.field("color", &Image::color).field("sprite", &Image::sprite);
    });
    return table;
}

}  // namespace freerun
