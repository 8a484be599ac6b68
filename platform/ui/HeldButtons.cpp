#include "platform/ui/HeldButtons.h"

#include "platform/core/Engine.h"
#include "platform/ui/PointerInput.h"

namespace freerun {

void HeldButtons::hold(const std::string& path, bool on) {
    int& holders = holders_[path];
    if (!on && holders == 0) return;
    holders += on ? 1 : -1;
    PointerInput& pointers = engine_.system<PointerInput>();
    if (on && holders == 1) {
        GameObject* object = engine_.find(path);
        pressed_[path] = object;
        if (object) pointers.pressObject(*object);
    } else if (!on && holders == 0) {
        // Only the button this press reached hears the release: after a scene change the path
        // may name a fresh button that was never pressed.
        if (GameObject* object = pressed_[path].get()) pointers.releaseObject(*object);
        pressed_.erase(path);
    }
}

}  // namespace freerun
