/*
 * Drives a confirmation panel and, once the answer is yes, raises a quit flag on the engine's
 * screen state.
 */
#include "script/Title/QuitGame.h"

#include "platform/core/Engine.h"

namespace freerun {

const FieldTable& QuitGame::fields() {
    static const FieldTable table = FieldTable::of<QuitGame>("QuitGame", [](auto& t) {
        t.field("quitPanel", &QuitGame::quitPanel).required()
            .op("Ask", &QuitGame::Ask)
            .op("Stay", &QuitGame::Stay)
            .op("Quit", &QuitGame::Quit);
    });
    return table;
}

void QuitGame::onStart() { quitPanel->setActive(false); }

void QuitGame::Ask() { quitPanel->setActive(true); }

void QuitGame::Stay() { quitPanel->setActive(false); }

// This only sets a flag and returns, so code after the call still runs.
void QuitGame::Quit() { engine().screen().quitRequested = true; }

}  // namespace freerun
