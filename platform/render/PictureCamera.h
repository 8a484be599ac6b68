#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SkyMaterial.h"

namespace freerun {

class Camera;
class Light;

/// Makes the Camera on its object draw into a picture of its own, `width` × `height` pixels, that
/// an Image shows by naming it as its sprite (a car's card on the selection screen, say). The
/// picture is drawn once, `delay` seconds of unscaled time after the camera starts (so what it
/// looks at can settle), under `sky` (the scene's own when unset) and lit by `sun`, active or not
/// (the scene's strongest active light when unset). Until then, an Image naming it shows its
/// colour alone.
class PictureCamera final : public Behaviour<PictureCamera> {
public:
    static const FieldTable& fields();

    std::string picture;
    int width = 256;
    int height = 160;
    const SkyMaterial* sky = nullptr;
    Ref<Light> sun;
    float delay = 0.25f;

    /// The camera to draw from, if its object has one.
    const Camera* camera() const;
    /// Whether the picture is due to be drawn now.
    bool due() const { return !drawn_ && waited_ >= delay; }
    /// The renderer drew it.
    void markDrawn() { drawn_ = true; }
    bool drawn() const { return drawn_; }

protected:
    void onEnabled() override;
    void onDisabled() override;
    /// Per frame, counting the wait on unscaled time.
    void onFrame() override;

private:
    float waited_ = 0;
    bool drawn_ = false;
};

}  // namespace freerun
