/*
 * Owns a framebuffer with colour and depth renderbuffers, into which a picture is drawn and from
 * which its colour is copied to another framebuffer. The constructor leaves the new framebuffer
 * bound; bind selects it again after something else has been the target. Neither sets the
 * viewport, which stays with the caller.
 */
#include "platform/render/gl/OffscreenTarget.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

namespace freerun {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("an offscreen picture needs a size, not " + std::to_string(width) + " × " +
                                 std::to_string(height));
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // A constructor that throws gets no destructor call, so the GL objects made so far are
        // freed here.
        release();
        throw std::runtime_error("the driver cannot make an offscreen picture of " + std::to_string(width) + " × " +
                                 std::to_string(height));
    }
}

OffscreenTarget::~OffscreenTarget() { release(); }

// Serves both the destructor and the failed constructor. GL ignores the name 0 when deleting, so
// zeroing the names makes a second call harmless.
void OffscreenTarget::release() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
}

void OffscreenTarget::bind() { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void OffscreenTarget::stretchOnto(unsigned framebuffer, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Only colour is copied, which is what allows GL_LINEAR: GL refuses a depth blit with any
    // filter but GL_NEAREST.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace freerun
