#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Lets the screen turn on its own to landscape-left from the moment its scene starts; the
/// permission then holds for the rest of the run.
class YokoKotei final : public Behaviour<YokoKotei> {
public:
    static const FieldTable& fields();

protected:
    void onStart() override;
};

}  // namespace freerun
