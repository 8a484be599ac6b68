#pragma once

#include <vector>

namespace freerun {

class Engine;

/// Plays a game controller on the run scenes' on-screen buttons, as fingers on them would:
/// triggers or A/B hold the throttle and brake, the stick or d-pad holds a steering button,
/// Start opens the music tab and Back returns to driving, Y puts the car back on the road and the
/// right shoulder looks back (as Backspace and Tab do). A button that several controls hold
/// (the keyboard's arrows too) is let go when the last of them lets go. Scenes without those
/// buttons ignore the controller.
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
    std::vector<bool> on_;  // by binding, as the table lists them
};

}  // namespace freerun
