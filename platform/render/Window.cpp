/*
 * Owns an SDL window with an OpenGL 3.3 core context, or throws a WindowError that says what was
 * missing. The constructor goes from video driver to attributes to window to context, noting each
 * success in Handles, so that a throw at any step undoes just what was done. The remaining methods
 * query or steer that window.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/render/WindowError.h"

namespace freerun {

struct Window::Handles {
    bool videoStarted = false;
    bool offscreenAsked = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    // Undone in the reverse order of making, with each step checked, since the constructor may
    // have thrown before reaching it.
    ~Handles() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // The hint holds for the whole process; without the reset, a later window meant for a
        // display would get the offscreen driver too.
        if (offscreenAsked) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!videoStarted) return;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Other SDL subsystems, such as the game controllers, may still be running; SDL is shut
        // down whole only after the last of them.
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
};

namespace {

constexpr int requiredGl = 33;  // epoxy's major * 10 + minor

WindowError noWindow(const std::string& why) {
    return WindowError("cannot open the game window (" + why + "); run freerun --headless to play without a display");
}

// With no display, SDL falls back on drivers that draw where nobody sees; the player would get
// a game running blind. Those count only when asked for by name.
bool showsNothing(const char* driver) {
    std::string name = driver ? driver : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A hint that is set is enough, which is how the constructor's own offscreen request passes
    // this test.
    return (name == "offscreen" || name == "dummy") && !(asked && *asked);
}

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

std::string describeCurrentContext() {
    GLint profile = 0;
    // The profile mask exists from GL 3.2 on. For an older context it stays 0, which reads as
    // legacy below.
    if (epoxy_gl_version() >= 32) glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    std::string kind = (profile & GL_CONTEXT_CORE_PROFILE_BIT) ? "core" : "compatibility or legacy";
    return "OpenGL " + glString(GL_VERSION) + ", " + kind + " profile, on " + glString(GL_RENDERER);
}

bool currentContextIsUsable() {
    // Tested first, so the profile is asked for only where the query exists. A 4.6 context gives
    // 46 and passes, while 3.2 gives 32 and fails.
    if (epoxy_gl_version() < requiredGl) return false;
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    return (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
}

// The error names what the display does offer, so a player can tell a missing driver from an
// old one: it asks for a context of no particular version and reads that one's strings.
WindowError noCoreContext(SDL_Window* window, const std::string& refusal) {
    // Without the reset, this context would be asked for with the same 3.3 core attributes that
    // were just refused.
    SDL_GL_ResetAttributes();
    std::string found;
    if (SDL_GLContext plain = SDL_GL_CreateContext(window)) {
        found = describeCurrentContext();
        SDL_GL_DeleteContext(plain);
    } else {
        found = std::string("no OpenGL context at all (") + SDL_GetError() + ")";
    }
    return WindowError("the game needs an OpenGL 3.3 core context" + refusal + "; this display offers " + found +
                       " (run freerun --headless to play without a window)");
}

}  // namespace

bool Window::displayAvailable() {
    // Asking SDL when neither X nor Wayland is about only gets their libraries' complaints.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A driver named in the hint may need neither variable, so it goes on to the real test.
    if (!(asked && *asked) && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool shows = !showsNothing(SDL_GetCurrentVideoDriver());
    // This was only a trial start, so it is undone before returning, leaving SDL up if something
    // else uses it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
    return shows;
}

Window::Window(const WindowSettings& settings) : handles_(std::make_unique<Handles>()) {
    // Has to come before video starts, because that is when SDL picks its driver.
    if (settings.offscreen) handles_->offscreenAsked = SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw noWindow(std::string("no display: ") + SDL_GetError());
    // Set only after the start succeeded, so the destructor does not stop a subsystem this window
    // never started.
    handles_->videoStarted = true;
    if (showsNothing(SDL_GetCurrentVideoDriver()))
        throw noWindow("no display; only SDL's invisible " + std::string(SDL_GetCurrentVideoDriver()) + " driver answered");

    // SDL reads these when it creates the window and the context, so they must be set before both.
    // The reset clears what an earlier window left behind.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    handles_->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, flags);
    if (!handles_->window) throw noWindow(std::string("the display refused the window: ") + SDL_GetError());

    handles_->context = SDL_GL_CreateContext(handles_->window);
    // The refusal is read before noCoreContext runs, because the SDL calls in there can replace
    // the error text.
    if (!handles_->context) throw noCoreContext(handles_->window, std::string(" (refused: ") + SDL_GetError() + ")");
    if (!currentContextIsUsable()) {
        // The description has to be read while the context still exists. Clearing the pointer
        // after the deletion keeps the destructor from deleting it again.
        std::string found = describeCurrentContext();
        SDL_GL_DeleteContext(handles_->context);
        handles_->context = nullptr;
        throw WindowError("the game needs an OpenGL 3.3 core context; this display gave " + found +
                          " (run freerun --headless to play without a window)");
    }
    // A driver that refuses to wait for the screen is no error; vsync_ records whether it agreed.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
}

Window::~Window() = default;

// Asks for the drawable size in pixels, which on a high-density display is larger than the size
// the window was created with.
int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(handles_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(handles_->window, &w, &h);
    return h;
}

// Reads whichever context is current, so this window's has to be.
std::string Window::glDescription() const { return describeCurrentContext(); }

bool Window::isFullscreen() const {
    // The desktop fullscreen flag has several bits and includes the plain fullscreen one, so the
    // whole mask is compared; a test for nonzero would accept either mode.
    return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::toggleFullscreen() {
    SDL_SetWindowFullscreen(handles_->window, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::swap() { SDL_GL_SwapWindow(handles_->window); }

std::uint32_t Window::id() const { return SDL_GetWindowID(handles_->window); }

}  // namespace freerun
