/*
 * Tests the scripts that start, choose and fade background music, by stepping frames and reading
 * the voices and volume of the AudioSource beside them. The random players get their clip list
 * before the first frame and start a clip as a one-shot voice; the Fade fixture has a looping clip
 * playing before the fade begins. The last test counts what a button's bindings write to the
 * Recorder's journal, which is shared and so is cleared first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "script/Menu/MusicStart.h"
#include "script/Music/BGM_Random.h"
#include "script/Music/BGM_Random1.h"
#include "script/Music/FadeOut.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

// Frames and clip lengths are exact in binary, so a clip ends on a known frame.
constexpr double frameTime = 1.0 / 16;

// Fills the clip with one constant level at 1000 samples per second, so 0.25 s is 250 samples, or
// four frames of 1/16 s.
AudioClipRef clipOf(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.25f);
    return clip;
}

// Puts the AudioSource on the object before the script that plays through it. The clips are set
// before a frame runs, as the scripts start playing in the first one.
template <class Music>
Music& music(TestEngine& t, std::vector<AudioClipRef> sounds) {
    GameObject& o = t.object("Music");
    TestEngine::add<AudioSource>(o);
    auto& m = TestEngine::add<Music>(o);
    m.sounds = std::move(sounds);
    return m;
}

TEST(BGM_Random1, PlaysItsOneClipAgainOnTheFirstFrameAfterEachEnd) {
    TestEngine t;
    auto& m = music<BGM_Random1>(t, {clipOf("loop", 0.25f)});
    AudioSource& player = *m.gameObject().getComponent<AudioSource>();
    EXPECT_FALSE(player.isPlaying()) << "nothing before the first frame";

    std::vector<int> startedOn, silentAfter;
    std::uint64_t lastVoice = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        t.frames(1, frameTime);
        ASSERT_LE(player.voices().size(), 1u) << "frame " << frame << ": never one clip on top of another";
        if (player.voices().empty()) {
            silentAfter.push_back(frame);
            continue;
        }
        EXPECT_TRUE(player.voices()[0].oneShot);
        // The same clip plays each time, so only the voice's id tells a new start from one that
        // goes on.
        if (player.voices()[0].id != lastVoice) startedOn.push_back(frame);
        lastVoice = player.voices()[0].id;
    }
    // Each quarter-second clip ends with the fourth frame it plays in; the next starts in the
    // frame after.
    EXPECT_EQ(silentAfter, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(startedOn, (std::vector<int>{1, 5, 9}));
    EXPECT_TRUE(m.isAudioEnd);
}

TEST(BGM_Random, PlaysOneOfItsClipsOnceThenSilence) {
    TestEngine t;
    auto& m = music<BGM_Random>(t, {clipOf("a", 0.25f), clipOf("b", 0.25f), clipOf("c", 0.25f)});
    AudioSource& player = *m.gameObject().getComponent<AudioSource>();
    t.frames(1, frameTime);
    ASSERT_EQ(player.voices().size(), 1u);
    EXPECT_TRUE(player.voices()[0].oneShot);
    // The flag is already set while the clip plays, so it does not mean that the sound is over.
    EXPECT_TRUE(m.isAudioEnd);

    // With the first frame these make four, a quarter second, which is the clip's length.
    t.frames(3, frameTime);
    EXPECT_FALSE(player.isPlaying());
    t.frames(20, frameTime);
    EXPECT_FALSE(player.isPlaying()) << "no second clip";
}

// An index range short by one would never pick the last clip.
TEST(RandomMusic, EveryClipOfTheListCanBeChosen) {
    TestEngine t;
    std::vector<AudioClipRef> sounds{clipOf("a", 0.25f), clipOf("b", 0.25f), clipOf("c", 0.25f)};
    std::vector<AudioSource*> players;
    // With an even and independent choice, all 30 players of a kind miss a given clip with a
    // chance of (2/3)^30, about 5 in a million.
    for (int i = 0; i < 30; ++i) {
        players.push_back(music<BGM_Random>(t, sounds).gameObject().template getComponent<AudioSource>());
        players.push_back(music<BGM_Random1>(t, sounds).gameObject().template getComponent<AudioSource>());
    }
    t.frames(1, frameTime);
    std::set<std::string> once, again;
    // The loop above adds the two kinds in turn, so even places hold BGM_Random and odd ones
    // BGM_Random1.
    for (std::size_t i = 0; i < players.size(); ++i) {
        ASSERT_EQ(players[i]->voices().size(), 1u);
        (i % 2 == 0 ? once : again).insert(players[i]->voices()[0].clip->name);
    }
    EXPECT_EQ(once, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(again, (std::set<std::string>{"a", "b", "c"}));
}

TEST(RandomMusic, AnEmptyListPlaysNothing) {
    TestEngine t;
    auto& once = music<BGM_Random>(t, {});
    auto& again = music<BGM_Random1>(t, {});
    t.frames(3, frameTime);
    EXPECT_FALSE(once.gameObject().getComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(again.gameObject().getComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(once.isAudioEnd);
    EXPECT_FALSE(again.isAudioEnd);
}

/// A looping player with a FadeOut beside it, started.
struct Fade {
    TestEngine t;
    AudioSource* player = nullptr;
    FadeOut* fade = nullptr;

    explicit Fade(float fadeSpeed) {
        GameObject& o = t.object("Music");
        player = &TestEngine::add<AudioSource>(o);
        player->clip = clipOf("loop", 0.25f);
        player->loop = true;
        player->play();
        fade = &TestEngine::add<FadeOut>(o);
        fade->fadeSpeed = fadeSpeed;
        // One frame lets the new component start before a test calls it.
        t.frames(1, 0.01);
    }
    double now() const { return t.engine->time().time(); }
    // Falls to 0 when the fade's routine has ended, which the volume cannot show because the
    // routine waits once more after reaching silence.
    std::size_t routines() const { return t.engine->routines().count(); }
};

// `steps` is the full volume divided by fadeSpeed: 1 / 0.1 = 10 and 1 / 0.5 = 2.
struct FadeCase {
    float fadeSpeed;
    int steps;
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << "fadeSpeed " << c.fadeSpeed << ", " << c.steps << " steps"; }

class FadeSteps : public ::testing::TestWithParam<FadeCase> {};

// fadeSpeed is both the amount and the interval of a step. With 0.5 the volume is 0.5 at 0 s and 0
// at 0.5 s, and the routine ends at 1 s.
TEST_P(FadeSteps, TakeFadeSpeedOffEveryFadeSpeedSecondsDownToSilence) {
    const FadeCase c = GetParam();
    Fade f(c.fadeSpeed);
    double begun = f.now();
    f.fade->VolumeChange();
    // The first step happens inside VolumeChange, so it is recorded here at time 0 and the loop
    // sees only the later ones.
    std::vector<double> stepTimes{0};
    std::vector<float> volumes{f.player->volume()};
    double ended = -1;
    for (int frame = 0; frame < 300 && ended < 0; ++frame) {
        float before = f.player->volume();
        f.t.frames(1, 0.01);
        if (f.player->volume() != before) {
            stepTimes.push_back(f.now() - begun);
            volumes.push_back(f.player->volume());
        }
        if (f.routines() == 0) ended = f.now() - begun;
    }
    ASSERT_EQ(static_cast<int>(stepTimes.size()), c.steps);
    for (int i = 0; i < c.steps; ++i) EXPECT_NEAR(stepTimes[i], i * c.fadeSpeed, 1e-6) << "step " << i;
    EXPECT_NEAR(volumes.front(), 1 - c.fadeSpeed, 1e-6);
    // Exactly 0 is expected, although ten float subtractions of 0.1 from 1 need not land there by
    // themselves.
    EXPECT_EQ(volumes.back(), 0);
    EXPECT_NEAR(ended, c.steps * c.fadeSpeed, 1e-6) << "one more wait after the last step";
    EXPECT_TRUE(f.player->isPlaying()) << "a fade lowers the volume only";
}

INSTANTIATE_TEST_SUITE_P(Speeds, FadeSteps, ::testing::Values(FadeCase{0.1f, 10}, FadeCase{0.5f, 2}));

TEST(FadeOut, TakesItsFirstStepAtOnceAndHoldsTheRestWhileTimeStands) {
    Fade f(0.1f);
    f.t.engine->time().setTimeScale(0);
    f.fade->VolumeChange();
    EXPECT_FLOAT_EQ(f.player->volume(), 0.9f);
    f.t.frames(50, 0.01);
    EXPECT_FLOAT_EQ(f.player->volume(), 0.9f);

    f.t.engine->time().setTimeScale(1);
    // Nine frames are 0.09 s, just short of the 0.1 s wait, and the tenth completes it; the frames
    // at time scale 0 counted for nothing.
    f.t.frames(9, 0.01);
    EXPECT_FLOAT_EQ(f.player->volume(), 0.9f);
    f.t.frames(1, 0.01);
    EXPECT_FLOAT_EQ(f.player->volume(), 0.8f);
}

TEST(FadeOut, EndsAtOnceOnASilentPlayer) {
    Fade f(0.1f);
    f.player->setVolume(0);
    f.fade->VolumeChange();
    EXPECT_EQ(f.routines(), 0u);
    EXPECT_EQ(f.player->volume(), 0);
}

TEST(MusicStart, ClicksItsButtonOnceBeforeItsFirstFrame) {
    TestEngine t;
    auto& button = TestEngine::add<Button>(t.object("Play"));
    button.onClick.bind({&t.recorder("First"), "Ping", std::nullopt});
    button.onClick.bind({&t.recorder("Second"), "Ping", std::nullopt});
    TestEngine::add<MusicStart>(t.object("Starter")).push_button = &button;
    Recorder::journal().clear();
    t.frames(3);
    auto& journal = Recorder::journal();
    auto firstFrame = std::find(journal.begin(), journal.end(), "First:frame");
    // The count up to the recorder's first frame entry shows that the click came before it, and
    // the count over the whole journal shows that the three frames did not repeat it.
    EXPECT_EQ(std::count(journal.begin(), firstFrame, "First:Ping"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "First:Ping"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Second:Ping"), 1);
}

}  // namespace
}  // namespace freerun::test
