#pragma once

namespace freerun {

/// A picture drawn into a texture that the interface then shows: a framebuffer whose colour is a
/// texture, with a depth buffer of its own, of a fixed size. Made, used and destroyed with a GL
/// context current.
class PictureTexture {
public:
    /// Throws std::runtime_error if the driver cannot make it.
    PictureTexture(int width, int height);
    ~PictureTexture();
    PictureTexture(const PictureTexture&) = delete;
    PictureTexture& operator=(const PictureTexture&) = delete;

    /// Draws go here from now on.
    void bind();
    unsigned texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    unsigned depthBuffer_ = 0;
};

}  // namespace freerun
