#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"

namespace freerun {

class Engine;

/// Plays the arrow keys on the run scenes' on-screen driving buttons, as fingers on them would:
/// Left and Right hold the steering buttons, Up the throttle and Down the brake, for as long as
/// the key is down. Scenes without those buttons (a controller that reads the keys itself)
/// ignore it. It reads the keyboard after the frame's keys have arrived, so it joins the frame
/// after the input script.
class KeyboardButtons final : public EngineSystem {
public:
    explicit KeyboardButtons(Engine& engine);

    void input() override;

private:
    Engine& engine_;
    std::vector<bool> held_;  // by binding, as the table lists them
};

}  // namespace freerun
