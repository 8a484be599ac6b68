/*
 * Follows a volume setting from a slider, through its conversion to decibels, to a mixer parameter
 * and the save store, and back again when a scene restores it. SpeakerPanel supplies an engine
 * with both sliders at 1 and adds the scripts under test on request. A test then runs a frame
 * before it moves a slider, and reads the outcome from the mixer through level() and from the
 * store through saved(). The tests that need data on disk swap in a file-backed SaveStore and
 * return to an in-memory one before they delete its folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Slider.h"
#include "script/Music/AudioVolume.h"
#include "script/Music/BGMsPOS.h"
#include "script/Music/MixerLevel.h"
#include "script/Music/SEVolume.h"
#include "script/Music/SEsPOS.h"
#include "script/Music/trush/AudioVolume_Load.h"
#include "tests/support/TestEngine.h"
#include "tests/support/WalCommits.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

float level(Engine& engine, const std::string& parameter) {
    // Starts at 1 dB, a level that no test here expects, so a parameter the mixer fails to report
    // is not mistaken for full level at 0.
    float db = 1;
    EXPECT_TRUE(engine.mixer().GetFloat(parameter, db)) << parameter;
    return db;
}

TEST(MixerLevel, TurnsSliderPositionsIntoDecibelsHeldBetweenSilenceAndFull) {
    struct Case {
        float position;
        float decibels;
    };
    // The level is 20 * log10(position): 0.5 gives -6.0206 and 0.0001 gives exactly the floor of
    // -80. By the same formula 0.00001 would give -100 and 1.5 about +3.5, so these two show the
    // limits at work, and 0, which has no finite logarithm, must land on the floor as well.
    for (Case c : {Case{1, 0}, Case{0.5f, -6.0206f}, Case{0.1f, -20}, Case{0.01f, -40}, Case{0.001f, -60},
                   Case{0.0001f, -80}, Case{0.00001f, -80}, Case{0, -80}, Case{1.5f, 0}}) {
        EXPECT_NEAR(MixerLevel::fromSlider(c.position), c.decibels, 1e-3) << "position " << c.position;
    }
}

/// The speaker panel: a music and an effects slider, authored at their right ends.
struct SpeakerPanel {
    // Must stay the first member: the initialisers of bgm and se below call slider(), which
    // already uses this engine.
    TestEngine t;
    Slider& bgm = slider("BGMSlider");
    Slider& se = slider("SESlider");

    Slider& slider(const std::string& name) {
        auto& s = TestEngine::add<Slider>(t.object(name));
        // Raises no change event, so building the panel cannot leave anything in the store.
        s.setValueWithoutNotify(1);
        return s;
    }
    // Fills in the mixer and both sliders before any frame runs; the callers run one frame before
    // they expect slider moves to be heard.
    AudioVolume& audioVolume() {
        auto& v = TestEngine::add<AudioVolume>(t.object("Volume"));
        v.audioMixer = &t.engine->mixer();
        v.bgmSlider = &bgm;
        v.seSlider = &se;
        return v;
    }
    // Works for any component type that has these three fields, which lets the music and the
    // effects restorer share one setup.
    template <class Restore>
    Restore& restore() {
        auto& r = TestEngine::add<Restore>(t.object("Restore"));
        r.audioMixer = &t.engine->mixer();
        r.bgmSlider = &bgm;
        r.seSlider = &se;
        return r;
    }
    // The fallback of 99 is neither a level between -80 and 0 nor a position used here, so a key
    // that was never written fails the comparison.
    float saved(const std::string& key) { return t.engine->store().loadFloat(key, 99); }
};

TEST(AudioVolume, EachSliderMoveIsAppliedAndSavedForItsOwnBusOnly) {
    SpeakerPanel p;
    p.audioVolume();
    p.t.frames(1);

    p.bgm.setValue(0);
    EXPECT_FLOAT_EQ(level(*p.t.engine, "BGM"), -80);
    EXPECT_FLOAT_EQ(p.saved("BGMvolume"), -80);
    EXPECT_FLOAT_EQ(p.saved("BGMsPos"), 0);
    // The effects bus still stands at 0 dB and its key does not exist, so the music move wrote
    // nothing on its behalf.
    EXPECT_FLOAT_EQ(level(*p.t.engine, "SE"), 0);
    EXPECT_FALSE(p.t.engine->store().hasKey("SEvolume"));

    p.se.setValue(0.5f);
    EXPECT_NEAR(level(*p.t.engine, "SE"), -6.0206f, 1e-3);
    EXPECT_NEAR(p.saved("SEvolume"), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(p.saved("SEsPos"), 0.5f);
    // Checked again after the effects move, because a handler that applied both sliders or the
    // wrong one would disturb the music level here.
    EXPECT_FLOAT_EQ(level(*p.t.engine, "BGM"), -80);
}

TEST(AudioVolume, ASliderThatGoesBeyondOneGivesFullLevelAndKeepsItsPosition) {
    SpeakerPanel p;
    // Widens the range first so that 1.5 is a position the slider can hold.
    p.bgm.maxValue = 2;
    p.audioVolume();
    p.t.frames(1);
    p.bgm.setValue(1.5f);
    EXPECT_FLOAT_EQ(level(*p.t.engine, "BGM"), 0);
    EXPECT_FLOAT_EQ(p.saved("BGMvolume"), 0);
    // Only the level is limited: 1.5 plays at 0 dB but is stored as 1.5, so the handle can return
    // to where the player left it.
    EXPECT_FLOAT_EQ(p.saved("BGMsPos"), 1.5f);
}

// A scene may bind a handler with a fixed argument: the level follows the argument, the saved
// position is wherever the slider itself stands.
TEST(AudioVolume, SavesTheSlidersOwnPositionBesideTheLevelOfTheValueGiven) {
    SpeakerPanel p;
    AudioVolume& volume = p.audioVolume();
    p.t.frames(1);
    // Silent moves keep the handlers from running early. The direct calls then give 20 *
    // log10(0.1) = -20 beside position 0.8, and 20 * log10(0.01) = -40 beside position 0.3.
    p.bgm.setValueWithoutNotify(0.8f);
    p.se.setValueWithoutNotify(0.3f);
    volume.SetAudioMixerBGM(0.1f);
    volume.SetAudioMixerSE(0.01f);
    EXPECT_NEAR(p.saved("BGMvolume"), -20, 1e-4);
    EXPECT_FLOAT_EQ(p.saved("BGMsPos"), 0.8f);
    EXPECT_NEAR(p.saved("SEvolume"), -40, 1e-4);
    EXPECT_FLOAT_EQ(p.saved("SEsPos"), 0.3f);
}

TEST(SEVolume, HandlesTheEffectsSliderAloneAndLeavesMusicAlone) {
    SpeakerPanel p;
    auto& se = TestEngine::add<SEVolume>(p.t.object("SEVolume"));
    se.audioMixer = &p.t.engine->mixer();
    se.seSlider = &p.se;
    p.t.frames(1);

    p.se.setValue(0);
    // Nothing listens to this slider here. If SEVolume reacted to it, music would drop to -20 and
    // gain a saved level.
    p.bgm.setValue(0.1f);
    EXPECT_FLOAT_EQ(level(*p.t.engine, "SE"), -80);
    EXPECT_FLOAT_EQ(p.saved("SEvolume"), -80);
    EXPECT_FLOAT_EQ(p.saved("SEsPos"), 0);
    EXPECT_FLOAT_EQ(level(*p.t.engine, "BGM"), 0);
    EXPECT_FALSE(p.t.engine->store().hasKey("BGMvolume"));
}

TEST(VolumeRestore, AFreshInstallPlaysAtFullLevelAndSavesNothingUntilASliderMoves) {
    SpeakerPanel p;
    p.audioVolume();
    p.restore<BGMsPOS>();
    p.restore<SEsPOS>();
    // Moves both buses away from full level, so the 0 dB found after the frames must come from the
    // restorers.
    p.t.engine->mixer().SetFloat("BGM", -30);
    p.t.engine->mixer().SetFloat("SE", -30);
    p.t.frames(3);
    EXPECT_FLOAT_EQ(level(*p.t.engine, "BGM"), 0);
    EXPECT_FLOAT_EQ(level(*p.t.engine, "SE"), 0);
    EXPECT_FLOAT_EQ(p.bgm.value, 1);
    EXPECT_FLOAT_EQ(p.se.value, 1);
    // AudioVolume is listening as well, so this also shows that restoring the defaults does not
    // cause a save.
    EXPECT_TRUE(p.t.engine->store().entries().empty());

    p.bgm.setValue(0.5f);
    // The two entries are the level and the position of the music slider.
    EXPECT_EQ(p.t.engine->store().entries().size(), 2u);
}

// A kill between the level's commit and the position's left the two disagreeing.
TEST(AudioVolume, ASliderMoveSavesItsLevelAndPositionInOneCommit) {
    // The process id keeps test runs side by side out of each other's folder, and the removal
    // clears what an aborted run left behind.
    fs::path folder = fs::temp_directory_path() / ("freerun-volume-commit-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::path file = folder / "save.sqlite";
    SpeakerPanel p;
    p.t.engine->setStore(std::make_unique<SaveStore>(file));
    p.audioVolume();
    p.t.frames(1);
    // Counted after the first frame, so commits made while opening the store or starting the
    // scripts are not charged to the move. Saving level and position separately would then show as
    // before + 2.
    const int before = walCommits(file);
    p.bgm.setValue(0.25f);
    EXPECT_EQ(walCommits(file), before + 1);
    EXPECT_FLOAT_EQ(p.saved("BGMsPos"), 0.25f);
    // Takes the engine off the file before the folder is deleted.
    p.t.engine->setStore(SaveStore::inMemory());
    fs::remove_all(folder);
}

// Restoring moves the slider, whose change event reaches the listening AudioVolume: it must save
// back the very level that was restored.
TEST(VolumeRestore, PutsTheSavedLevelsAndPositionsBackAfterARestart) {
    fs::path folder = fs::temp_directory_path() / ("freerun-volume-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::path file = folder / "save.sqlite";
    {
        // The end of this block destroys the first engine, which stands in for quitting the game;
        // the second engine then opens the same file and has nothing but its contents to go by.
        SpeakerPanel before;
        before.t.engine->setStore(std::make_unique<SaveStore>(file));
        before.audioVolume();
        before.t.frames(1);
        before.bgm.setValue(0);
        before.se.setValue(0.5f);
    }
    SpeakerPanel after;
    after.t.engine->setStore(std::make_unique<SaveStore>(file));
    after.audioVolume();
    after.restore<BGMsPOS>();
    after.restore<SEsPOS>();
    // One frame is enough for both restorers. The sliders begin at 1, so 0 and 0.5 below can only
    // come from the file.
    after.t.frames(1);

    EXPECT_FLOAT_EQ(level(*after.t.engine, "BGM"), -80);
    EXPECT_FLOAT_EQ(after.bgm.value, 0);
    EXPECT_NEAR(level(*after.t.engine, "SE"), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(after.se.value, 0.5f);
    EXPECT_FLOAT_EQ(after.saved("BGMvolume"), -80);
    EXPECT_FLOAT_EQ(after.saved("BGMsPos"), 0);
    EXPECT_NEAR(after.saved("SEvolume"), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(after.saved("SEsPos"), 0.5f);
    after.t.engine->setStore(SaveStore::inMemory());
    fs::remove_all(folder);
}

TEST(AudioVolume_Load, PutsTheSavedMusicLevelOnTheMixerAsItIsCreatedWithoutAnySlider) {
    // The second pass has no saved music level and must end at 0 dB, not at the -10 set
    // beforehand. The effects level is saved as -50 in both passes and must stay off the mixer.
    for (bool saved : {true, false}) {
        TestEngine t;
        if (saved) t.engine->store().saveFloat("BGMvolume", -35);
        t.engine->store().saveFloat("SEvolume", -50);
        t.engine->mixer().SetFloat("BGM", -10);
        GameObject& o = t.object("Loader");
        // The object is switched off while the component is added, so that audioMixer is set
        // before the creation step runs; switching the object on triggers that step.
        o.setActive(false);
        TestEngine::add<AudioVolume_Load>(o).audioMixer = &t.engine->mixer();
        o.setActive(true);
        EXPECT_FLOAT_EQ(level(*t.engine, "BGM"), saved ? -35 : 0) << "before any frame, saved " << saved;
        EXPECT_FLOAT_EQ(level(*t.engine, "SE"), 0);
    }
}

}  // namespace
}  // namespace freerun::test
