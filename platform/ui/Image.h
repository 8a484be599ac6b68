#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

namespace freerun {

/// A flat picture filling its element's rect: a named sprite tinted by `color`, or the colour alone,
/// with corners rounded by `cornerRadius` and a soft shadow `shadow` canvas units wide falling below
/// it; an `outline` above 0 draws only a frame that wide round the inside of the rect. On a button
/// or a toggle it lightens while the mouse is over it and darkens while it is held down.
class Image final : public Behaviour<Image> {
public:
    static const FieldTable& fields();

    Color color;
    /// The sprite's name: a picture a PictureCamera draws. Empty, or a picture not drawn yet,
    /// draws a plain block of colour.
    std::string sprite;
    float cornerRadius = 0;
    float shadow = 0;
    float outline = 0;
};

}  // namespace freerun
