#pragma once

namespace freerun {

/// A square depth picture of the world as the sun sees it, for telling which points the sun
/// reaches: read back through a comparing sampler with linear filtering, so that shadow edges
/// blend over a texel. Made and destroyed with a GL context current.
class ShadowMap {
public:
    /// Throws std::runtime_error if the driver cannot make a depth target of `size` texels square.
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Makes the depth picture the target, cleared to the far plane; `end` puts back the target
    /// that was bound before.
    void begin();
    void end();
    /// Binds the depth picture to texture unit `unit`.
    void bindTexture(int unit) const;
    int size() const { return size_; }

private:
    int size_;
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    int previousFramebuffer_ = 0;
    int previousViewport_[4] = {};
};

}  // namespace freerun
