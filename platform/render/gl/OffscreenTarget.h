#pragma once

namespace freerun {

/// A picture drawn where no window shows it: a framebuffer of its own, colour and depth, of a
/// fixed size. Made, used and destroyed with a GL context current.
class OffscreenTarget {
public:
    /// Throws std::runtime_error if the driver cannot make it.
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// Draws and reads go here from now on.
    void bind();
    /// Stretches its colour over the bottom-left `width` × `height` pixels of `framebuffer`,
    /// filtered linearly, and leaves that framebuffer bound for draws and reads.
    void stretchOnto(unsigned framebuffer, int width, int height) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();

    int width_, height_;
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
};

}  // namespace freerun
