/*
 * Paints a sky with one oversized triangle, working out a view direction per pixel and colouring
 * it by elevation. draw turns the eye's rotation and lens into uniforms for the vertex shader,
 * which needs no vertex data. Because it ignores depth, it covers whatever the viewport already
 * holds and so belongs before the world.
 */
#include "platform/render/gl/SkyPass.h"

#include <epoxy/gl.h>

#include <cmath>
#include <numbers>

namespace freerun {

namespace {

// One triangle that covers the screen, made from the vertex number alone.
constexpr const char* vertexSource = R"(#version 330 core
uniform mat3 eyeToWorld;
uniform vec2 halfExtent;
out vec3 viewDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    viewDirection = eyeToWorld * vec3(corner * halfExtent, 1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// At elevation 0.5 the horizon's share is 0.5² = 0.25, the rest zenith. Below the horizon the haze
// is pure down to −0.12, half ground at −0.26 and all ground from −0.4. The sun term clamps the
// dot product at 0 because pow is undefined for a negative base.
constexpr const char* fragmentSource = R"(#version 330 core
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 ground;
uniform vec3 haze;
uniform vec3 toSun;
uniform vec3 sunColor;
in vec3 viewDirection;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(viewDirection);
    float elevation = direction.y;
    vec3 color;
    if (elevation >= 0.0) {
        float below = 1.0 - elevation;
        color = mix(zenith, horizon, below * below);
        // The sun's disc, and its glow spreading along the horizon on the sun's side.
        float towards = max(dot(direction, toSun), 0.0);
        color += sunColor * (pow(towards, 900.0) * 2.0 + pow(towards, 24.0) * 0.2 * below);
    } else {
        // Just under the horizon lies whatever is past the draw distance, which the world fades
        // into the haze: seen from a high deck, that band must be the haze too, or the world's
        // edge shows as a dark seam between the ground and the sky.
        color = mix(haze, ground, smoothstep(0.12, 0.4, -elevation));
    }
    fragColor = vec4(color, 1.0);
}
)";

void setColor(int location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

SkyPass::SkyPass() : program_("sky", vertexSource, fragmentSource) { glGenVertexArrays(1, &emptyVertexArray_); }

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &emptyVertexArray_); }

void SkyPass::draw(const SkyMaterial& sky, Quat eyeRotation, float fieldOfView, float aspect, Vec3 toSun,
                   Color sunColor) const {
    // Dividing by 360 halves the angle and turns degrees into radians at once: 60° gives tan 30° ≈
    // 0.577, and an aspect of 16:9 makes the half width about 1.026.
    const float halfHeight = std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    // The rotated axes become the matrix's columns, the order GL reads when the transpose flag is
    // GL_FALSE. The shader looks along +z.
    const Vec3 axes[3] = {eyeRotation * Vec3{1, 0, 0}, eyeRotation * Vec3{0, 1, 0}, eyeRotation * Vec3{0, 0, 1}};
    const float eyeToWorld[9] = {axes[0].x, axes[0].y, axes[0].z, axes[1].x, axes[1].y,
                                 axes[1].z, axes[2].x, axes[2].y, axes[2].z};

    program_.use();
    glUniformMatrix3fv(program_.uniform("eyeToWorld"), 1, GL_FALSE, eyeToWorld);
    glUniform2f(program_.uniform("halfExtent"), halfHeight * aspect, halfHeight);
    setColor(program_.uniform("zenith"), sky.zenith);
    setColor(program_.uniform("horizon"), sky.horizon);
    setColor(program_.uniform("ground"), sky.ground);
    setColor(program_.uniform("haze"), sky.hazeColor());
    glUniform3f(program_.uniform("toSun"), toSun.x, toSun.y, toSun.z);
    setColor(program_.uniform("sunColor"), sunColor);

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // A core profile refuses to draw without a vertex array bound, even when no attribute is read.
    glBindVertexArray(emptyVertexArray_);
    // Vertex numbers 0, 1 and 2 become the corners (−1, −1), (3, −1) and (−1, 3), a triangle that
    // contains the whole screen square.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes come back on, but the depth test and face culling stay off, so later passes
    // must enable what they need.
    glDepthMask(GL_TRUE);
}

}  // namespace freerun
