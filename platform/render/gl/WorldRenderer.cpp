#include "platform/render/gl/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/ActiveComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Frustum.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/PlacedRenderers.h"
#include "platform/render/WorldLines.h"
#include "platform/render/gl/LinePass.h"
#include "platform/render/gl/Mat4.h"
#include "platform/render/gl/MeshBuffers.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/ShadowMap.h"
#include "platform/render/gl/SkyPass.h"

namespace freerun {

namespace {

// The last fifth of the draw distance fades into the haze, so the far clip reads as haze rather
// than a wall where the world stops.
constexpr float hazeStart = 0.8f;
// How deep the shadow map's box reaches along the sunlight either way: the tallest towers and
// the highest decks around the camera fit in it.
constexpr float shadowDepth = 700;
constexpr int shadowUnit = 1;
// How many times farther than it is a mesh is drawn into the shadow map.
constexpr float shadowCoarseness = 3;
// The shadow map's side at each graphics quality, Low to High (High as far as the driver goes).
// A software renderer clears, draws and looks up every texel on the CPU: with a quarter of
// Normal's texels, and one look a pixel, the shadows cost it half as much.
constexpr int shadowMapSizes[] = {1024, 2048, 4096};

// Shared by both passes: the instance's placing rows, and the world position they give.
constexpr const char* placing = R"(
layout(location = 5) in vec4 row0;
layout(location = 6) in vec4 row1;
layout(location = 7) in vec4 row2;
vec3 placed(vec3 p) {
    vec4 h = vec4(p, 1.0);
    return vec3(dot(row0, h), dot(row1, h), dot(row2, h));
}
)";

constexpr const char* meshVertexMain = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 surface;
layout(location = 4) in vec3 emission;
layout(location = 8) in vec4 tint;
layout(location = 9) in vec4 pattern;
layout(location = 10) in vec4 paint;
uniform mat4 viewProjection;
uniform mat4 shadowMatrix;
uniform float shadowOffset;
uniform vec3 eye;
uniform vec3 eyeForward;
out vec3 worldNormal;
out vec3 baseColor;
out vec3 glowColor;
flat out float glowAmount;
out vec2 roadCoordinates;
out vec3 facade;
out vec3 facadeNormal;
flat out vec4 windows;
out vec3 shadowCoordinates;
out float depth;
void main() {
    vec3 world = placed(position);
    vec3 c0 = vec3(row0.x, row1.x, row2.x), c1 = vec3(row0.y, row1.y, row2.y), c2 = vec3(row0.z, row1.z, row2.z);
    // The cofactors carry normals at right angles to the surface under any scale; the
    // determinant's sign keeps them outwards where the placing mirrors.
    float mirror = sign(dot(c0, cross(c1, c2)));
    worldNormal = mirror * (normal.x * cross(c1, c2) + normal.y * cross(c2, c0) + normal.z * cross(c0, c1));
    vec3 n = normalize(worldNormal);
    // The colour's alpha marks the paint vertices, which take the copy's paint if it has one.
    baseColor = mix(color.rgb, paint.rgb, color.a * paint.a) * tint.rgb;
    glowColor = emission;
    glowAmount = tint.a;
    roadCoordinates = surface;
    facade = position * vec3(length(c0), length(c1), length(c2));
    facadeNormal = normal;
    windows = pattern;
    // Looked up a little off the surface, towards where it faces, so that it never shadows
    // itself however the sun falls.
    shadowCoordinates = (shadowMatrix * vec4(world + n * shadowOffset, 1.0)).xyz;
    depth = dot(world - eye, eyeForward);
    gl_Position = viewProjection * vec4(world, 1.0);
}
)";

