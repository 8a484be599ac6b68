#pragma once

#include "platform/core/Quat.h"
#include "platform/core/SkyMaterial.h"
#include "platform/render/gl/ShaderProgram.h"

namespace freerun {

/// Fills the picture with a sky: each pixel takes the colour of its view direction's elevation:
/// below the horizon the haze, darkening to the ground colour further down; above it a blend from
/// the horizon colour up to the zenith, and the sun's disc and glow where it stands. Made and destroyed with a GL context current.
class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    /// Paints `sky` over the whole viewport as seen by an eye turned by `eyeRotation`, with a lens
    /// `fieldOfView` degrees high and `aspect` times as wide, the sun towards `toSun` (a unit
    /// vector) in `sunColor` (black for none). Leaves depth untouched.
    void draw(const SkyMaterial& sky, Quat eyeRotation, float fieldOfView, float aspect, Vec3 toSun, Color sunColor) const;

private:
    ShaderProgram program_;
    unsigned emptyVertexArray_ = 0;
};

}  // namespace freerun
