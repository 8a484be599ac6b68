#pragma once

#include <map>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace freerun {

class Engine;

/// The on-screen buttons that controls other than pointers hold (keys, a game controller), by
/// object path, as a finger on them would: a button is pressed when the first control holds it
/// and released when the last lets go, so a key and a stick on the same button never fight.
class HeldButtons final : public EngineSystem {
public:
    explicit HeldButtons(Engine& engine) : engine_(engine) {}

    /// One more control holds (`on`) or one lets go of the button at `path`; a path with no
    /// button in the open scenes is held for nothing.
    void hold(const std::string& path, bool on);

private:
    Engine& engine_;
    std::map<std::string, int> holders_;              // controls holding each path now
    std::map<std::string, Ref<GameObject>> pressed_;  // the object each held path pressed
};

}  // namespace freerun
