#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

class AudioSource;
class Toggle;

/// The run's tab bar. Each panel tab stops the game and the four cars' sounds and shows its one
/// panel; the play tab closes every panel and lets the drive go on.
class TabMenu final : public Behaviour<TabMenu> {
public:
    static const FieldTable& fields();

    Ref<GameObject> musicPanel;
    Ref<GameObject> speakerPanel;
    Ref<GameObject> settingPanel;
    Ref<GameObject> returnPanel;
    Ref<AudioSource> NA1audio;
    Ref<AudioSource> FCaudio;
    Ref<AudioSource> T964audio;
    Ref<AudioSource> GC8audio;
    /// Shown while a panel is open.
    Ref<GameObject> StopButton;
    /// The play tab, switched on as the drive goes on.
    Ref<Toggle> PlayButton;
    /// Shown while a panel is open.
    Ref<GameObject> BackButton;

    /// Closes every panel and goes on driving, the car sounds restarted from their beginning.
    void Play();
    /// Stops the game and opens the music panel.
    void Music();
    /// Stops the game and opens the speaker panel.
    void Speaker();
    /// Stops the game and opens the setting panel.
    void Setting();
    /// Stops the game and opens the return panel.
    void BackToMenu();

protected:
    void onStart() override;

private:
    void playCars();
    /// Time scale 0 and the car sounds stopped.
    void stopGame();
    /// StopButton and BackButton shown.
    void showPanelButtons();
};

}  // namespace freerun