constexpr const char* meshFragmentSource = R"(#version 330 core
uniform vec3 toSun;
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec3 hazeColor;
uniform vec2 hazeRange;
uniform float lampLevel;
uniform float lampSpacing;
uniform bool onRoad;
uniform bool shadowsOn;
uniform sampler2DShadow shadowMap;
uniform float shadowTexel;
uniform bool softShadows;
in vec3 worldNormal;
in vec3 baseColor;
in vec3 glowColor;
flat in float glowAmount;
in vec2 roadCoordinates;
in vec3 facade;
in vec3 facadeNormal;
flat in vec4 windows;
in vec3 shadowCoordinates;
in float depth;
out vec4 fragColor;

float hash(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}

float sunlit() {
    if (!shadowsOn) return 1.0;
    vec3 c = shadowCoordinates;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    // One look blends the four nearest texels already; four looks soften the edge over two.
    if (!softShadows) return texture(shadowMap, c);
    float d = shadowTexel;
    float s = texture(shadowMap, c + vec3(-d, -d, 0.0)) + texture(shadowMap, c + vec3(d, -d, 0.0)) +
              texture(shadowMap, c + vec3(-d, d, 0.0)) + texture(shadowMap, c + vec3(d, d, 0.0));
    return s * 0.25;
}

void main() {
    vec3 n = normalize(worldNormal);
    vec3 albedo = baseColor;
    // Up to 1 a lamp glows as the daylight fades; what is above 1 shines by day too.
    vec3 glow = glowColor * (min(glowAmount, 1.0) * lampLevel + max(glowAmount - 1.0, 0.0));
    if (windows.x > 0.0 && abs(facadeNormal.y) < 0.5) {
        float across = abs(facadeNormal.x) > 0.5 ? facade.z : facade.x;
        vec2 cell = vec2(across / windows.w, facade.y / windows.z);
        vec2 inCell = fract(cell);
        if (facade.y > 2.5 && inCell.x > 0.16 && inCell.x < 0.84 && inCell.y > 0.28 && inCell.y < 0.86) {
            vec3 id = vec3(floor(cell), windows.x + facadeNormal.x * 3.0 + facadeNormal.z * 7.0);
            float h = hash(id);
            albedo = mix(albedo * 0.3, hazeColor * 0.55, 0.5);
            if (h < windows.y * lampLevel) glow += vec3(1.0, 0.82, 0.55) * (0.55 + 0.5 * hash(id + 17.0));
        }
    }
    float sun = max(dot(n, toSun), 0.0);
    if (sun > 0.0) sun *= sunlit();
    vec3 light = ambient + sunColor * sun;
    if (onRoad && n.y > 0.6) {
        float along = roadCoordinates.x - lampSpacing * floor(roadCoordinates.x / lampSpacing + 0.5);
        light += vec3(1.0, 0.78, 0.5) * (0.9 * lampLevel * exp(-along * along / 90.0));
    }
    vec3 lit = albedo * light + glow;
    float haze = clamp((depth - hazeRange.x) / (hazeRange.y - hazeRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, hazeColor, haze), 1.0);
}
)";

constexpr const char* shadowVertexMain = R"(
layout(location = 0) in vec3 position;
uniform mat4 lightViewProjection;
void main() { gl_Position = lightViewProjection * vec4(placed(position), 1.0); }
)";

constexpr const char* shadowFragmentSource = R"(#version 330 core
void main() {}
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

