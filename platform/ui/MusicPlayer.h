#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/MusicTrack.h"

namespace freerun {

class AudioSource;
class Slider;
class Text;
class Toggle;

/// A playlist music player for the pause menu's music panel. It keeps which track is current,
/// whether it plays and how far in it is, and shows that on its texts, seek bar and shuffle
/// toggle every frame; scenes bind the panel's buttons to its operations.
///
/// Playback runs on the unscaled frame time, so music goes on while the menu holds the game's
/// time scale at 0. It advances only in this component's frame hook, which runs only while its
/// object is active: keep the player on an object that stays active and put its texts and
/// buttons in the panel the menu shows and hides, so that closing the panel does not stop the
/// music. Every UI reference may be left unset. The tracks sound through `audioSource`, which
/// the player keeps on the current track's clip, at the player's place in it, paused with it.
class MusicPlayer final : public Behaviour<MusicPlayer> {
public:
    static const FieldTable& fields();

    std::vector<MusicTrack> tracks;
    /// Starts playing the first track when the component starts.
    bool playOnStart = false;
    /// The player the tracks sound through (its output group decides their mixer level); unset
    /// plays them silently.
    Ref<AudioSource> audioSource;
    /// The current title; a TextDisplay on the label's object (a marquee) is given each new title.
    Ref<Text> nowPlaying;
    /// Seconds into the current track, as m:ss.
    Ref<Text> elapsedText;
    /// The current track's length, as m:ss.
    Ref<Text> totalText;
    /// Shows the share of the track played; its onValueChanged is bound to Seek.
    Ref<Slider> seekBar;
    /// Every title, one per line, the current one marked "> ".
    Ref<Text> trackList;
    /// Shows the shuffle state; its onValueChanged is bound to SetShuffle.
    Ref<Toggle> shuffleToggle;

    /// The current track's index in `tracks`.
    int track = 0;
    bool playing = false;
    /// Seconds into the current track.
    float elapsed = 0;
    /// At a track's end (and on Next), a uniformly chosen other track plays instead of the following one.
    bool shuffle = false;

    /// With an empty playlist every operation does nothing.
    void Play();
    void Pause();
    void PlayPause();
    /// The track that would follow at this one's end, from its start; paused stays paused.
    void Next();
    /// More than 3 s into the track, back to its start; else the one before in the list,
    /// wrapping. Paused stays paused.
    void Previous();
    /// Jumps to `share` (0 to 1, clamped) of the current track.
    void Seek(float share);
    /// Nonzero turns shuffle on.
    void SetShuffle(float on);
    /// Plays the track at `index` from its start; an index outside the playlist does nothing.
    void PlayTrack(float index);

    /// `seconds` as m:ss, rounded down ("0:07", "3:03").
    static std::string clock(float seconds);

protected:
    void onStart() override;
    void onFrame() override;

private:
    /// Whether there is a current track; first takes an index left outside a changed playlist
    /// back to the first track.
    bool hasTrack();
    /// Starts track `index` from 0, carrying `overshoot` seconds into it.
    void startTrack(int index, float overshoot = 0);
    /// The index of the track that plays after the current one.
    int following();
    void advance(float seconds);
    /// Puts the audio source on the current track's clip at `elapsed`, playing or paused as the
    /// player is.
    void sound();
    void show();
    void showTitle(const std::string& title);

    /// The title last given to a display on the now-playing label.
    std::string shownTitle_;
};

}  // namespace freerun
