/*
 * Makes an image or a text label pulse by rewriting its alpha each frame. onStart looks for an
 * image first and a label second and notes which it found; onFrame passes that target's current
 * colour through GetAlphaColor. Each such call moves the shared phase on, so a second call in one
 * frame would speed up the pulse.
 */
#include "script/Menu/Blink.h"

#include <cmath>

namespace freerun {

void FieldCodec<Blink::ObjType>::decode(const Value&, Blink::ObjType&, const FieldContext&) {
    throw FieldError("is kept by the blink, not set");
}

Value FieldCodec<Blink::ObjType>::encode(Blink::ObjType type) {
    return type == Blink::ObjType::IMAGE ? "IMAGE" : "TEXT";
}

const FieldTable& Blink::fields() {
    static const FieldTable table = FieldTable::of<Blink>("Blink", [](auto& t) {
        t.field("speed", &Blink::speed)
            .field("transparetnt1", &Blink::transparetnt1)
            .field("transparetnt2", &Blink::transparetnt2)
            .state("text", &Blink::text)
            .state("image", &Blink::image)
            .state("time", &Blink::time)
            .state("thisObjType", &Blink::thisObjType);
    });
    return table;
}

void Blink::onStart() {
    if (Image* own = getComponent<Image>()) {
        thisObjType = ObjType::IMAGE;
        image = own;
    } else if (Text* own = getComponent<Text>()) {
        thisObjType = ObjType::TEXT;
        text = own;
    }
}

void Blink::onFrame() {
    // Another component may have set the colour since the last frame: only alpha is ours.
    if (thisObjType == ObjType::IMAGE) {
        if (image) image->color = GetAlphaColor(image->color);
    } else if (text) {
        text->color = GetAlphaColor(text->color);
    }
}

Color Blink::GetAlphaColor(Color colour) {
    // At the default speed of 2 the phase gains 3 radians a second, a full pulse in about 2.1
    // seconds.
    time += engine().time().deltaTime() * 1.5f * speed;
    // With transparetnt2 at 0.5 and transparetnt1 at 0.3 the alpha runs between 0.2 and 0.8.
    colour.a = transparetnt2 + transparetnt1 * std::sin(time);
    return colour;
}

}  // namespace freerun
