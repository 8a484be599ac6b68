/*
 * Drains SDL's event queue once per poll and turns it into key states, canvas pointers, gamepad
 * signals and requests for the caller. Mouse and finger positions become window pixels first and
 * canvas units in toCanvas, and are dropped while there is no canvas. Pressed keys and touching
 * fingers are remembered between polls, so that a lost focus can release the keys and a finger
 * keeps its pointer id until it lifts.
 */
#include "platform/render/SdlInput.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerInput.h"

namespace freerun {

struct SdlInput::Controllers {
    bool started = false;
    std::map<SDL_JoystickID, SDL_GameController*> open;

    // Controllers are closed while their subsystem still runs. The subsystem is quit only if it
    // was started here, because SDL counts starts against stops.
    ~Controllers() {
        for (auto& [id, controller] : open) SDL_GameControllerClose(controller);
        if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

namespace {

constexpr int mousePointer = 0;
// A third of a stick's throw.
constexpr int cursorHidingPush = 10923;

// By the key's place on the board, not the letter printed on it: the car keys, the start rows
// and Z/A under the left hand are laid out as rows of a US board, and stay so on any layout.
std::optional<std::string> keyName(SDL_Scancode code) {
    // SDL numbers the letters in a row and then 1 to 9, so the distance from the first gives the
    // character: SDL_SCANCODE_C is 2 past A and becomes "C". Zero comes after 9 in SDL's order and
    // has a case of its own below.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return std::string(1, char('A' + (code - SDL_SCANCODE_A)));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return std::string(1, char('1' + (code - SDL_SCANCODE_1)));
    switch (code) {
        case SDL_SCANCODE_0: return "0";
        case SDL_SCANCODE_SPACE: return "Space";
        case SDL_SCANCODE_LEFT: return "LeftArrow";
        case SDL_SCANCODE_RIGHT: return "RightArrow";
        case SDL_SCANCODE_UP: return "UpArrow";
        case SDL_SCANCODE_DOWN: return "DownArrow";
        case SDL_SCANCODE_ESCAPE: return "Escape";
        case SDL_SCANCODE_TAB: return "Tab";
        // Both Enter keys go by one name, so the game cannot tell them apart.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return "Return";
        case SDL_SCANCODE_BACKSPACE: return "Backspace";
        case SDL_SCANCODE_F1: return "F1";
        case SDL_SCANCODE_F3: return "F3";
        case SDL_SCANCODE_F5: return "F5";
        case SDL_SCANCODE_F11: return "F11";
        case SDL_SCANCODE_F12: return "F12";
        default: return std::nullopt;
    }
}

}  // namespace

SdlInput::SdlInput(Engine& engine, Window& window)
    : engine_(engine), window_(window), gamepad_(engine), controllers_(std::make_unique<Controllers>()) {
    // Controllers already plugged in arrive as added events in the first poll.
    controllers_->started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // A failure is only logged, and the keyboard, mouse and fingers go on working.
    if (!controllers_->started) engine_.log().write(std::string("no game controllers: ") + SDL_GetError());
}

SdlInput::~SdlInput() = default;

SdlInput::Requests SdlInput::poll() {
    Requests requests;
    // Repeated at each poll so that a canvas opened since the last one knows the window's size
    // before positions are converted. A size change among the events does it again, for the events
    // that follow it.
    sizeCanvases();
    PointerInput& pointers = engine_.system<PointerInput>();
    const Uint32 ours = window_.id();
    SDL_Window* sdlWindow = SDL_GetWindowFromID(ours);
    auto mousePixel = [&](int x, int y) {
        // Mouse positions come in screen units, which a high-density display packs with more pixels.
        int unitsWide = 0, unitsHigh = 0;
        SDL_GetWindowSize(sdlWindow, &unitsWide, &unitsHigh);
        // A window 800 units wide with 1600 pixels gives sx 2, so a mouse at x 100 is on pixel
        // 200. A reported size of zero leaves the position unscaled instead of dividing by it.
        float sx = unitsWide > 0 ? float(window_.width()) / unitsWide : 1.0f;
        float sy = unitsHigh > 0 ? float(window_.height()) / unitsHigh : 1.0f;
        return Vec2{x * sx, y * sy};
    };

    // Where the mouse last moved to in this poll: the widget there is looked for once.
    std::optional<Vec2> hoverAt;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: requests.quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != ours) break;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) requests.quit = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    releaseKeys();
                    engine_.screen().focused = false;
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.screen().focused = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) sizeCanvases();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key makes the system repeat it; taken as presses, the repeats of F11
                // would flip fullscreen over and over.
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                auto name = keyName(e.key.keysym.scancode);
                // A key without a game name is ignored entirely and does not hide the cursor
                // either.
                if (!name) break;
                if (down) showCursor(false);
                key(*name, down);
                if (down && *name == "F11") window_.toggleFullscreen();
                if (down && *name == "F12") requests.screenshot = true;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // A finger also moves the mouse; it already came as a finger of its own.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                showCursor(true);
                // Any button brings the cursor back, but only the left one presses on the
                // canvases.
                if (e.button.button != SDL_BUTTON_LEFT) break;
                auto at = toCanvas(mousePixel(e.button.x, e.button.y));
                if (!at) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) pointers.pointerDown(mousePointer, *at);
                else pointers.pointerUp(mousePointer, *at);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                showCursor(true);
                hoverAt = mousePixel(e.motion.x, e.motion.y);
                // Without the left button held the motion counts for the hover after the loop and
                // is not a drag.
                if (!(e.motion.state & SDL_BUTTON_LMASK)) break;
                if (auto at = toCanvas(mousePixel(e.motion.x, e.motion.y))) pointers.pointerMove(mousePointer, *at);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                engine_.screen().lastControl = Screen::Control::Pointer;
                // SDL gives finger positions as shares of the window from 0 to 1, so they need no
                // unit conversion: 0.5 across 1600 pixels is pixel 800.
                Vec2 pixel{e.tfinger.x * window_.width(), e.tfinger.y * window_.height()};
                int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                // The id has been read already, so it can be freed here and still be used for
                // pointerUp below. Freeing it before the checks means a finger lifted while no
                // canvas exists does not keep its id.
                if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
                auto at = toCanvas(pixel);
                // The id is -1 for a finger that moves or lifts without having been seen to go
                // down.
                if (!at || id < 0) break;
                if (e.type == SDL_FINGERDOWN) pointers.pointerDown(id, *at);
                else if (e.type == SDL_FINGERMOTION) pointers.pointerMove(id, *at);
                else pointers.pointerUp(id, *at);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // In this event `which` is a device index, while the removal event carries an
                // instance id. The map is keyed by the instance id so that the removal finds its
                // controller.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                    controllers_->open[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = controllers_->open.find(e.cdevice.which); it != controllers_->open.end()) {
                    SDL_GameControllerClose(it->second);
                    controllers_->open.erase(it);
                }
                // Button and axis calls carry no device id, so what the removed controller held
                // cannot be told from what another holds, and everything is released.
                gamepad_.releaseAll();
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                showCursor(false);
                gamepad_.button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // A resting stick drifts a little; only a real push means the pad is driving.
                if (std::abs(e.caxis.value) > cursorHidingPush) showCursor(false);
                // Passed on whatever its size, so that small pushes and the return to rest reach
                // the gamepad too.
                gamepad_.axis(e.caxis.axis, e.caxis.value);
                break;
            default: break;
        }
    }
    // Comes after the loop, when the presses and drags of this poll have been delivered.
    if (hoverAt)
        if (auto at = toCanvas(*hoverAt)) pointers.hover(*at);
    return requests;
}

