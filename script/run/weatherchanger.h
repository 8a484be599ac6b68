#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SkyMaterial.h"

namespace freerun {

/// Sets the run's sky and leaves one of three light objects active, from the weather the
/// selection screen saved: sunset, daytime or early morning. It acts once, before the first frame.
class weatherchanger final : public Behaviour<weatherchanger> {
public:
    static const FieldTable& fields();

private:
    float Weather = 0;

public:
    /// Sky materials of the three settings.
    const SkyMaterial* sunset = nullptr;
    const SkyMaterial* daytime = nullptr;
    const SkyMaterial* eMorning = nullptr;

private:
    // The light objects of the three settings, set from the scene only.
    Ref<GameObject> sunsetLight;
    Ref<GameObject> dayLight;
    Ref<GameObject> emorningLight;

protected:
    void onStart() override;

private:
    /// Puts `sky` behind the scene, then switches the sunset, day and early-morning lights.
    void apply(const SkyMaterial* sky, bool sunsetOn, bool dayOn, bool emorningOn);
};

}  // namespace freerun
