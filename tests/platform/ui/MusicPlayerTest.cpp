/*
 * Tests a playlist player through its public fields, its named operations, and the texts, slider,
 * toggle and sound source wired to it. Most cases put the player into a state, call an operation
 * or run engine frames of a chosen length, then compare track, elapsed time and play state;
 * display checks need a frame after the change, since a frame carries the state to the widgets.
 * Shuffle runs on the engine's seeded random. A second fixture writes a scene to a temporary
 * folder and loads it, so the JSON reading, the path wiring and the load errors are covered too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/FieldTable.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/MusicPlayer.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextDisplay.h"
#include "platform/ui/Toggle.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

// The lengths differ so that a wrong track shows in the elapsed time: a seek to 0.25 gives 2.5,
// 1.25 or 5 s. No track has a clip, so the length given here is the one the player counts against.
const std::vector<MusicTrack> kThreeTracks = {{"Intro", nullptr, 10}, {"Bridge", nullptr, 5}, {"Coda", nullptr, 20}};

/// A player of three tracks (10 s, 5 s, 20 s) with its UI in a panel: the player sits on an object
/// that stays active, its texts, seek bar and shuffle toggle under "Panel".
class PlayerFixture : public ::testing::Test {
protected:
    // Members are initialised in the order declared, and the references below are made from this
    // engine and from the panel. Keep the engine first and the panel ahead of its children.
    TestEngine world;
    GameObject& panel = world.object("Panel");
    Text& title = world.add<Text>(world.object("Title", {}, &panel));
    Text& elapsedText = world.add<Text>(world.object("Elapsed", {}, &panel));
    Text& totalText = world.add<Text>(world.object("Total", {}, &panel));
    Text& list = world.add<Text>(world.object("List", {}, &panel));
    Slider& seekBar = world.add<Slider>(world.object("Seek", {}, &panel));
    Toggle& shuffleToggle = world.add<Toggle>(world.object("Shuffle", {}, &panel));
    MusicPlayer& player = world.add<MusicPlayer>(world.object("Music"));

    // The player gets its own copy of the list, so a test may clear, resize or replace it. No
    // sound source is wired here; the test that needs one adds it.
    void SetUp() override {
        player.tracks = kThreeTracks;
        player.nowPlaying = &title;
        player.elapsedText = &elapsedText;
        player.totalText = &totalText;
        player.trackList = &list;
        player.seekBar = &seekBar;
        player.shuffleToggle = &shuffleToggle;
    }

    /// Runs the named operation the way a scene binding does.
    void call(const std::string& operation, float arg = 0) {
        const OperationInfo* op = MusicPlayer::fields().operation(operation);
        // A failed ASSERT in a helper returns from the helper alone: the unknown operation is not
        // called through null, but the test that asked for it runs on.
        ASSERT_NE(op, nullptr) << operation;
        op->call(player, arg);
    }
};

// One row: the state to start from, the operation with its argument, and the state wanted after
// it. The name becomes part of the test's name, so it must be unique in the table and hold nothing
// but letters and digits.
struct OperationCase {
    const char* name;
    int track;
    float elapsed;
    bool playing;
    const char* operation;
    float arg;
    int wantTrack;
    float wantElapsed;
    bool wantPlaying;
};

class Operations : public PlayerFixture, public ::testing::WithParamInterface<OperationCase> {};

// The starting state is written straight into the fields and no frame is run, so the values
// compared come from the operation alone, with no playing time added.
TEST_P(Operations, MoveTheTrackTheTimeAndThePlayState) {
    const OperationCase& c = GetParam();
    player.track = c.track;
    player.elapsed = c.elapsed;
    player.playing = c.playing;
    call(c.operation, c.arg);
    EXPECT_EQ(player.track, c.wantTrack);
    EXPECT_FLOAT_EQ(player.elapsed, c.wantElapsed);
    EXPECT_EQ(player.playing, c.wantPlaying);
}

INSTANTIATE_TEST_SUITE_P(Table, Operations, ::testing::Values(
    OperationCase{"Play", 1, 2, false, "Play", 0, 1, 2, true},
    OperationCase{"Pause", 1, 2, true, "Pause", 0, 1, 2, false},
    OperationCase{"PlayPauseStarts", 0, 0, false, "PlayPause", 0, 0, 0, true},
    OperationCase{"PlayPauseStops", 0, 4, true, "PlayPause", 0, 0, 4, false},
    OperationCase{"NextFromTheStart", 0, 4, true, "Next", 0, 1, 0, true},
    OperationCase{"NextWrapsToTheFirst", 2, 4, true, "Next", 0, 0, 0, true},
    OperationCase{"NextWhilePausedStaysPaused", 0, 4, false, "Next", 0, 1, 0, false},
    OperationCase{"PreviousEarlyGoesBack", 1, 2, true, "Previous", 0, 0, 0, true},
    OperationCase{"PreviousAtThreeSecondsGoesBack", 1, 3, true, "Previous", 0, 0, 0, true},
    OperationCase{"PreviousLaterRestarts", 1, 3.5f, true, "Previous", 0, 1, 0, true},
    OperationCase{"PreviousWrapsToTheLast", 0, 1, false, "Previous", 0, 2, 0, false},
    OperationCase{"SeekToAShare", 2, 1, true, "Seek", 0.25f, 2, 5, true},
    OperationCase{"SeekPastTheEndClamps", 0, 1, false, "Seek", 1.5f, 0, 10, false},
    OperationCase{"SeekBeforeTheStartClamps", 0, 7, true, "Seek", -1, 0, 0, true},
    OperationCase{"PlayTrackStartsIt", 0, 7, false, "PlayTrack", 2, 2, 0, true},
    OperationCase{"PlayTrackPastTheEndIsIgnored", 1, 2, false, "PlayTrack", 3, 1, 2, false},
    OperationCase{"PlayTrackNegativeIsIgnored", 1, 2, false, "PlayTrack", -1, 1, 2, false}
), [](const auto& info) { return std::string(info.param.name); });

// There is no wanted play state, because running frames must leave it as it started. The frames
// are lengths in seconds, run in order.
struct PlaybackCase {
    const char* name;
    int track;
    float elapsed;
    bool playing;
    std::vector<double> frames;
    int wantTrack;
    float wantElapsed;
};

class Playback : public PlayerFixture, public ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(Playback, RunsOnFrameTimeAndCarriesOvershootIntoTheNextTrack) {
    const PlaybackCase& c = GetParam();
    player.track = c.track;
    player.elapsed = c.elapsed;
    player.playing = c.playing;
    for (double dt : c.frames) world.engine->frame(dt);
    EXPECT_EQ(player.track, c.wantTrack);
    EXPECT_FLOAT_EQ(player.elapsed, c.wantElapsed);
    EXPECT_EQ(player.playing, c.playing);
}

// Reaching the length exactly counts as the end: 9 + 0.5 + 0.5 gives track 1 at 0. One frame may
// end several tracks: 9 + 7 = 16, less 10 leaves 6, less 5 leaves 1 s into track 2. From the last
// track, 19 + 2.5 less 20 gives 1.5 s into the first.
INSTANTIATE_TEST_SUITE_P(Table, Playback, ::testing::Values(
    PlaybackCase{"WithinATrack", 0, 0, true, {0.5, 0.5, 0.25}, 0, 1.25f},
    PlaybackCase{"EndingExactly", 0, 9, true, {0.5, 0.5}, 1, 0},
    PlaybackCase{"OvershootCarries", 0, 9, true, {1.75}, 1, 0.75f},
    PlaybackCase{"TwoEndsInOneLongFrame", 0, 9, true, {7}, 2, 1},
    PlaybackCase{"TheLastWrapsToTheFirst", 2, 19, true, {2.5}, 0, 1.5f},
    PlaybackCase{"PausedHolds", 0, 9, false, {3, 3}, 0, 9}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, KeepsPlayingWithTimeStoppedAndThePanelClosedButNotWithItsObjectInactive) {
    // With the time scale at 0, scaled time stands still, so the 2 s counted below must come from
    // the unscaled length of the four 0.5 s frames.
    world.engine->time().setTimeScale(0);
    panel.setActive(false);
    player.Play();
    world.frames(4, 0.5);
    EXPECT_FLOAT_EQ(player.elapsed, 2);
    EXPECT_EQ(elapsedText.text, "0:02") << "texts under a closed panel are kept up to date";

    // The same four frames would bring the time to 4 s if an inactive player still counted.
    player.gameObject().setActive(false);
    world.frames(4, 0.5);
    EXPECT_FLOAT_EQ(player.elapsed, 2);
}

TEST_F(PlayerFixture, ShowsTitleTimesSeekShareTrackListAndShuffleEachFrame) {
    player.tracks = {{"Night Loop", nullptr, 183.5f}, {"Dawn", nullptr, 65}};
    // Set against the player's own shuffle, which is off, so the check below proves that the frame
    // overwrites the toggle.
    shuffleToggle.isOn = true;
    player.Play();
    world.engine->frame(7.9);
    EXPECT_EQ(title.text, "Night Loop");
    EXPECT_EQ(elapsedText.text, "0:07");
    EXPECT_EQ(totalText.text, "3:03");
    EXPECT_NEAR(seekBar.value, 7.9f / 183.5f, 1e-6);
    EXPECT_EQ(list.text, "> Night Loop\n  Dawn");
    EXPECT_FALSE(shuffleToggle.isOn);

    // Both calls change the player's state; the widgets are compared after the short frame that
    // shows it.
    player.PlayTrack(1);
    player.SetShuffle(1);
    world.engine->frame(0.02);
    EXPECT_EQ(title.text, "Dawn");
    EXPECT_EQ(totalText.text, "1:05");
    EXPECT_EQ(list.text, "  Night Loop\n> Dawn");
    EXPECT_TRUE(shuffleToggle.isOn);
}

TEST(MusicClock, ShowsMinutesAndSecondsRoundedDown) {
    // Seconds are cut, not rounded, so 59.999 stays at 0:59. Minutes do not roll over into hours:
    // 3600 s reads 60:00.
    const std::map<float, std::string> cases = {
        {0, "0:00"}, {7.99f, "0:07"}, {59.999f, "0:59"}, {60, "1:00"}, {183.5f, "3:03"}, {3600, "60:00"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(MusicPlayer::clock(seconds), shown) << seconds;
}

TEST_F(PlayerFixture, TheSeekBarFollowsWithoutFiringAndADragSeeks) {
    Recorder& heard = world.recorder("heard");
    // With no fixed argument in the binding, the widget's new value is what reaches the operation:
    // 0.75 on the bar becomes 7.5 s of the 10 s track.
    seekBar.onValueChanged.bind({&player, "Seek", std::nullopt});
    seekBar.onValueChanged.bind({&heard, "Add", std::nullopt});
    shuffleToggle.onValueChanged.bind({&player, "SetShuffle", std::nullopt});
    shuffleToggle.onValueChanged.bind({&heard, "Add", std::nullopt});
    player.Play();
    world.frames(5, 0.5);
    EXPECT_FLOAT_EQ(seekBar.value, 0.25f);
    EXPECT_FLOAT_EQ(player.elapsed, 2.5f) << "showing the time on the bar did not seek";

    PointerInput& pointers = world.engine->system<PointerInput>();
    pointers.slideObject(seekBar.gameObject(), 0.75f);
    EXPECT_FLOAT_EQ(player.elapsed, 7.5f);
    EXPECT_FALSE(shuffleToggle.isOn) << "a toggle starts on; the player showed its shuffle off";
    pointers.clickObject(shuffleToggle.gameObject());
    EXPECT_TRUE(player.shuffle);
    // A frame of no length adds no playing time. The toggle must still read on after it, or the
    // next click would switch shuffle on again instead of off.
    world.engine->frame(0);
    pointers.clickObject(shuffleToggle.gameObject());
    EXPECT_FALSE(player.shuffle);
    // Had the bar fired while following the five frames, its values 0.05 to 0.25 would have added
    // another 0.75 to the sum.
    EXPECT_FLOAT_EQ(heard.total, 0.75f + 1 + 0) << "only the drag and the clicks fired";
}

/// The tracks a shuffled four-track playlist of 1 s tracks plays, one per 1 s frame.
std::vector<int> shuffledRun(std::uint64_t seed, int ends) {
    TestEngine world;
    // Seeded before the first frame, so that the picks made at the track ends are drawn from this
    // seed.
    world.engine->random().seed(seed);
    auto& player = world.add<MusicPlayer>(world.object("Music"));
    player.tracks = {{"A", nullptr, 1}, {"B", nullptr, 1}, {"C", nullptr, 1}, {"D", nullptr, 1}};
    player.shuffle = true;
    player.Play();
    std::vector<int> played;
    for (int i = 0; i < ends; ++i) {
        // One second is exactly the length of a track, so each frame ends one track and makes one
        // pick.
        world.engine->frame(1);
        played.push_back(player.track);
    }
    return played;
}

TEST(MusicShuffle, PicksAnotherTrackUniformlyFromTheSeededRandom) {
    std::vector<int> played = shuffledRun(7, 600);
    std::map<int, int> times;
    // The player starts on track 0, so the first pick must already differ from it.
    int previous = 0;
    for (int t : played) {
        EXPECT_NE(t, previous) << "a track followed itself";
        previous = t;
        ++times[t];
    }
    // An even share of 600 picks is 150 a track; the bound of 110 leaves room for chance, and the
    // fixed seed keeps the counts the same from run to run.
    for (int t = 0; t < 4; ++t) EXPECT_GT(times[t], 110) << "track " << t << " came up " << times[t] << " of 600";

    EXPECT_EQ(shuffledRun(7, 600), played) << "the same seed plays the same order";
    EXPECT_NE(shuffledRun(8, 600), played) << "the order comes from the engine's random";
}

TEST_F(PlayerFixture, ShuffleAppliesToNextAndALoneTrackFollowsItself) {
    player.shuffle = true;
    for (int i = 0; i < 30; ++i) {
        int before = player.track;
        player.Next();
        EXPECT_NE(player.track, before);
    }
    player.tracks = {{"Only", nullptr, 2}};
    // The 30 shuffled steps may have left the index at 1 or 2, which a list of one track does not
    // have. The frame below then gives 2.5 less 2, 0.5 s into the same track.
    player.track = 0;
    player.Play();
    world.engine->frame(2.5);
    EXPECT_EQ(player.track, 0);
    EXPECT_FLOAT_EQ(player.elapsed, 0.5f);
}

TEST_F(PlayerFixture, AnEmptyPlaylistDoesNothingAndShowsEmptyTexts) {
    player.tracks.clear();
    // Stale texts and a bar at 0.5 show that the frames really write the empty display, and do not
    // just leave untouched widgets alone.
    for (Text* t : {&title, &elapsedText, &totalText, &list}) t->setText("stale");
    seekBar.value = 0.5f;
    for (const char* op : {"Play", "PlayPause", "Next", "Previous", "Seek", "PlayTrack"}) {
        call(op, 0.5f);
        EXPECT_FALSE(player.playing) << op;
    }
    world.frames(3, 0.5);
    EXPECT_EQ(player.track, 0);
    EXPECT_FLOAT_EQ(player.elapsed, 0);
    for (Text* t : {&title, &elapsedText, &totalText, &list}) EXPECT_EQ(t->text, "") << t->gameObject().name();
    EXPECT_FLOAT_EQ(seekBar.value, 0);
}

TEST_F(PlayerFixture, APlaylistShortenedUnderTheCurrentTrackStartsOverAtTheFirst) {
    player.PlayTrack(2);
    world.engine->frame(1);
    // Index 2 now lies past the end. The next frame drops the 1 s already played along with the
    // track, then counts its own length: 0.5 s, not 1.5 s.
    player.tracks.resize(2);
    world.engine->frame(0.5);
    EXPECT_EQ(player.track, 0);
    EXPECT_FLOAT_EQ(player.elapsed, 0.5f);
    EXPECT_EQ(title.text, "Intro");
}

/// A content folder with one scene, "Menu": a player on /Music whose tracks each case fills in,
/// and a panel holding its title and a seek bar bound to its Seek.
class MusicScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests running at once out of each other's
        // folders. A parameterised test's name holds a slash, so its root is a folder within a
        // folder, which create_directories makes as well.
        root = fs::temp_directory_path() / ("freerun-music-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        Project project;
        project.scenes = {"Menu"};
        t = std::make_unique<TestEngine>(root.string(), project);
        // The component types named in the scene's JSON, registered before open() loads it. A
        // scene that uses another type needs it added here.
        t->registry.add<MusicPlayer>();
        t->registry.add<Text>();
        t->registry.add<Slider>();
    }
    void TearDown() override {
        // The engine goes first, while the content folder it was opened on still exists.
        t.reset();
        fs::remove_all(root);
    }
    MusicPlayer* open(const std::string& tracks) {
        // The tracks are pasted in as raw JSON, so a case can pass something that is not even an
        // array. The stream is a temporary, closed at the end of this statement, so the file is
        // complete on disk before the scene is opened. A load error leaves open() as an exception.
        std::ofstream(root / "scenes/Menu.json") << R"({"objects": [
            {"name": "Music", "components": [{"type": "MusicPlayer", "fields": {"playOnStart": true,
                "nowPlaying": "/Panel/Title", "seekBar": "/Panel/Seek", "tracks": )" << tracks << R"(}}]},
            {"name": "Panel", "children": [
                {"name": "Title", "components": [{"type": "Text"}]},
                {"name": "Seek", "components": [{"type": "Slider", "fields": {"onValueChanged": [
                    {"object": "/Music", "component": "MusicPlayer", "operation": "Seek"}]}}]}]}
        ]})";
        t->engine->scenes().openNow("Menu");
        GameObject* music = t->engine->find("/Music");
        return music ? music->getComponent<MusicPlayer>() : nullptr;
    }

    fs::path root;
    std::unique_ptr<TestEngine> t;
};

TEST_F(MusicScene, ReadsTracksAndWiresTheSeekBar) {
    MusicPlayer* player = open(R"([{"title": "Night Loop", "length": 183.5}, {"title": "Dawn", "length": 65}])");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tracks, (std::vector<MusicTrack>{{"Night Loop", nullptr, 183.5f}, {"Dawn", nullptr, 65}}));
    t->frames(1, 1);
    EXPECT_TRUE(player->playing) << "playOnStart";
    EXPECT_EQ(t->engine->find("/Panel/Title")->getComponent<Text>()->text, "Night Loop");

    // Setting the value from code fires the binding read from the scene: half of 183.5 s is 91.75
    // s, replacing the second played so far.
    t->engine->find("/Panel/Seek")->getComponent<Slider>()->setValue(0.5f);
    EXPECT_FLOAT_EQ(player->elapsed, 91.75f);

    // Reads the list back through the field table. A track without a clip leaves the key out
    // rather than writing a null.
    const Value dumped = MusicPlayer::fields().field("tracks")->get(*player);
    const Value first = dumped.asArray().at(0);
    EXPECT_EQ(*first.find("title"), Value("Night Loop"));
    EXPECT_EQ(first.find("clip"), nullptr) << "a track without sound";
    EXPECT_EQ(*first.find("length"), Value(183.5));
}

/// A marquee's stand-in: writes down every text it is given.
class ShownTexts final : public Behaviour<ShownTexts>, public TextDisplay {
public:
    static const FieldTable& fields() {
        static const FieldTable table = FieldTable::of<ShownTexts>("ShownTexts", [](auto&) {});
        return table;
    }
    void SetText(std::string text) override { given.push_back(std::move(text)); }
    std::vector<std::string> given;
};

TEST_F(PlayerFixture, ADisplayOnTheTitleHearsOfEachNewTitleOnce) {
    auto& display = world.add<ShownTexts>(title.gameObject());
    // Written to the label directly, this does not reach the display, whose first entry below is
    // the player's own title.
    title.setText("authored");
    call("Play");
    world.frames(5);
    call("Next");
    world.frames(5);
    EXPECT_EQ(display.given, (std::vector<std::string>{"Intro", "Bridge"}));
    EXPECT_EQ(title.text, "authored") << "the display puts the text on the label itself";
}

/// A silent clip of `seconds` made in code, so the sound's own length is known to the sample.
AudioClipRef silence(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    // At 1000 samples a second, 2 s makes 2000 samples, and the track lengths given in the test
    // below match their clips.
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.0f);
    return clip;
}

TEST_F(PlayerFixture, TheSoundFollowsThePlayerTrackByTrack) {
    AudioSource& source = world.add<AudioSource>(player.gameObject());
    player.audioSource = &source;
    player.tracks = {{"Intro", silence("intro", 2), 2}, {"Coda", silence("coda", 3), 3}};
    world.frames(1);
    EXPECT_FALSE(source.isPlaying()) << "nothing plays before Play";

    call("Play");
    // 25 frames of 0.02 s make half a second, well inside the 2 s intro.
    world.frames(25, 0.02);
    EXPECT_EQ(source.clip, player.tracks[0].clip);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), player.elapsed, 1e-4);

    call("Pause");
    world.frames(10, 0.02);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), player.elapsed, 1e-4) << "held where the player holds";

    call("Play");
    call("Seek", 0.75f);
    world.frames(1, 0.02);
    // 0.75 of 2 s is 1.5 s, plus the one frame of 0.02 s: the source has jumped with the seek and
    // then played on.
    EXPECT_NEAR(source.time(), 1.52f, 1e-3);

    // 1.52 + 0.6 = 2.12 s, so the second track is about 0.12 s in, and the source must have taken
    // over both its clip and that carried time.
    world.frames(30, 0.02);  // past the end of the 2 s intro
    EXPECT_EQ(player.track, 1);
    EXPECT_EQ(source.clip, player.tracks[1].clip);
    EXPECT_NEAR(source.time(), player.elapsed, 1e-3);

    // Next from the last of two tracks wraps to the first, and the source starts that clip anew.
    call("Next");
    world.frames(1, 0.02);
    EXPECT_EQ(source.clip, player.tracks[0].clip);
    EXPECT_NEAR(source.time(), 0.02f, 1e-3);
}

// The message is a part to be found in the error's text, not the whole of it, so a row may leave
// out the words around it.
struct BadTrack {
    const char* tracks;
    const char* message;
};

class BadTracks : public MusicScene, public ::testing::WithParamInterface<BadTrack> {};

TEST_P(BadTracks, FailTheSceneLoadNamingTheTrack) {
    try {
        open(GetParam().tracks);
        // Reached if the load succeeds. An exception of another type is not caught here, and the
        // test framework reports it as a failure.
        FAIL() << "loaded " << GetParam().tracks;
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Items count from 0, so the row with a good first track expects item 1. A track takes a clip or a
// length, not both and not neither, and a length must be a number above 0. The rows carry no
// names, so tests are named by index, and a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, BadTracks, ::testing::Values(
    BadTrack{R"([{"length": 60}])", "field \"tracks\": item 0: a track needs a \"title\" string"},
    BadTrack{R"([{"title": "", "length": 60}])", "item 0: a track needs a \"title\" string"},
    BadTrack{R"([{"title": "A", "length": 60}, {"title": "B", "length": 0}])",
             "item 1: track \"B\" must have a positive length, got 0"},
    BadTrack{R"([{"title": "A", "length": -2.5}])", "item 0: track \"A\" must have a positive length, got -2.5"},
    BadTrack{R"([{"title": "A"}])", "item 0: track \"A\" needs a \"clip\" or a \"length\" in seconds"},
    BadTrack{R"([{"title": "A", "length": "3:03"}])", "item 0: track \"A\" needs a \"clip\" or a \"length\""},
    BadTrack{R"([{"title": "A", "clip": 4}])", "item 0: expected a sound's name, got an integer"},
    BadTrack{R"([{"title": "A", "clip": "nowhere"}])", "item 0: no sound \"nowhere\""},
    BadTrack{R"([{"title": "A", "length": 60, "clip": "nowhere"}])", "has a clip, which has its own length"},
    BadTrack{R"([{"title": "A", "length": 60, "artist": "B"}])", "item 0: unknown key \"artist\" in a track"},
    BadTrack{R"(["Night Loop"])", "item 0: expected a track object, got a string"},
    BadTrack{R"({"title": "A", "length": 60})", "field \"tracks\": expected an array"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace freerun::test
