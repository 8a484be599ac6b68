#include "platform/ui/MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextDisplay.h"
#include "platform/ui/Toggle.h"

namespace freerun {

namespace {
/// Previous within this many seconds of a track's start goes to the track before.
constexpr float kRestartAfter = 3;
/// The sound is put back in step with the player when the two are further apart than this (a seek).
constexpr float kOutOfStep = 0.05f;
}  // namespace

const FieldTable& MusicPlayer::fields() {
    static const FieldTable table = FieldTable::of<MusicPlayer>("MusicPlayer", [](auto& t) {
        t.field("tracks", &MusicPlayer::tracks)
            .field("playOnStart", &MusicPlayer::playOnStart)
            .field("audioSource", &MusicPlayer::audioSource)
            .field("nowPlaying", &MusicPlayer::nowPlaying)
            .field("elapsedText", &MusicPlayer::elapsedText)
            .field("totalText", &MusicPlayer::totalText)
            .field("seekBar", &MusicPlayer::seekBar)
            .field("trackList", &MusicPlayer::trackList)
            .field("shuffleToggle", &MusicPlayer::shuffleToggle)
            .state("track", &MusicPlayer::track)
            .state("playing", &MusicPlayer::playing)
            .state("elapsed", &MusicPlayer::elapsed)
            .state("shuffle", &MusicPlayer::shuffle)
            .op("Play", &MusicPlayer::Play)
            .op("Pause", &MusicPlayer::Pause)
            .op("PlayPause", &MusicPlayer::PlayPause)
            .op("Next", &MusicPlayer::Next)
            .op("Previous", &MusicPlayer::Previous)
            .op("Seek", &MusicPlayer::Seek)
            .op("SetShuffle", &MusicPlayer::SetShuffle)
            .op("PlayTrack", &MusicPlayer::PlayTrack);
    });
    return table;
}

void MusicPlayer::Play() { playing = hasTrack(); }

void MusicPlayer::Pause() { playing = false; }

void MusicPlayer::PlayPause() { playing = !playing && hasTrack(); }

void MusicPlayer::Next() {
    if (hasTrack()) startTrack(following());
}

void MusicPlayer::Previous() {
    if (!hasTrack()) return;
    int count = static_cast<int>(tracks.size());
    startTrack(elapsed > kRestartAfter ? track : (track + count - 1) % count);
}

void MusicPlayer::Seek(float share) {
    if (hasTrack()) elapsed = std::clamp(share, 0.0f, 1.0f) * tracks[track].length;
}

void MusicPlayer::SetShuffle(float on) { shuffle = on != 0; }

void MusicPlayer::PlayTrack(float index) {
    long wanted = std::lround(index);
    if (wanted < 0 || wanted >= static_cast<long>(tracks.size())) return;
    startTrack(static_cast<int>(wanted));
    playing = true;
}

std::string MusicPlayer::clock(float seconds) {
    long whole = static_cast<long>(std::floor(std::max(seconds, 0.0f)));
    std::string secs = std::to_string(whole % 60);
    return std::to_string(whole / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs;
}

void MusicPlayer::onStart() {
    if (playOnStart) Play();
    sound();
}

// The operations change the state only; each frame first puts the sound in step with it, then
// moves the playback clock on by the frame time, as the audio system moves the sound on at the
// frame's end, so a track's sound and its shown time never part.
void MusicPlayer::onFrame() {
    sound();
    if (playing && hasTrack()) advance(engine().time().unscaledDeltaTime());
    show();
}

void MusicPlayer::sound() {
    if (!audioSource) return;
    AudioSource& source = *audioSource;
    const AudioClipRef clip = hasTrack() ? tracks[track].clip : nullptr;
    if (!playing || !clip) {
        if (source.isPlaying()) source.pause();
        return;
    }
    if (source.clip != clip || source.voices().empty()) {
        source.clip = clip;
        source.loop = false;
        source.play();
        source.setTime(elapsed);
        return;
    }
    if (source.paused()) source.unPause();
    if (std::abs(source.time() - elapsed) > kOutOfStep) source.setTime(elapsed);
}

bool MusicPlayer::hasTrack() {
    if (track < 0 || track >= static_cast<int>(tracks.size())) {
        track = 0;
        elapsed = 0;
    }
    if (tracks.empty()) playing = false;
    return !tracks.empty();
}

void MusicPlayer::startTrack(int index, float overshoot) {
    track = index;
    elapsed = overshoot;
}

int MusicPlayer::following() {
    int count = static_cast<int>(tracks.size());
    if (!shuffle || count < 2) return (track + 1) % count;
    // Drawn among the others: the draw skips over the current index.
    int other = engine().random().range(0, count - 1);
    return other >= track ? other + 1 : other;
}

void MusicPlayer::advance(float seconds) {
    elapsed += seconds;
    // A long frame may run past several short tracks; each end moves on with what is left over.
    // A track of no length (only code can make one) holds rather than ending forever.
    while (tracks[track].length > 0 && elapsed >= tracks[track].length) {
        float overshoot = elapsed - tracks[track].length;
        startTrack(following(), overshoot);
    }
}

void MusicPlayer::show() {
    bool any = hasTrack();
    const MusicTrack* current = any ? &tracks[track] : nullptr;
    if (nowPlaying) showTitle(current ? current->title : "");
    if (elapsedText) elapsedText->setText(current ? clock(elapsed) : "");
    if (totalText) totalText->setText(current ? clock(current->length) : "");
    if (seekBar) seekBar->setValueWithoutNotify(current ? elapsed / current->length : 0);
    if (trackList) {
        std::string lines;
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            if (i > 0) lines += '\n';
            lines += (static_cast<int>(i) == track ? "> " : "  ") + tracks[i].title;
        }
        trackList->setText(lines);
    }
    if (shuffleToggle) shuffleToggle->setIsOnWithoutNotify(shuffle);
}

// A display on the label (a marquee) lays each title out anew, so it hears of a title only when
// the title changes; a plain label just shows it.
void MusicPlayer::showTitle(const std::string& title) {
    for (auto& c : nowPlaying->gameObject().components()) {
        if (auto* display = dynamic_cast<TextDisplay*>(c.get())) {
            if (title != shownTitle_) display->SetText(title);
            shownTitle_ = title;
            return;
        }
    }
    nowPlaying->setText(title);
}

}  // namespace freerun