void SdlInput::showCursor(bool shown) {
    // Set even when the cursor stays as it is: a finger makes Pointer the last control without
    // touching the cursor, so a key pressed next, with the cursor already hidden, still has to set
    // it back.
    engine_.screen().lastControl = shown ? Screen::Control::Pointer : Screen::Control::KeysOrPad;
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlInput::sizeCanvases() {
    int w = window_.width(), h = window_.height();
    if (w <= 0 || h <= 0) return;  // minimised: the canvases keep the last real size
    for (Canvas* canvas : engine_.findAll<Canvas>()) canvas->setScreenSize(w, h);
}

// Key events go through here so that keysDown_ matches what this input has pressed on the
// keyboard; releaseKeys depends on that.
void SdlInput::key(const std::string& name, bool down) {
    engine_.keyboard().setKey(name, down);
    if (down) keysDown_.insert(name);
    else keysDown_.erase(name);
}

void SdlInput::releaseKeys() {
    // Calls setKey directly, because key would erase from the set being walked. Keys that
    // something else pressed are left alone.
    for (const std::string& name : keysDown_) engine_.keyboard().setKey(name, false);
    keysDown_.clear();
}

std::optional<Vec2> SdlInput::toCanvas(Vec2 pixel) const {
    std::vector<Canvas*> canvases = engine_.findAll<Canvas>();
    if (canvases.empty()) return std::nullopt;
    // The game's canvases share the reference size and the way they match the window, so the
    // first converts for all of them.
    return canvases.front()->screenToCanvas(pixel);
}

// A known finger keeps its id. A new one gets an id only when going down: with 1 and 3 taken it
// gets 2, and with none taken 1. Anything else gets -1, which the caller must check.
int SdlInput::fingerPointer(std::int64_t finger, bool goingDown) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!goingDown) return -1;
    std::set<int> taken;
    for (auto& [other, id] : fingers_) taken.insert(id);
    int id = 1;
    while (taken.count(id)) ++id;
    fingers_[finger] = id;
    return id;
}

}  // namespace freerun
