#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// Buttons that change scene at once, without a loading screen.
class JumpScene final : public Behaviour<JumpScene> {
public:
    static const FieldTable& fields();

    /// Loads "FreeRun6".
    void Run();
    /// Loads "Select".
    void Select();
    /// Loads "Title".
    void Title();
};

}  // namespace freerun
