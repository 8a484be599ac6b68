#pragma once

#include <memory>
#include <string>

#include "platform/render/gl/OffscreenTarget.h"

namespace freerun::test {

/// A hidden SDL window with an OpenGL 3.3 core context, current on the test thread for the
/// whole run, drawing into an offscreen framebuffer of a fixed size with a 24-bit depth buffer.
class GlTestContext {
public:
    static constexpr int width = 96;
    static constexpr int height = 64;

    /// The one context, made on first use; null when no display or no 3.3 core context can be
    /// had (see `failure`).
    static GlTestContext* shared();
    /// Why `shared` is null.
    static const std::string& failure();

    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

private:
    GlTestContext() = default;
    /// Empty on success, else what went wrong.
    std::string open();

    void* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<OffscreenTarget> target_;
};

}  // namespace freerun::test
