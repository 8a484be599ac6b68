#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

namespace freerun {

/// A flat picture filling its element's rect: a named sprite tinted by `color`, or the colour alone.
class Image final : public Behaviour<Image> {
public:
    static const FieldTable& fields();

    Color color;
    /// The sprite's name; empty draws a plain block of colour.
    std::string sprite;
};

}  // namespace freerun
