/*
 * Switches between a running drive and one open panel. Each tab operation sets the time scale, the
 * car sounds, all four panels and the stop and back buttons, so tabs can follow one another in any
 * order without the previous one being undone first. The helpers carry the shared parts:
 * playCars() for going on, stopGame() and showPanelButtons() for the tabs that stop. Which tab is
 * open is not recorded here; it shows only in the objects' active flags.
 */
#include "script/Pose/TabMenu.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Toggle.h"

namespace freerun {

const FieldTable& TabMenu::fields() {
    static const FieldTable table = FieldTable::of<TabMenu>("TabMenu", [](auto& t) {
        t.field("musicPanel", &TabMenu::musicPanel).required()
            .field("speakerPanel", &TabMenu::speakerPanel).required()
            .field("settingPanel", &TabMenu::settingPanel).required()
            .field("returnPanel", &TabMenu::returnPanel).required()
            .field("NA1audio", &TabMenu::NA1audio).required()
            .field("FCaudio", &TabMenu::FCaudio).required()
            .field("T964audio", &TabMenu::T964audio).required()
            .field("GC8audio", &TabMenu::GC8audio).required()
            .field("StopButton", &TabMenu::StopButton).required()
            .field("PlayButton", &TabMenu::PlayButton).required()
            .field("BackButton", &TabMenu::BackButton).required()
            .op("Play", &TabMenu::Play)
            .op("Music", &TabMenu::Music)
            .op("Speaker", &TabMenu::Speaker)
            .op("Setting", &TabMenu::Setting)
            .op("BackToMenu", &TabMenu::BackToMenu);
    });
    return table;
}

// The time scale and the sounds stay as the scene began; only the panels start closed.
void TabMenu::onStart() {
    // PlayButton is not in this list, so it keeps the state it had.
    for (const Ref<GameObject>* o :
         {&musicPanel, &speakerPanel, &settingPanel, &returnPanel, &StopButton, &BackButton})
        (*o)->setActive(false);
}

void TabMenu::Play() {
    returnPanel->setActive(false);
    // Starts all four sources, whichever car is being driven, to match the four that stopGame()
    // stops.
    playCars();
    engine().time().setTimeScale(1);
    for (const Ref<GameObject>* panel : {&musicPanel, &speakerPanel, &settingPanel, &returnPanel})
        (*panel)->setActive(false);
    StopButton->setActive(false);
    // An ordinary state change: the play tab's listeners run only if it was off.
    PlayButton->setIsOn(true);
    BackButton->setActive(false);
}

// Music, Speaker and Setting take the same steps and differ only in which panel ends up active.
// Going from one to another sets the time scale to 0 again and in effect just swaps the panels.
void TabMenu::Music() {
    returnPanel->setActive(false);
    stopGame();
    musicPanel->setActive(true);
    speakerPanel->setActive(false);
    settingPanel->setActive(false);
    returnPanel->setActive(false);
    showPanelButtons();
}

void TabMenu::Speaker() {
    returnPanel->setActive(false);
    stopGame();
    musicPanel->setActive(false);
    speakerPanel->setActive(true);
    settingPanel->setActive(false);
    returnPanel->setActive(false);
    showPanelButtons();
}

void TabMenu::Setting() {
    returnPanel->setActive(false);
    stopGame();
    settingPanel->setActive(true);
    musicPanel->setActive(false);
    speakerPanel->setActive(false);
    returnPanel->setActive(false);
    showPanelButtons();
}

// Unlike the other tabs, the return panel is shown without being hidden first.
void TabMenu::BackToMenu() {
    stopGame();
    returnPanel->setActive(true);
    musicPanel->setActive(false);
    speakerPanel->setActive(false);
    settingPanel->setActive(false);
    showPanelButtons();
}

void TabMenu::playCars() {
    for (const Ref<AudioSource>* car : {&NA1audio, &FCaudio, &T964audio, &GC8audio}) (*car)->play();
}

void TabMenu::stopGame() {
    engine().time().setTimeScale(0);
    for (const Ref<AudioSource>* car : {&NA1audio, &FCaudio, &T964audio, &GC8audio}) (*car)->stop();
}

// Play() and onStart() hide the same two, so a button added here needs hiding in both of them.
void TabMenu::showPanelButtons() {
    StopButton->setActive(true);
    BackButton->setActive(true);
}

}  // namespace freerun
