/*
 * Opens one hidden window, GL context and offscreen target for the GL tests, and keeps either that
 * context or the reason there is none. The first call to `shared` or `failure` runs `open`, and
 * its result, good or bad, stays for the rest of the process. A non-empty message from `open`
 * means failure.
 */
#include "tests/platform/render/gl/GlTestContext.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>

#include "platform/render/gl/OffscreenTarget.h"

namespace freerun::test {

namespace {

std::string& lastFailure() {
    static std::string failure;
    return failure;
}

}  // namespace

GlTestContext* GlTestContext::shared() {
    static const std::unique_ptr<GlTestContext> opened = [] {
        std::unique_ptr<GlTestContext> context(new GlTestContext);
        lastFailure() = context->open();
        // Destroying the half-opened object releases whatever `open` had stored, and later calls
        // return null without trying again.
        if (!lastFailure().empty()) context.reset();
        return context;
    }();
    return opened.get();
}

const std::string& GlTestContext::failure() {
    // Makes sure the attempt has run, so the message is right even if nobody called `shared`
    // before.
    shared();
    return lastFailure();
}

GlTestContext::~GlTestContext() {
    if (context_) {
        // Members are destroyed after this body, so without the reset the target would outlive its
        // context.
        target_.reset();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string GlTestContext::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("no display to draw on (run the tests under xvfb-run -a): ") + SDL_GetError();
    // SDL reads these attributes when it creates the window and context, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("freerun tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return std::string("no window could be opened (run under xvfb-run -a): ") + SDL_GetError();
    window_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    context_ = context;
    if (SDL_GL_MakeCurrent(window, context) != 0)
        return std::string("the GL context will not become current: ") + SDL_GetError();

    try {
        target_ = std::make_unique<OffscreenTarget>(width, height);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

}  // namespace freerun::test
