#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Changes its UI image's alpha at a constant rate each physics step, unclamped, and switches its
/// object off once the alpha has dropped below 0.
class FadeInImage final : public Behaviour<FadeInImage> {
public:
    static const FieldTable& fields();

    bool fadeIn = true;
    /// Alpha change per second; negative fades out.
    float fadeSpeed = 1;

protected:
    void onStart() override;
    void onStep() override;

private:
    Ref<GameObject> me;
};

}  // namespace freerun