void setColor(int location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

/// The sun and the sky's light.
struct WorldRenderer::Lighting {
    const Light* sun = nullptr;
    /// Towards the sun, and its light.
    Vec3 toSun{0, 1, 0};
    Color sunColor{0, 0, 0, 1};
    // A scene without lights shows its colours as they are.
    Color ambient{1, 1, 1, 1};
    /// How much lamps and windows glow: 0 by full daylight, 1 once the sun is down.
    float lampLevel = 0;
};

WorldRenderer::WorldRenderer(Engine& engine) : engine_(engine) {}

WorldRenderer::~WorldRenderer() {
    if (instanceBuffers_[0]) glDeleteBuffers(2, instanceBuffers_);
}

int WorldRenderer::shadowMapSize() const { return shadowMap_ ? shadowMap_->size() : 0; }

std::size_t WorldRenderer::uploadedMeshes() const { return meshes_ ? meshes_->size() : 0; }

bool WorldRenderer::complete() const { return !meshes_ || meshes_->complete(); }

const Light* WorldRenderer::sun() const {
    const Light* sun = nullptr;
    for (const Light* light : ActiveComponents<Light>::of(engine_).inOrder())
        if (!Lifecycle::isDestroyed(*light) && (!sun || strength(*light) > strength(*sun))) sun = light;
    return sun;
}

void WorldRenderer::draw(int width, int height, Uploads uploads) {
    const Scene* scene = engine_.activeScene();
    drawView(Camera::main(engine_), scene && scene->sky() ? *scene->sky() : defaultSky(), sun(), width, height, uploads);
}

void WorldRenderer::drawView(const Camera* camera, const SkyMaterial& sky, const Light* sun, int width, int height,
                             Uploads uploads) {
    if (width <= 0 || height <= 0) return;
    if (!meshProgram_) {
        sky_ = std::make_unique<SkyPass>();
        const std::string header = "#version 330 core\n";
        meshProgram_ = std::make_unique<ShaderProgram>(
            "world meshes", (header + placing + meshVertexMain).c_str(), meshFragmentSource);
        shadowProgram_ = std::make_unique<ShaderProgram>(
            "shadow map", (header + placing + shadowVertexMain).c_str(), shadowFragmentSource);
        meshes_ = std::make_unique<MeshCache>();
        lines_ = std::make_unique<LinePass>();
        viewList_ = std::make_unique<DrawList>();
        shadowList_ = std::make_unique<DrawList>();
        placed_ = std::make_unique<PlacedRenderers>();
        glGenBuffers(2, instanceBuffers_);
        GLint largestTexture = 0, largestViewport[2] = {0, 0};
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport);
        largestShadowMap_ = std::min({largestTexture, largestViewport[0], largestViewport[1]});
    }
    meshes_->startDraw(uploads);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const bool seesWorld = camera && lensHasExtent(*camera);
    // A view drawn small goes into a picture of its own size first, and from there over the
    // whole of the target.
    const bool scaled = camera && camera->renderScale < 1;
    GLint target = 0;
    int viewWidth = width, viewHeight = height;
    if (scaled) {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        viewWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * camera->renderScale)));
        viewHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * camera->renderScale)));
        if (!scaledView_ || scaledView_->width() != viewWidth || scaledView_->height() != viewHeight)
            scaledView_ = std::make_unique<OffscreenTarget>(viewWidth, viewHeight);
        scaledView_->bind();
    }

    Lighting lighting;
    lighting.sun = sun;
    if (lighting.sun) {
        const Light& sun = *lighting.sun;
        lighting.toSun = -sun.transform().forward().normalized();
        lighting.sunColor = {sun.color.r * sun.intensity, sun.color.g * sun.intensity, sun.color.b * sun.intensity, 1};
        lighting.ambient = sky.ambient.value_or(sun.ambient);
        // Lamps come on as the sunlight on the ground fades.
        const float daylight = strength(sun) * std::max(lighting.toSun.y, 0.0f);
        lighting.lampLevel = std::clamp((0.45f - daylight) / 0.35f, 0.0f, 1.0f);
    }

    drawCalls_ = 0;
    glViewport(0, 0, viewWidth, viewHeight);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    sky_->draw(sky, camera ? camera->transform().rotation() : Quat{}, seesWorld ? camera->fieldOfView : 60, aspect,
               lighting.toSun, lighting.sunColor);
    if (seesWorld) drawWorld(*camera, sky, lighting, aspect);
    meshes_->releaseGone();
    if (scaled) {
        scaledView_->stretchOnto(static_cast<unsigned>(target), width, height);
        glViewport(0, 0, width, height);
    }
    // Whatever draws next (the interface) starts from GL's defaults.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glUseProgram(0);
}

