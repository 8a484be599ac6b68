#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// A player of sound clips on an object: its own clip, played, stopped, paused and looped, and
/// one-shots played on top of it. Playback runs on the unscaled clock (the game stopping its
/// time scale does not stop sounds; the game stops them itself), moved on once a frame by the
/// audio system, so whether a player is playing follows the clips' lengths exactly, headless too.
class AudioSource final : public Behaviour<AudioSource> {
public:
    static const FieldTable& fields();

    /// What play() plays.
    AudioClipRef clip;
    /// Playback speed: 2 plays an octave up and in half the time.
    float pitch = 1;
    bool loop = false;
    /// Starts playing when its object becomes active.
    bool playOnAwake = false;
    /// The mixer group the sound goes through: "Master", "BGM" or "SE".
    std::string output = "Master";
    /// Placed in the world at its object: heard at full volume within `minDistance` metres of the
    /// listener (the main camera), fainter farther off (as the inverse of the distance), not at all
    /// beyond `maxDistance`, and shifted in pitch as it and the listener move (OpenAL Soft's Doppler
    /// shift). Only a mono clip is placed; a stereo one plays as it is.
    bool spatial = false;
    float minDistance = 5;
    float maxDistance = 300;

    /// 0..1; a value outside is taken to the nearer end.
    float volume() const { return volume_; }
    void setVolume(float v);

    /// Plays the clip from its start (a playing clip starts over); one-shots go on. A player that
    /// is switched off (disabled, or its object inactive) stays silent: asking it does nothing.
    void play();
    /// Stops the clip and every one-shot.
    void stop();
    /// Holds the clip where it is, and its one-shots; unPause goes on from there.
    void pause();
    void unPause();
    /// Plays `once` to its end on top of whatever plays, at volume × `volumeScale`, never looping;
    /// nothing while the player is switched off.
    void PlayOneShot(const AudioClipRef& once, float volumeScale = 1);
    /// Whether the clip or any one-shot is sounding; a paused player is not.
    bool isPlaying() const { return !voices_.empty() && !paused_; }
    /// Seconds into the clip (0 when it is not playing).
    float time() const;
    /// Moves the playing clip to `seconds` into it.
    void setTime(float seconds);

    /// One sound this player is making, as the audio system mixes it.
    struct Voice {
        /// Unique for the engine's run, so the output can follow a voice from frame to frame.
        std::uint64_t id = 0;
        AudioClipRef clip;
        /// Seconds into the clip.
        double position = 0;
        float volumeScale = 1;
        bool oneShot = false;
    };
    const std::vector<Voice>& voices() const { return voices_; }
    /// Where the audio system last found it in the world, and how fast it moved there (m/s).
    Vec3 heardAt() const { return heardAt_; }
    Vec3 heardVelocity() const { return heardVelocity_; }
    /// Called by the audio system once a frame for a spatial player.
    void hear(Vec3 at, Vec3 velocity) {
        heardAt_ = at;
        heardVelocity_ = velocity;
    }
    bool paused() const { return paused_; }
    /// Called by the audio system once a frame: every voice moves on `seconds` × pitch; a looping
    /// clip wraps, an ended voice goes.
    void advance(double seconds);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;

private:
    Voice* clipVoice();
    const Voice* clipVoice() const;

    float volume_ = 1;
    bool paused_ = false;
    Vec3 heardAt_{}, heardVelocity_{};
    std::vector<Voice> voices_;
};

}  // namespace freerun
