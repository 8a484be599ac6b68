#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace freerun {

class Engine;

/// Plays a game controller on the run scenes' on-screen buttons, as fingers on them would:
/// triggers or A/B hold the throttle and brake, the stick or d-pad holds a steering button,
/// Start opens the music tab and Back returns to driving. A button that several controls hold
/// is let go when the last of them lets go. Scenes without those buttons ignore the controller.
class GamepadInput {
public:
    explicit GamepadInput(Engine& engine);

    /// Controller button `button` (an SDL_GameControllerButton) went down or up.
    void button(int button, bool down);
    /// Controller axis `axis` (an SDL_GameControllerAxis) stands at `value`, −32768..32767.
    void axis(int axis, int value);
    /// A controller went away: lets go of everything held.
    void releaseAll();

private:
    /// Binding `index` of the table turned on or off.
    void set(std::size_t index, bool on);

    Engine& engine_;
    std::vector<bool> on_;                       // by binding, as the table lists them
    std::map<std::string, int> holders_;         // by button path: controls holding it now
    std::map<std::string, Ref<GameObject>> pressed_;  // the object each held path pressed
};

}  // namespace freerun
