#include "platform/render/gl/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/core/ActiveComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Interpolation.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldLines.h"
#include "platform/render/gl/LinePass.h"
#include "platform/render/gl/Mat4.h"
#include "platform/render/gl/MeshBuffers.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/SkyPass.h"

namespace freerun {

namespace {

constexpr int maxLights = 8;
// The last fifth of the draw distance fades into the horizon colour, so the far clip reads as
// haze rather than a wall where the world stops.
constexpr float hazeStart = 0.8f;

constexpr const char* meshVertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 eyeForward;
out vec3 worldNormal;
out vec3 vertexColor;
out float depth;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldNormal = normalMatrix * normal;
    vertexColor = color.rgb;
    depth = dot(world.xyz - eye, eyeForward);
    gl_Position = viewProjection * world;
}
)";

constexpr const char* meshFragmentSource = R"(#version 330 core
const int maxLights = 8;
uniform int lightCount;
uniform vec3 lightDirection[maxLights];
uniform vec3 lightColor[maxLights];
uniform vec3 ambient;
uniform vec3 hazeColor;
uniform vec2 hazeRange;
in vec3 worldNormal;
in vec3 vertexColor;
in float depth;
out vec4 fragColor;
void main() {
    vec3 n = normalize(worldNormal);
    vec3 light = ambient;
    for (int i = 0; i < lightCount; ++i) light += lightColor[i] * max(dot(n, -lightDirection[i]), 0.0);
    vec3 lit = vertexColor * light;
    float haze = clamp((depth - hazeRange.x) / (hazeRange.y - hazeRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, hazeColor, haze), 1.0);
}
)";

const SkyMaterial& defaultSky() {
    static const SkyMaterial sky{"Default"};
    return sky;
}

float strength(const Light& light) {
    return light.intensity * std::max({light.color.r, light.color.g, light.color.b});
}

bool lensHasExtent(const Camera& camera) {
    return camera.fieldOfView > 0 && camera.fieldOfView < 180 && camera.nearClipPlane > 0 &&
           camera.farClipPlane > camera.nearClipPlane;
}

struct Lighting {
    int count = 0;
    float directions[maxLights * 3] = {};
    float colors[maxLights * 3] = {};
    // A scene without lights shows its colours as they are.
    Color ambient{1, 1, 1, 1};
};

/// The strongest active lights, as many as the shader takes, and the strongest one's ambient.
Lighting gatherLights(Engine& engine) {
    std::vector<const Light*> lights;
    for (const Light* light : ActiveComponents<Light>::of(engine).inOrder())
        if (!Lifecycle::isDestroyed(*light)) lights.push_back(light);
    std::stable_sort(lights.begin(), lights.end(),
                     [](const Light* a, const Light* b) { return strength(*a) > strength(*b); });
    Lighting out;
    if (lights.empty()) return out;
    out.ambient = lights.front()->ambient;
    out.count = static_cast<int>(std::min<std::size_t>(lights.size(), maxLights));
    for (int i = 0; i < out.count; ++i) {
        const Light& light = *lights[static_cast<std::size_t>(i)];
        const Vec3 d = light.transform().forward().normalized();
        const float k = light.intensity;
        const float direction[3] = {d.x, d.y, d.z};
        const float color[3] = {light.color.r * k, light.color.g * k, light.color.b * k};
        std::copy(direction, direction + 3, out.directions + i * 3);
        std::copy(color, color + 3, out.colors + i * 3);
    }
    return out;
}

}  // namespace

WorldRenderer::WorldRenderer(Engine& engine) : engine_(engine) {}

WorldRenderer::~WorldRenderer() = default;

std::size_t WorldRenderer::uploadedMeshes() const { return meshes_ ? meshes_->size() : 0; }

