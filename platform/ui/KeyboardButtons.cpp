/*
 * Polls a fixed table of keys on each input() and passes changes, not states, on to HeldButtons.
 */
#include "platform/ui/KeyboardButtons.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/ui/HeldButtons.h"

namespace freerun {

namespace {

struct Binding {
    const char* key;
    const char* path;
};

// The whole keyboard layout of the touch-driven runs.
constexpr std::array bindings{
    Binding{"LeftArrow", "/HUD/Left"},
    Binding{"RightArrow", "/HUD/Right"},
    Binding{"UpArrow", "/HUD/Accel"},
    Binding{"DownArrow", "/HUD/Brake"},
};

}  // namespace

// All keys start as up, so one already down at the first input() counts as a press.
KeyboardButtons::KeyboardButtons(Engine& engine) : engine_(engine), held_(bindings.size(), false) {}

void KeyboardButtons::input() {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const bool down = engine_.keyboard().held(bindings[i].key);
        // HeldButtons counts holders, so reporting a held key again would raise a count that one
        // release could not bring back to zero.
        if (down == held_[i]) continue;
        held_[i] = down;
        engine_.system<HeldButtons>().hold(bindings[i].path, down);
    }
}

}  // namespace freerun
