/*
 * Turns controller button and axis events into holds, clicks and key presses through one fixed
 * table of bindings. Button events and axis events both look up the entries they concern and pass
 * through set(), which alone changes the on/off state kept for each binding and acts on the UI or
 * keyboard. Entries may share a target, as A and the right trigger do for /HUD/Accel, so state
 * belongs to the entry and not to the target.
 */
#include "platform/render/GamepadInput.h"

#include <SDL.h>

#include <array>

#include "platform/core/Engine.h"
#include "platform/ui/HeldButtons.h"
#include "platform/ui/PointerInput.h"

namespace freerun {

namespace {

enum class Control { Button, AxisHigh, AxisLow };
/// Hold or click the on-screen button at `target`, or hold the keyboard key `target`.
enum class Action { Hold, Click, Key };

// For the axis controls `id` is an axis number and for Button a button number; the two ranges
// overlap, so `control` has to be checked along with `id`.
struct Binding {
    Control control;
    int id;
    const char* target;
    Action action;
};

// The whole controller layout.
constexpr std::array bindings{
    Binding{Control::Button, SDL_CONTROLLER_BUTTON_A, "/HUD/Accel", Action::Hold},
    Binding{Control::Button, SDL_CONTROLLER_BUTTON_B, "/HUD/Brake", Action::Hold},
    Binding{Control::AxisHigh, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "/HUD/Accel", Action::Hold},
    Binding{Control::AxisHigh, SDL_CONTROLLER_AXIS_TRIGGERLEFT, "/HUD/Brake", Action::Hold},
    Binding{Control::Button, SDL_CONTROLLER_BUTTON_DPAD_LEFT, "/HUD/Left", Action::Hold},
    Binding{Control::Button, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "/HUD/Right", Action::Hold},
    Binding{Control::AxisLow, SDL_CONTROLLER_AXIS_LEFTX, "/HUD/Left", Action::Hold},
    Binding{Control::AxisHigh, SDL_CONTROLLER_AXIS_LEFTX, "/HUD/Right", Action::Hold},
    Binding{Control::Button, SDL_CONTROLLER_BUTTON_START, "/HUD/MusicTab", Action::Click},
    Binding{Control::Button, SDL_CONTROLLER_BUTTON_BACK, "/HUD/PlayTab", Action::Click},
    Binding{Control::Button, SDL_CONTROLLER_BUTTON_Y, "Backspace", Action::Key},
    Binding{Control::Button, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Tab", Action::Key},
};

// An axis counts as pushed past half way, and as let go only back under a third, so a stick
// resting near the line does not chatter the button.
constexpr int pushedAt = 16384;
constexpr int releasedBelow = 10923;

}  // namespace

GamepadInput::GamepadInput(Engine& engine) : engine_(engine), on_(bindings.size(), false) {}

void GamepadInput::button(int button, bool down) {
    for (std::size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i].control == Control::Button && bindings[i].id == button) set(i, down);
}

// One axis may drive two opposite entries. With the stick at −20000, the AxisLow entry sees a push
// of 20000 and turns on, while the AxisHigh entry sees −20000 and turns off if it was on. At
// −12000 both keep the state they had.
void GamepadInput::axis(int axis, int value) {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        if (b.control == Control::Button || b.id != axis) continue;
        int push = b.control == Control::AxisHigh ? value : -value;
        if (!on_[i] && push >= pushedAt) set(i, true);
        else if (on_[i] && push < releasedBelow) set(i, false);
    }
}

void GamepadInput::releaseAll() {
    for (std::size_t i = 0; i < bindings.size(); ++i) set(i, false);
}

void GamepadInput::set(std::size_t index, bool on) {
    // Repeated events stop here, so a click fires once per press and each hold is matched by one
    // release.
    if (on_[index] == on) return;
    on_[index] = on;
    const Binding& b = bindings[index];
    switch (b.action) {
        case Action::Click:
            // A click acts on the press only; its release just clears the state, and a target the
            // scene lacks is passed over.
            if (GameObject* object = on ? engine_.find(b.target) : nullptr)
                engine_.system<PointerInput>().clickObject(*object);
            break;
        case Action::Hold: engine_.system<HeldButtons>().hold(b.target, on); break;
        case Action::Key: engine_.keyboard().setKey(b.target, on); break;
    }
}

}  // namespace freerun
