/*
 * Exercises the scripts behind the pause screen: stopping and resuming time and sound, switching
 * tab panels, showing the music player and the toggle marks, and choosing how far the camera
 * draws. Each test builds its objects in a new TestEngine, links them through the scripts' public
 * fields and runs a frame where start-up behaviour matters. It then clicks a button, calls a
 * method directly or looks up an operation by name in the script's table. TabBar and DrawDistance
 * hold the larger setups. Recorder's journal is static and outlives an engine, so TabBar clears it
 * once its setup is done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "script/Pose/MusicPlayerONOFF.h"
#include "script/Pose/ON_OFF_control.h"
#include "script/Pose/Pause.h"
#include "script/Pose/Setting.h"
#include "script/Pose/TabMenu.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// A looping engine sound of a second, so that a player's place in it shows where it started.
AudioClipRef engineLoop() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "engine";
    clip->sampleRate = 1000;
    // A thousand samples at a thousand per second last one second. They are silent, since the
    // tests look at the playing position and not at the sound.
    clip->samples.assign(1000, 0.0f);
    return clip;
}

// Hands the sound back stopped; callers start it themselves where a test needs it running.
AudioSource& loopingSound(TestEngine& t, const char* name) {
    auto& sound = TestEngine::add<AudioSource>(t.object(name));
    sound.clip = engineLoop();
    sound.loop = true;
    return sound;
}

// Plays both halves of a click with no frame between them, so the effects can be checked right
// after the call.
void click(Button& button) {
    button.press();
    button.release(true);
}

TEST(Pause, StopsAndResumesTheGameThroughItsOwnButtons) {
    TestEngine t;
    auto& pause = TestEngine::add<Pause>(t.object("Pause"));
    pause.pauseButton = &TestEngine::add<Button>(t.object("PauseButton"));
    pause.resumeButton = &TestEngine::add<Button>(t.object("ResumeButton"));
    pause.pausePanel = &t.object("PausePanel");
    pause.audioSource = &loopingSound(t, "Sound");
    pause.audioSource->play();
    // Besides running the start-up that hides the panel, these frames move the sound away from 0,
    // so a position of 0 after resuming proves a restart.
    t.frames(10);
    EXPECT_FALSE(pause.pausePanel->activeSelf()) << "hidden as the run starts";

    // A single click has to do three things at once: stop time, show the panel and stop the sound.
    click(*pause.pauseButton);
    EXPECT_FLOAT_EQ(t.engine->time().timeScale(), 0);
    EXPECT_TRUE(pause.pausePanel->activeSelf());
    EXPECT_FALSE(pause.audioSource->isPlaying());

    t.frames(2);  // paused frames still take clicks
    click(*pause.resumeButton);
    EXPECT_TRUE(pause.audioSource->isPlaying()) << "played again after its stop";
    EXPECT_FLOAT_EQ(pause.audioSource->time(), 0) << "from the beginning, not where it stopped";
    EXPECT_FLOAT_EQ(t.engine->time().timeScale(), 1);
    EXPECT_FALSE(pause.pausePanel->activeSelf());
}

/// A run scene's tab bar: four panels, four car sounds playing, the two panel buttons and the
/// play tab. Recorders on the panels and the play tab's listener write what happens to them.
struct TabBar {
    TestEngine t;
    TabMenu* menu = nullptr;
    // The order matters twice: the constructor assigns the menu's fields by index, and visible()
    // lists names in this order, which the expected strings in the case table repeat.
    std::vector<GameObject*> shown;  // music, speaker, setting, return, StopButton, BackButton
    std::vector<AudioSource*> cars;

    TabBar() {
        GameObject& o = t.object("Tabs");
        menu = &TestEngine::add<TabMenu>(o);
        for (const char* name :
             {"musicPanel", "speakerPanel", "settingPanel", "returnPanel", "StopButton", "BackButton"})
            shown.push_back(&t.recorder(name).gameObject());
        menu->musicPanel = shown[0];
        menu->speakerPanel = shown[1];
        menu->settingPanel = shown[2];
        menu->returnPanel = shown[3];
        menu->StopButton = shown[4];
        menu->BackButton = shown[5];
        // Points at the menu's own fields, so one loop can both fill each field and keep the same
        // sound in cars for the checks.
        for (Ref<AudioSource>* slot : {&menu->NA1audio, &menu->FCaudio, &menu->T964audio, &menu->GC8audio}) {
            auto& sound = loopingSound(t, "Car");
            // The cars already play before the first frame, which lets a test tell whether the
            // menu's start leaves them running.
            sound.play();
            *slot = &sound;
            cars.push_back(&sound);
        }
        auto& play = TestEngine::add<Toggle>(t.object("PlayButton"));
        // The recorder writes "PlayTab:Ping" each time the toggle reports a change, which is the
        // entry pings() counts.
        play.onValueChanged.bind({&t.recorder("PlayTab"), "Ping", std::nullopt});
        menu->PlayButton = &play;
        // Lets the menu's start hide the panels and buttons. The journal is cleared only
        // afterwards, so the entries a test sees come from its own tab calls.
        t.frames(1);
        Recorder::journal().clear();
    }

    // Reaches the tab by its operation name, so a renamed or unregistered operation fails here.
    // The assertion leaves this helper but not the calling test, which goes on with its remaining
    // checks.
    void tab(const std::string& operation) {
        const OperationInfo* op = menu->table().operation(operation);
        ASSERT_NE(op, nullptr) << operation;
        op->call(*menu, 0);
    }
    // Joins the names of the active objects with single spaces, for example "musicPanel StopButton
    // BackButton", and gives an empty string when nothing is shown.
    std::string visible() const {
        std::string names;
        for (GameObject* o : shown)
            if (o->activeSelf()) names += (names.empty() ? "" : " ") + o->name();
        return names;
    }
    int carsPlaying() const {
        return static_cast<int>(std::count_if(cars.begin(), cars.end(), [](AudioSource* s) { return s->isPlaying(); }));
    }
    // Looks for the whole entry, written as object name, colon and event, such as
    // "returnPanel:disabled".
    bool journalHas(const std::string& entry) const {
        auto& j = Recorder::journal();
        return std::find(j.begin(), j.end(), entry) != j.end();
    }
    /// How often the play tab's listener ran.
    long pings() const {
        auto& j = Recorder::journal();
        return std::count(j.begin(), j.end(), "PlayTab:Ping");
    }
};

TEST(TabMenu, StartsWithEveryPanelAndButtonHiddenAndTheDriveUntouched) {
    TabBar bar;
    EXPECT_EQ(bar.visible(), "");
    EXPECT_EQ(bar.carsPlaying(), 4);
    EXPECT_FLOAT_EQ(bar.t.engine->time().timeScale(), 1);
}

// One row of the tab table: the tab to open and the complete state expected afterwards. The cars
// are expected to play together or not at all, so carsPlaying is 4 or 0.
struct TabCase {
    const char* from;  // a tab opened first, or "" for driving
    const char* tab;
    const char* visible;
    float timeScale;
    int carsPlaying;
};

// GoogleTest uses this to describe a failing row, for example "driving then Music" or "Music then
// Speaker", instead of printing its raw bytes.
std::ostream& operator<<(std::ostream& out, const TabCase& c) {
    return out << (*c.from ? c.from : "driving") << " then " << c.tab;
}

class Tabs : public ::testing::TestWithParam<TabCase> {};

// For BackToMenu followed by Music, the return panel must be gone, the music panel and both
// buttons shown, time at 0 and no car sounding: the same result as Music opened while driving.
TEST_P(Tabs, LeaveExactlyTheirStateWhateverCameBefore) {
    TabBar bar;
    if (*GetParam().from) bar.tab(GetParam().from);
    bar.tab(GetParam().tab);
    EXPECT_EQ(bar.visible(), GetParam().visible);
    EXPECT_FLOAT_EQ(bar.t.engine->time().timeScale(), GetParam().timeScale);
    EXPECT_EQ(bar.carsPlaying(), GetParam().carsPlaying);
}

// The first five rows open each tab while driving. The others start from an open tab, and the last
// two check that Play brings back time and all four cars from a paused state.
INSTANTIATE_TEST_SUITE_P(Table, Tabs, ::testing::Values(
    TabCase{"", "Play", "", 1, 4},
    TabCase{"", "Music", "musicPanel StopButton BackButton", 0, 0},
    TabCase{"", "Speaker", "speakerPanel StopButton BackButton", 0, 0},
    TabCase{"", "Setting", "settingPanel StopButton BackButton", 0, 0},
    TabCase{"", "BackToMenu", "returnPanel StopButton BackButton", 0, 0},
    TabCase{"Music", "Speaker", "speakerPanel StopButton BackButton", 0, 0},
    TabCase{"Speaker", "Setting", "settingPanel StopButton BackButton", 0, 0},
    TabCase{"Setting", "Music", "musicPanel StopButton BackButton", 0, 0},
    TabCase{"BackToMenu", "Music", "musicPanel StopButton BackButton", 0, 0},
    TabCase{"Music", "BackToMenu", "returnPanel StopButton BackButton", 0, 0},
    TabCase{"BackToMenu", "Play", "", 1, 4},
    TabCase{"Setting", "Play", "", 1, 4}));

// Hiding the panel and showing it again would end in the same visible state, so only the
// recorder's enable and disable entries can tell the two apart.
TEST(TabMenu, TheReturnPanelIsShownWithoutBeingHiddenFirst) {
    TabBar bar;
    bar.tab("BackToMenu");
    EXPECT_TRUE(bar.journalHas("returnPanel:enabled"));
    // Drops the entries of the first opening, so a "disabled" entry found next must come from the
    // repeated call.
    Recorder::journal().clear();
    bar.tab("BackToMenu");
    EXPECT_FALSE(bar.journalHas("returnPanel:disabled"));
    bar.tab("Speaker");
    EXPECT_TRUE(bar.journalHas("returnPanel:disabled")) << "a panel tab hides it first";
}

TEST(TabMenu, PlaySwitchesThePlayTabOnFiringItsListenersOnlyIfItWasOff) {
    TabBar bar;
    // The toggle has to be off before Play for a change to happen at all. It is switched off
    // through the field, and the single ping expected below belongs to Play.
    bar.menu->PlayButton->isOn = false;
    bar.tab("Music");
    bar.tab("Play");
    EXPECT_TRUE(bar.menu->PlayButton->isOn);
    EXPECT_EQ(bar.pings(), 1);
    bar.tab("Play");
    EXPECT_EQ(bar.pings(), 1) << "already on: no change, no listener";
    EXPECT_EQ(bar.carsPlaying(), 4) << "playing again while driving restarts the car sounds";
    // Moves the sounds on from their beginning; without these frames a position of 0 would not
    // prove that Play restarted them.
    bar.t.frames(10);
    bar.tab("Play");
    for (AudioSource* car : bar.cars) EXPECT_FLOAT_EQ(car->time(), 0) << "from their beginning";
}

// The parameter is the state of the toggle, and also the expected visibility of the player.
class MusicPlayerToggle : public ::testing::TestWithParam<bool> {};

TEST_P(MusicPlayerToggle, ShowsThePlayerExactlyWhileItsToggleIsOn) {
    TestEngine t;
    auto& onOff = TestEngine::add<MusicPlayerONOFF>(t.object("Switch"));
    onOff.MusicPlayer = &t.object("MusicPlayer");
    // Begins with the player in the opposite state, so a call that did nothing would fail in both
    // cases.
    onOff.MusicPlayer->setActive(!GetParam());
    onOff.PlayerButton = &TestEngine::add<Toggle>(t.object("PlayerButton"));
    onOff.PlayerButton->isOn = GetParam();
    onOff.M_PlayerONOFF();
    EXPECT_EQ(onOff.MusicPlayer->activeSelf(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, MusicPlayerToggle, ::testing::Bool());

TEST(ON_OFF_control, ShowsExactlyOneMarkAtStartAndAfterEachRefresh) {
    TestEngine t;
    auto& control = TestEngine::add<ON_OFF_control>(t.object("Indicator"));
    control.ON = &t.object("ON");
    control.OFF = &t.object("OFF");
    control.Toggle = &TestEngine::add<Toggle>(t.object("Toggle"));
    // Hides the mark that belongs to the toggle's off state, so the start has to correct it rather
    // than find it already right.
    control.OFF->setActive(false);
    control.Toggle->isOn = false;
    t.frames(1);
    EXPECT_FALSE(control.ON->activeSelf());
    EXPECT_TRUE(control.OFF->activeSelf());
    // The repeated true shows that a refresh follows the toggle's state and does not simply flip
    // the marks; the last value checks the way back.
    for (bool on : {true, true, false}) {
        control.Toggle->isOn = on;
        control.Very_LowON();
        EXPECT_EQ(control.ON->activeSelf(), on);
        EXPECT_EQ(control.OFF->activeSelf(), !on);
    }
}

/// A run scene with a main camera and the setting panel's levels.
struct DrawDistance {
    TestEngine t;
    Camera* camera = nullptr;
    Setting* setting = nullptr;

    // Runs no frame, so a test can still change the distances or the camera's tag before Setting
    // starts and looks for the main camera.
    DrawDistance() {
        GameObject& o = t.object("Main Camera");
        o.setTag("MainCamera");
        camera = &TestEngine::add<Camera>(o);
        setting = &TestEngine::add<Setting>(t.object("Setting"));
    }
    // Goes through the operation table, as TabBar::tab does, so the level's registered name is
    // checked together with its effect.
    void level(const std::string& operation) {
        const OperationInfo* op = setting->table().operation(operation);
        ASSERT_NE(op, nullptr) << operation;
        op->call(*setting, 0);
    }
};

TEST(Setting, EachLevelSetsTheFarClipToItsOwnField) {
    DrawDistance d;
    Setting& s = *d.setting;
    // Five different distances make a level that reads its neighbour's field show up as a wrong
    // number.
    s.VeryL = 100;
    s.L = 200;
    s.M = 300;
    s.H = 400;
    s.VeryH = 500;
    d.t.frames(1);
    // Low comes again after VeryHigh, to show that the distance can also shrink and does not
    // depend on the level chosen before.
    const std::pair<const char*, float> levels[] = {
        {"VeryLow", 100}, {"Low", 200}, {"Medium", 300}, {"High", 400}, {"VeryHigh", 500}, {"Low", 200}};
    for (auto [operation, distance] : levels) {
        d.level(operation);
        EXPECT_FLOAT_EQ(d.camera->farClipPlane, distance) << operation;
    }
}

TEST(Setting, TheDefaultsGoFromVeryLowToVeryHighAlsoWhilePaused) {
    DrawDistance d;
    d.t.frames(1);
    // Time is stopped while the setting tab is open, so the levels have to work at a time scale of
    // 0.
    d.t.engine->time().setTimeScale(0);
    d.level("VeryLow");
    EXPECT_FLOAT_EQ(d.camera->farClipPlane, 1500);
    d.level("VeryHigh");
    EXPECT_FLOAT_EQ(d.camera->farClipPlane, 7500);
}

TEST(Setting, KeepsTheCameraThatWasMainAsItStarted) {
    DrawDistance d;
    d.t.frames(1);
    GameObject& later = d.t.object("Later Camera");
    later.setTag("MainCamera");
    auto& laterCamera = TestEngine::add<Camera>(later);
    // With the first camera disabled, the later one becomes the main camera. The assertion below
    // confirms this, since otherwise the test would prove nothing about which camera Setting kept.
    d.camera->setEnabled(false);
    ASSERT_EQ(Camera::main(*d.t.engine), &laterCamera);
    d.level("Medium");
    EXPECT_FLOAT_EQ(d.camera->farClipPlane, 4500);
    // The later camera still has the distance it was created with, so Medium reached the
    // remembered camera alone.
    EXPECT_FLOAT_EQ(laterCamera.farClipPlane, 1000);
}

TEST(Setting, WithoutAMainCameraAtItsStartTheLevelsMoveNothing) {
    DrawDistance d;
    // The tag is missing during the one frame in which Setting starts and is back before the level
    // is chosen. A lookup at the time of the call would find the camera and change its 1000.
    d.camera->gameObject().setTag("Untagged");
    d.t.frames(1);
    d.camera->gameObject().setTag("MainCamera");
    d.level("VeryHigh");
    EXPECT_FLOAT_EQ(d.camera->farClipPlane, 1000);
}

}  // namespace
}  // namespace freerun::test