void WorldRenderer::upload(const DrawList& list, unsigned buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t total = list.instanceCount() * sizeof(MeshInstance);
    // A fresh store each frame, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STREAM_DRAW);
    std::size_t at = 0;
    for (const DrawList::Group& group : list.groups()) {
        const std::size_t bytes = group.instances.size() * sizeof(MeshInstance);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), group.instances.data());
        at += bytes;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

Mat4 WorldRenderer::drawShadowMap(const Light& sun, Vec3 centre, const DrawList::Detail& detail, int size) {
    if (!shadowMap_ || shadowMap_->size() != size) {
        // The old map goes first: at High it is 64 MB.
        shadowMap_.reset();
        shadowMap_ = std::make_unique<ShadowMap>(size);
    }
    const Quat rotation = sun.transform().rotation();
    const Vec3 right = rotation * Vec3{1, 0, 0}, up = rotation * Vec3{0, 1, 0}, along = rotation * Vec3{0, 0, 1};
    // The box moves in whole texels across the sunlight, so that shadow edges stand still as
    // the camera moves instead of crawling.
    const float texel = 2 * shadowReach / static_cast<float>(size);
    const float x = std::round(Vec3::dot(centre, right) / texel) * texel;
    const float y = std::round(Vec3::dot(centre, up) / texel) * texel;
    const Vec3 snapped = right * x + up * y + along * Vec3::dot(centre, along);
    const Vec3 half{shadowReach, shadowReach, shadowDepth};
    const Mat4 lightViewProjection = Mat4::orthographic(half) * Mat4::view(snapped, rotation);

    shadowList_->gather(engine_, *placed_, Frustum::box(snapped, rotation, half), true, detail);
    upload(*shadowList_, instanceBuffers_[1]);
    shadowMap_->begin();
    shadowProgram_->use();
    glUniformMatrix4fv(shadowProgram_->uniform("lightViewProjection"), 1, GL_FALSE, lightViewProjection.data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Only the faces turned away from the sun go into the map: a lit surface is then compared
    // with the far side of its own solid, and never shadows itself.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    std::size_t first = 0;
    for (const DrawList::Group& group : shadowList_->groups()) {
        // A mesh still waiting for its upload casts its shadow from a later frame.
        if (const MeshBuffers* buffers = meshes_->buffersFor(group.mesh)) {
            glFrontFace(group.mirrored ? GL_CCW : GL_CW);
            buffers->drawInstances(instanceBuffers_[1], first, group.instances.size());
            ++drawCalls_;
        }
        first += group.instances.size();
    }
    glCullFace(GL_BACK);
    shadowMap_->end();

    Mat4 toTexels;
    for (int i = 0; i < 3; ++i) {
        toTexels.at(i, i) = 0.5f;
        toTexels.at(i, 3) = 0.5f;
    }
    return toTexels * lightViewProjection;
}

void WorldRenderer::drawWorld(const Camera& camera, const SkyMaterial& sky, const Lighting& lighting, float aspect) {
    const Transform& eye = camera.transform();
    const Vec3 eyePosition = eye.position(), eyeForward = eye.forward();
    const Quat eyeRotation = eye.rotation();

    placed_->gather(engine_, engine_.time().stepShare());
    const bool shadowsOn = shadows_ && lighting.sun && lighting.toSun.y > 0;
    const GraphicsQuality::Level quality = GraphicsQuality::level(engine_);
    // A camera may name a map of its own (the title's backdrop takes a small one).
    const int mapSize = std::min(camera.shadowMapSize > 0 ? camera.shadowMapSize : shadowMapSizes[static_cast<int>(quality)],
                                 largestShadowMap_);
    Mat4 shadowMatrix;
    if (shadowsOn) {
        // Centred a little ahead of the camera on the ground's plane, where the car and the road
        // it drives into are.
        Vec3 ahead{eyeForward.x, 0, eyeForward.z};
        ahead = ahead.magnitude() > 1e-3f ? ahead.normalized() : Vec3{0, 0, 1};
        // A shadow shows a shape's outline, not its detail: its meshes are read as if farther.
        DrawList::Detail shadowDetail = DrawList::Detail::forView(eyePosition, camera.fieldOfView, camera.renderScale);
        shadowDetail.distanceScale *= shadowCoarseness;
        shadowMatrix = drawShadowMap(*lighting.sun, eyePosition + ahead * (shadowReach * 0.55f), shadowDetail, mapSize);
    }

    const Frustum frustum(eyePosition, eyeRotation, camera.fieldOfView, aspect, camera.nearClipPlane,
                          camera.farClipPlane);
    const Mat4 viewProjection =
        Mat4::perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane) *
        Mat4::view(eyePosition, eyeRotation);
    viewList_->gather(engine_, *placed_, frustum, false,
                      DrawList::Detail::forView(eyePosition, camera.fieldOfView, camera.renderScale));
    upload(*viewList_, instanceBuffers_[0]);

    const ShaderProgram& program = *meshProgram_;
    program.use();
    glUniformMatrix4fv(program.uniform("viewProjection"), 1, GL_FALSE, viewProjection.data());
    glUniformMatrix4fv(program.uniform("shadowMatrix"), 1, GL_FALSE, shadowMatrix.data());
    // The lookup's lift off the surface and the soft edge's spread follow the map's texel.
    glUniform1f(program.uniform("shadowOffset"), 2.5f * shadowReach / static_cast<float>(mapSize));
    glUniform1f(program.uniform("shadowTexel"), 0.5f / static_cast<float>(mapSize));
    glUniform1i(program.uniform("softShadows"), quality == GraphicsQuality::Level::Low ? 0 : 1);
    glUniform1i(program.uniform("shadowsOn"), shadowsOn ? 1 : 0);
    glUniform1i(program.uniform("shadowMap"), shadowUnit);
    if (shadowMap_) shadowMap_->bindTexture(shadowUnit);
    glUniform3f(program.uniform("eye"), eyePosition.x, eyePosition.y, eyePosition.z);
    glUniform3f(program.uniform("eyeForward"), eyeForward.x, eyeForward.y, eyeForward.z);
    glUniform3f(program.uniform("toSun"), lighting.toSun.x, lighting.toSun.y, lighting.toSun.z);
    setColor(program.uniform("sunColor"), lighting.sunColor);
    setColor(program.uniform("ambient"), lighting.ambient);
    setColor(program.uniform("hazeColor"), sky.hazeColor());
    glUniform2f(program.uniform("hazeRange"), camera.farClipPlane * hazeStart, camera.farClipPlane);
    glUniform1f(program.uniform("lampLevel"), lighting.lampLevel);
    glUniform1f(program.uniform("lampSpacing"), roadLampSpacing);
    const int onRoad = program.uniform("onRoad");

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    std::size_t first = 0;
    for (const DrawList::Group& group : viewList_->groups()) {
        const MeshBuffers* uploaded = meshes_->buffersFor(group.mesh);
        if (!uploaded) {
            // Still waiting for its upload: it shows from a later frame.
            first += group.instances.size();
            continue;
        }
        const MeshBuffers& buffers = *uploaded;
        // The world's front faces run clockwise; a mirroring placement turns them round.
        glFrontFace(group.mirrored ? GL_CCW : GL_CW);
        glUniform1i(onRoad, buffers.onRoad() ? 1 : 0);
        // Pulled a few steps of the depth buffer nearer, whatever the distance and the slope: a
        // mark on a deck wins over it even kilometres away, where a lift of centimetres is far
        // below what the depth buffer tells apart.
        if (buffers.decal()) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1, -4);
        }
        buffers.drawInstances(instanceBuffers_[0], first, group.instances.size());
        if (buffers.decal()) glDisable(GL_POLYGON_OFFSET_FILL);
        first += group.instances.size();
        ++drawCalls_;
    }
    lines_->draw(engine_.system<WorldLines>(), viewProjection.data());
}

}  // namespace freerun