void WorldRenderer::draw(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (!meshProgram_) {
        sky_ = std::make_unique<SkyPass>();
        meshProgram_ = std::make_unique<ShaderProgram>("world meshes", meshVertexSource, meshFragmentSource);
        meshes_ = std::make_unique<MeshCache>();
        lines_ = std::make_unique<LinePass>();
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Scene* scene = engine_.activeScene();
    const SkyMaterial& sky = scene && scene->sky() ? *scene->sky() : defaultSky();
    const Camera* camera = Camera::main(engine_);
    const bool seesWorld = camera && lensHasExtent(*camera);

    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    sky_->draw(sky, camera ? camera->transform().rotation() : Quat{}, seesWorld ? camera->fieldOfView : 60, aspect);
    if (seesWorld) drawMeshes(*camera, sky, aspect);
    meshes_->releaseGone();
    // Whatever draws next (the interface) starts from GL's defaults.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glUseProgram(0);
}

void WorldRenderer::drawMeshes(const Camera& camera, const SkyMaterial& sky, float aspect) {
    const Transform& eye = camera.transform();
    const Vec3 eyePosition = eye.position(), eyeForward = eye.forward();
    const Quat eyeRotation = eye.rotation();
    const Frustum frustum(eyePosition, eyeRotation, camera.fieldOfView, aspect, camera.nearClipPlane,
                          camera.farClipPlane);
    const Mat4 viewProjection =
        Mat4::perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane) *
        Mat4::view(eyePosition, eyeRotation);
    const Lighting lighting = gatherLights(engine_);

    const ShaderProgram& program = *meshProgram_;
    program.use();
    glUniformMatrix4fv(program.uniform("viewProjection"), 1, GL_FALSE, viewProjection.data());
    glUniform3f(program.uniform("eye"), eyePosition.x, eyePosition.y, eyePosition.z);
    glUniform3f(program.uniform("eyeForward"), eyeForward.x, eyeForward.y, eyeForward.z);
    glUniform1i(program.uniform("lightCount"), lighting.count);
    glUniform3fv(program.uniform("lightDirection"), maxLights, lighting.directions);
    glUniform3fv(program.uniform("lightColor"), maxLights, lighting.colors);
    glUniform3f(program.uniform("ambient"), lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    glUniform3f(program.uniform("hazeColor"), sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform2f(program.uniform("hazeRange"), camera.farClipPlane * hazeStart, camera.farClipPlane);
    const int model = program.uniform("model"), normalMatrix = program.uniform("normalMatrix");

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const float stepShare = engine_.time().stepShare();
    for (const MeshRenderer* renderer : ActiveComponents<MeshRenderer>::of(engine_).inOrder()) {
        if (Lifecycle::isDestroyed(*renderer) || !renderer->mesh()) continue;
        const MeshRenderer::Bounds& bounds = renderer->worldBounds();
        if (bounds.empty() || !frustum.overlapsBox(bounds.min, bounds.max)) continue;
        const Transform& t = renderer->transform();
        const BodyPose drawn = Interpolation::poseOf(t, stepShare);
        const Mat4 world = Mat4::pose(drawn.position, drawn.rotation, t.lossyScale());
        const auto normals = world.normalMatrix();
        glUniformMatrix4fv(model, 1, GL_FALSE, world.data());
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, normals.data());
        // The world's front faces run clockwise; a mirroring scale turns them round.
        glFrontFace(world.determinant3() < 0 ? GL_CCW : GL_CW);
        const MeshBuffers& buffers = meshes_->buffersFor(renderer->mesh());
        // Pulled a few steps of the depth buffer nearer, whatever the distance and the slope: a
        // mark on a deck wins over it even kilometres away, where a lift of centimetres is far
        // below what the depth buffer tells apart.
        if (buffers.decal()) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1, -4);
        }
        buffers.draw();
        if (buffers.decal()) glDisable(GL_POLYGON_OFFSET_FILL);
    }
    lines_->draw(engine_.system<WorldLines>(), viewProjection.data());
}

}  // namespace freerun
