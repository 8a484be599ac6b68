/*
 * Exercises the window, its input and the windowed run against real SDL and OpenGL, and tests that
 * need a window skip where none opens. The window fixture puts hand-made SDL events into SDL's own
 * queue, has SdlInput poll them, and reads the outcome from the engine's keyboard, the screen
 * settings, the canvas or a Recorder that the buttons add numbers to. The gamepad fixture needs no
 * window: it calls GamepadInput directly and reads the same kind of journal. The last tests go
 * through runWindowed or the command-line parser and judge the exit code, the streams and the
 * files written.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunOptions.h"
#include "app/WindowedRun.h"
#include "platform/render/GamepadInput.h"
#include "platform/render/SdlInput.h"
#include "platform/render/Window.h"
#include "platform/render/WindowError.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardButtons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// Sets environment variables for one scope and puts the old values back after it.
class ScopedEnv {
public:
    // A null value removes the variable for the scope instead of setting it.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string, because the pointer from getenv may not survive
        // the setenv below. nullopt records that the variable was unset, which is not the same as
        // set but empty.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // Undone newest first, so a name set twice gets back what it had before the scope: A
        // changed to B and then to C saves A, B and restores B, then A.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

/// A hidden window, or the test skipped with the reason none opened.
std::unique_ptr<Window> openOrSkipReason(std::string& reason, WindowSettings settings = {}) {
    // Forced here, so a caller that passes its own settings cannot put a window on the screen.
    settings.hidden = true;
    try {
        return std::make_unique<Window>(settings);
    } catch (const WindowError& e) {
        reason = std::string("no display to open a window on (run under xvfb-run -a): ") + e.what();
        // GTEST_SKIP returns from the function it stands in and cannot return a value, so the
        // caller gets null and must skip itself. Only a WindowError ends up here; any other
        // exception fails the test.
        return nullptr;
    }
}

TEST(Window, OpensAResizableCoreContextOfTheDefaultSize) {
    std::string skipReason;
    std::unique_ptr<Window> window = openOrSkipReason(skipReason);
    if (!window) GTEST_SKIP() << skipReason;
    EXPECT_EQ(window->width(), 1280);
    EXPECT_EQ(window->height(), 720);
    // SDL knows the window through the context that is current on this thread, so this also checks
    // that opening the Window left its context current.
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(SDL_GetWindowID(sdl), window->id());
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "freerun");
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE);
    // epoxy gives the version as ten times the major number plus the minor one, so 33 is OpenGL
    // 3.3.
    EXPECT_GE(epoxy_gl_version(), 33);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_NE(window->glDescription().find("core profile"), std::string::npos) << window->glDescription();
}

// Without a display SDL would fall back on its offscreen driver, and the game would run blind.
TEST(Window, WithoutADisplayTheMessageSuggestsHeadless) {
    struct Case {
        const char* driver;
        const char* display;
    };
    // The first case names a display that no server is expected to answer on; the second names
    // neither driver nor display and leaves the choice to SDL.
    for (Case c : {Case{"x11", ":4321"}, Case{nullptr, nullptr}}) {
        // Made anew in each round, so the first case's variables are put back before the second
        // case sets its own.
        ScopedEnv env;
        env.set("SDL_VIDEODRIVER", c.driver);
        env.set("DISPLAY", c.display);
        // Removed in both cases, or a Wayland session on the developer's machine could still
        // supply a display.
        env.set("WAYLAND_DISPLAY", nullptr);
        try {
            Window window(WindowSettings{"freerun", 320, 200, true});
            ADD_FAILURE() << "a window opened with DISPLAY=" << (c.display ? c.display : "(none)");
        } catch (const WindowError& e) {
            EXPECT_NE(std::string(e.what()).find("--headless"), std::string::npos) << e.what();
        }
    }
}

// Mesa can be told to offer an older OpenGL; the game must refuse it by name, not crash in a shader.
TEST(Window, AnOldOpenGlIsRefusedNamingTheVersionFound) {
    ScopedEnv env;
    // Both overrides must stand before the window opens, as Mesa applies them when the context is
    // created. 130 is the shading language version that belongs to OpenGL 3.0.
    env.set("MESA_GL_VERSION_OVERRIDE", "3.0");
    env.set("MESA_GLSL_VERSION_OVERRIDE", "130");
    try {
        Window window(WindowSettings{"freerun", 320, 200, true});
        // Drivers other than Mesa ignore the override and open the window as usual, which leaves
        // no old version to refuse.
        GTEST_SKIP() << "this OpenGL does not heed MESA_GL_VERSION_OVERRIDE: " << window.glDescription();
    } catch (const WindowError& e) {
        std::string message = e.what();
        // A missing display throws the same type as an old OpenGL, so the start of the message
        // tells them apart. Only the second kind has to name the version needed and the one found.
        if (message.starts_with("cannot open the game window")) GTEST_SKIP() << "no display: " << message;
        EXPECT_NE(message.find("3.3 core"), std::string::npos) << message;
        EXPECT_NE(message.find("OpenGL 3.0"), std::string::npos) << message;
    }
}

/// A 640 × 360 hidden window (half the 1280 × 720 canvas) with the input on it, and buttons a
/// Recorder hears: press, release and click of the button made with `base` add base+1..3.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        window = openOrSkipReason(skipReason, WindowSettings{"freerun", 640, 360, true});
        // A skip in SetUp keeps the test body from running, so the tests can use window and input
        // without checking them. TearDown still runs.
        if (!window) GTEST_SKIP() << skipReason;
        // Drops what opening this window, or an earlier test, left in the process-wide queue, so
        // that a poll sees what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        GameObject& canvasObject = world.object("Canvas");
        canvas = &TestEngine::add<Canvas>(canvasObject);
        input.emplace(*world.engine, *window);
    }
    // The input goes before the window it was built on. After a skip both are empty and the resets
    // do nothing.
    void TearDown() override {
        input.reset();
        window.reset();
    }

    // With anchors and pivot at the lower-left corner, `at` reads directly as canvas units counted
    // from there, and the size delta is the whole size. {1080, 0, 200, 100} covers x 1080..1280
    // and y 0..100, the lower-right corner of the canvas.
    Button& button(const std::string& name, Rect at, int base) {
        GameObject& o = world.object(name);
        auto& rect = TestEngine::add<RectTransform>(o);
        rect.setAnchorMin({0, 0});
        rect.setAnchorMax({0, 0});
        rect.setPivot({0, 0});
        rect.setAnchoredPosition(at.min());
        rect.setSizeDelta(at.size());
        auto& b = TestEngine::add<Button>(o);
        b.onPress.bind({&heard, "Add", float(base + 1)});
        b.onRelease.bind({&heard, "Add", float(base + 2)});
        b.onClick.bind({&heard, "Add", float(base + 3)});
        return b;
    }

    // The whole journal in the order heard. It grows over a test, so each expectation lists the
    // earlier events too unless the journal was cleared.
    std::vector<int> events() const { return Recorder::added("heard"); }

    // SDL copies the event into its queue and the poll takes it out at once, so the result tells
    // what this event asked for and the caller may reuse its struct.
    SdlInput::Requests push(SDL_Event e) {
        SDL_PushEvent(&e);
        return input->poll();
    }
    // Only the scancode is filled in, so a key has to be recognised by its place on the keyboard,
    // not by the symbol the layout gives it.
    SdlInput::Requests key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return push(e);
    }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // In order: type, timestamp, window, mouse, buttons held, position and relative
            // movement. The left button is reported as held, as it is during a drag.
            e.motion = {type, 0, window->id(), which, SDL_BUTTON_LMASK, x, y, 0, 0};
        } else {
            e.button.type = type;
            e.button.windowID = window->id();
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    // SDL gives finger positions as fractions of the window from its top-left corner, not as
    // pixels. (0.05, 0.95) is pixel (32, 342) of 640 × 360, and with y turned upwards and doubled
    // that is canvas (64, 36).
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }

    std::string skipReason;
    std::unique_ptr<Window> window;
    TestEngine world;
    // Initialised from world, so it has to be declared after it.
    Recorder& heard = world.recorder("heard");
    Canvas* canvas = nullptr;
    // Optional because it needs the window, which does not exist until SetUp has opened one.
    std::optional<SdlInput> input;
};

TEST_F(WindowInput, KeysReachTheKeyboardByTheGameNames) {
    struct Case {
        SDL_Scancode code;
        const char* name;
    };
    // Both 0 and 9 are here because SDL numbers the digit keys 1 to 9 and then 0, so counting up
    // from 0 would give wrong names. The keypad's Enter must arrive under the same name as the
    // main one.
    for (Case c : {Case{SDL_SCANCODE_Z, "Z"}, {SDL_SCANCODE_A, "A"}, {SDL_SCANCODE_N, "N"}, {SDL_SCANCODE_0, "0"},
                   {SDL_SCANCODE_9, "9"}, {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_LEFT, "LeftArrow"},
                   {SDL_SCANCODE_DOWN, "DownArrow"}, {SDL_SCANCODE_TAB, "Tab"}, {SDL_SCANCODE_KP_ENTER, "Return"}}) {
        // Guards the table itself: a name the keyboard does not know would make the checks below
        // meaningless.
        ASSERT_TRUE(Keyboard::isKnownKey(c.name)) << c.name;
        key(c.code, true);
        EXPECT_TRUE(world.engine->keyboard().held(c.name)) << c.name;
        key(c.code, false);
        EXPECT_FALSE(world.engine->keyboard().held(c.name)) << c.name;
    }
    // A repeat that arrives after the key went up must not hold it again.
    key(SDL_SCANCODE_Z, true, true);
    EXPECT_FALSE(world.engine->keyboard().held("Z"));
}

TEST_F(WindowInput, KeysHeldWhenTheFocusGoesAreLetGo) {
    key(SDL_SCANCODE_Z, true);
    key(SDL_SCANCODE_RIGHT, true);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window->id();
    // No key-up is pushed for either key, so the loss of focus alone has to release them.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    EXPECT_FALSE(world.engine->keyboard().held("Z"));
    EXPECT_FALSE(world.engine->keyboard().held("RightArrow"));
}

TEST_F(WindowInput, AskedForScreenshotQuitAndFullscreen) {
    EXPECT_TRUE(key(SDL_SCANCODE_F12, true).screenshot);
    // The request belongs to the press; letting the key go must not ask for a second picture.
    EXPECT_FALSE(key(SDL_SCANCODE_F12, false).screenshot);
    // Quitting can come from SDL as a whole or from the window's own close button, and both have
    // to raise the same request.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(push(quit).quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = window->id();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(push(close).quit);

    key(SDL_SCANCODE_F11, true);
    key(SDL_SCANCODE_F11, false);
    // Checked after the key-up, so a release that also toggled would show here as a window back in
    // its normal state.
    EXPECT_TRUE(window->isFullscreen());
    key(SDL_SCANCODE_F11, true);
    EXPECT_FALSE(window->isFullscreen());
}

TEST_F(WindowInput, CanvasesLearnTheWindowSize) {
    // Nothing is pushed here: the canvas must know the size without any resize event.
    input->poll();
    EXPECT_EQ(canvas->screenSize(), (Vec2{640, 360}));
    // 640 / 1280 and 360 / 720 both give 0.5.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
}

// The window is half the canvas: pixel (50, 340), near the bottom-left, is canvas (100, 40).
TEST_F(WindowInput, TheMouseIsPointerZeroInCanvasUnits) {
    button("Low", {0, 0, 200, 100}, 0);
    mouse(SDL_MOUSEBUTTONDOWN, 50, 50);  // canvas (100, 620): nothing there
    mouse(SDL_MOUSEBUTTONUP, 50, 50);
    EXPECT_TRUE(events().empty());

    mouse(SDL_MOUSEBUTTONDOWN, 50, 340);
    mouse(SDL_MOUSEMOTION, 60, 330);
    mouse(SDL_MOUSEBUTTONUP, 60, 330);
    // Pixel (60, 330) is canvas (120, 60), still inside the 200 × 100 button, so the release also
    // counts as a click.
    EXPECT_EQ(events(), (std::vector<int>{1, 2, 3}));

    // What a finger makes the mouse do is not a second pointer.
    Recorder::journal().clear();
    // SDL can send mouse events of its own for a touch and marks them with this mouse id. Taking
    // them as well would press a button twice for one finger.
    mouse(SDL_MOUSEBUTTONDOWN, 50, 340, SDL_TOUCH_MOUSEID);
    EXPECT_TRUE(events().empty());
}

TEST_F(WindowInput, EachFingerHoldsItsOwnButton) {
    button("Left", {0, 0, 200, 100}, 0);
    button("Right", {1080, 0, 200, 100}, 10);
    finger(SDL_FINGERDOWN, 7001, 0.05f, 0.95f);  // canvas (64, 36)
    finger(SDL_FINGERDOWN, 7002, 0.95f, 0.95f);  // canvas (1216, 36)
    EXPECT_EQ(events(), (std::vector<int>{1, 11}));
    finger(SDL_FINGERUP, 7001, 0.05f, 0.95f);
    EXPECT_EQ(events(), (std::vector<int>{1, 11, 2, 3}));
    // The freed pointer goes to the next finger; the other one still holds its button.
    finger(SDL_FINGERDOWN, 7003, 0.05f, 0.95f);
    // The middle of the window is canvas (640, 360), off the button, so lifting the finger there
    // gives a release (2) but no click (3). The second finger never left its button and ends with
    // 12 and 13.
    finger(SDL_FINGERMOTION, 7003, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 7003, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 7002, 0.95f, 0.95f);
    EXPECT_EQ(events(), (std::vector<int>{1, 11, 2, 3, 1, 2, 12, 13}));
}

TEST_F(WindowInput, ControllerEventsReachTheOnScreenButtons) {
    // These objects get no RectTransform, so a press cannot come from a pointer position; the
    // controller finds the button by its place under HUD.
    GameObject& hud = world.object("HUD");
    GameObject& accel = world.object("Accel", {}, &hud);
    TestEngine::add<Button>(accel).onPress.bind({&heard, "Add", 1});
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(e);
    EXPECT_EQ(events(), (std::vector<int>{1}));
}

TEST_F(WindowInput, TheCursorHidesWhileKeysOrAControllerDriveAndComesBackWithTheMouse) {
    EXPECT_TRUE(input->cursorShown());
    key(SDL_SCANCODE_UP, true);
    EXPECT_FALSE(input->cursorShown());
    // SDL's own state is asked as well, since cursorShown alone would not prove that the pointer
    // really vanished.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window->id();
    push(motion);
    EXPECT_TRUE(input->cursorShown());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(pad);
    EXPECT_FALSE(input->cursorShown());
}

TEST_F(WindowInput, TheWindowsFocusReachesTheScreenSettings) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window->id();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    EXPECT_FALSE(world.engine->screen().focused);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    EXPECT_TRUE(world.engine->screen().focused);
}

/// The run scene's on-screen buttons, heard by a Recorder: Accel 1..3, Brake 11..13, Left
/// 21..23, Right 31..33, MusicTab 41..43 (press, release, click).
class Gamepad : public ::testing::Test {
protected:
    Gamepad() {
        hud = &world.object("HUD");
        const char* names[] = {"Accel", "Brake", "Left", "Right", "MusicTab"};
        for (int i = 0; i < 5; ++i) make(names[i], i * 10);
    }
    // Also used by a test to put a second button on a path whose first one was destroyed; a
    // different base tells the two apart.
    void make(const std::string& name, int base) {
        GameObject& o = world.object(name, {}, hud);
        auto& b = TestEngine::add<Button>(o);
        b.onPress.bind({&heard, "Add", float(base + 1)});
        b.onRelease.bind({&heard, "Add", float(base + 2)});
        b.onClick.bind({&heard, "Add", float(base + 3)});
    }
    std::vector<int> events() const { return Recorder::added("heard"); }

    TestEngine world;
    Recorder& heard = world.recorder("heard");
    GameObject* hud = nullptr;
    // Members are built before the constructor body makes the buttons, so the pad cannot have
    // looked them up when it was created.
    GamepadInput pad{*world.engine};
};

TEST_F(Gamepad, TwoControlsOnOneButtonLetGoWithTheLast) {
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    // A and the right trigger both hold Accel. Letting A go must leave no 2 in the journal while
    // the trigger is still down.
    EXPECT_EQ(events(), (std::vector<int>{1}));
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    pad.button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(events(), (std::vector<int>{1, 2, 3, 11, 12, 13}));
}

TEST_F(Gamepad, TheArrowKeysHoldTheSameButtonsAndLetGoWithTheLastControl) {
    // Asking for the system brings it into the engine. It acts on the keyboard during a frame,
    // hence the frames(1) after each key change, while the pad's calls reach the buttons at once.
    world.engine->system<KeyboardButtons>();
    world.engine->keyboard().setKey("LeftArrow", true);
    world.frames(1);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    world.engine->keyboard().setKey("LeftArrow", false);
    world.frames(1);
    EXPECT_EQ(events(), (std::vector<int>{21})) << "the pad still holds it";
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(events(), (std::vector<int>{21, 22, 23}));

    for (const char* arrow : {"UpArrow", "DownArrow", "RightArrow"}) {
        world.engine->keyboard().setKey(arrow, true);
        world.frames(1);
        world.engine->keyboard().setKey(arrow, false);
        world.frames(1);
    }
    // Up, Down and Right reach Accel, Brake and Right, each with a full press, release and click,
    // because no pad control shares them here.
    EXPECT_EQ(events(), (std::vector<int>{21, 22, 23, 1, 2, 3, 11, 12, 13, 31, 32, 33}));
}

TEST_F(Gamepad, TheStickSteersWithoutChatterNearTheLine) {
    struct Step {
        int x;
        std::vector<int> heard;
    };
    // Each list is the whole journal up to that step. The stick takes hold beyond half way and
    // lets go below a third of its 32767 range, so 12000, about 0.37, keeps a held button but
    // would not press one. Swinging straight across must release the left button (22, 23) before
    // it presses the right one (31).
    std::vector<Step> steps{
        {10000, {}},                          // not yet half way
        {20000, {31}},                        // right held
        {12000, {31}},                        // eased back, still above a third
        {5000, {31, 32, 33}},                 // let go
        {-32768, {31, 32, 33, 21}},           // full left
        {32767, {31, 32, 33, 21, 22, 23, 31}},  // straight across to the right
    };
    for (const Step& s : steps) {
        pad.axis(SDL_CONTROLLER_AXIS_LEFTX, s.x);
        EXPECT_EQ(events(), s.heard) << "stick at " << s.x;
    }
    // The stick still holds Right, yet the pad's left must press Left on its own.
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(events().back(), 21);
}

TEST_F(Gamepad, StartClicksTheMusicTabOncePerPress) {
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    // A second press without a release between must not click again; otherwise 41, 42, 43 would be
    // there twice.
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(events(), (std::vector<int>{41, 42, 43}));
}

TEST_F(Gamepad, ALaterButtonOnTheSamePathHearsNoStrayRelease) {
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    // Destroyed while the pad holds it, so this button never reports its release.
    world.engine->find("/HUD/Accel")->destroy();
    // The frame lets the destroyed object go before another takes its path.
    world.frames(1);
    make("Accel", 100);
    // A release sent by path alone would reach the new button, which was never pressed, and add
    // 102.
    pad.releaseAll();
    EXPECT_EQ(events(), (std::vector<int>{1}));
    // Held again, the fresh one is pressed and let go as usual.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(events(), (std::vector<int>{1, 101, 102, 103}));
}

TEST_F(Gamepad, WithoutTheButtonsNothingHappens) {
    // The pad outlives the buttons it drives. A held control, a clicking one and the release of
    // everything must all pass quietly when the lookup finds nothing.
    hud->destroy();
    world.frames(1);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    pad.releaseAll();
    EXPECT_TRUE(events().empty());
}

// Every output goes into `dir`, so one remove_all cleans up after a run, and the frame limit makes
// the run end without anyone closing the window.
RunOptions windowedOptions(const std::filesystem::path& dir) {
    RunOptions o;
    o.contentRoot = FREERUN_CONTENT_DIR;
    o.scene = "Title";
    o.saveFile = (dir / "save.sqlite").string();
    o.frames = 5;
    o.screenshotFile = (dir / "last.png").string();
    o.dumpFile = (dir / "dump.json").string();
    return o;
}

TEST(WindowedRun, RunsTheFramesAskedThenWritesThePictureAndTheDump) {
    // The process id keeps test processes that run at the same time out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("freerun-windowed-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ostringstream report, errors;
    int code = runWindowed(windowedOptions(dir), report, errors);
    // The hint at --headless marks a run that found no display. Any other failure goes on to the
    // checks below and fails there.
    if (code == 1 && errors.str().find("--headless") != std::string::npos)
        GTEST_SKIP() << "no display: " << errors.str();
    EXPECT_EQ(code, 0) << errors.str();
    EXPECT_NE(report.str().find("ran 5 frames"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("open scene: Title"), std::string::npos) << report.str();
    std::ifstream png(dir / "last.png", std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG file starts with one non-text byte and then these three letters. The zeroed buffer
    // makes a missing file fail the comparison instead of reading leftovers.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_TRUE(std::filesystem::exists(dir / "dump.json"));
    std::filesystem::remove_all(dir);
}

// The engine starts while the window opens: what goes wrong there still ends the run with its
// own message once the window is up.
TEST(WindowedRun, AFirstSceneThatCannotOpenEndsTheRunNamingIt) {
    auto dir = std::filesystem::temp_directory_path() / ("freerun-windowed-bad-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    RunOptions o = windowedOptions(dir);
    o.scene = "NoSuchScene";
    std::ostringstream report, errors;
    const int code = runWindowed(o, report, errors);
    // Removed before the skip below, so both ways out leave nothing behind.
    std::filesystem::remove_all(dir);
    if (errors.str().find("cannot open the game window") != std::string::npos)
        GTEST_SKIP() << "no display: " << errors.str();
    EXPECT_EQ(code, 1);
    EXPECT_NE(errors.str().find("NoSuchScene"), std::string::npos) << errors.str();
    // The frame count must not be reported when the first scene never opened.
    EXPECT_EQ(report.str().find("ran "), std::string::npos) << report.str();
}

TEST(WindowedRun, AScreenshotNeedsTheWindow) {
    std::vector<std::string> args{"freerun", "--headless", "--screenshot", "x.png"};
    std::vector<char*> argv;
    // The parser takes a C-style argv, so these pointers lead into the strings of `args`, which
    // must stay alive and unchanged during the call. Parsing alone refuses the pair of options, so
    // no display is needed.
    for (auto& a : args) argv.push_back(a.data());
    EXPECT_THROW(parseCommandLine(int(argv.size()), argv.data()), UsageError);
}

}  // namespace
}  // namespace freerun::test
