#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// The title screen's privacy policy panel: hidden as the title starts, shown and hidden by its
/// buttons.
class PrivacyPoricy final : public Behaviour<PrivacyPoricy> {
public:
    static const FieldTable& fields();

    Ref<GameObject> Panel;

    /// Shows the panel.
    void ON();
    /// Hides the panel.
    void OFF();

protected:
    void onStart() override;
};

}  // namespace freerun
