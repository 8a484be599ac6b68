#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/Vec3.h"
#include "platform/render/DrawList.h"
#include "platform/render/gl/Uploads.h"

namespace freerun {

class Camera;
class Engine;
class Light;
class LinePass;
class Mat4;
class MeshCache;
class OffscreenTarget;
class ShaderProgram;
class PlacedRenderers;
class ShadowMap;
class SkyPass;
struct SkyMaterial;

/// Draws the open scenes through the main camera with OpenGL 3.3 core: the active scene's sky
/// behind everything, then every active renderer's mesh in its vertex colours, lit by the sun
/// (the strongest active light, which casts shadows over the ground around the camera) and the
/// sky's ambient light, with what glows (lamps, lit windows, the lamps' pools on the decks)
/// showing as the daylight fades, and the far world fading into the sky's haze; then the world
/// lines of debug views (WorldLines). Every mesh is drawn once for all its copies. Its GL objects
/// are made at the first draw; it must be destroyed with that context current.
class WorldRenderer {
public:
    /// How far the shadow map reaches either way around its middle, ahead of the camera.
    static constexpr float shadowReach = 110;

    explicit WorldRenderer(Engine& engine);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    /// Draws into the current context's bound framebuffer, `width` × `height` pixels (through a
    /// camera with a render scale below 1, drawn smaller and stretched over them); nothing for an
    /// empty size. Without a main camera only the sky is drawn. Meshes it has not drawn before go
    /// up to the GPU as `uploads` says; one still waiting is left out (see complete).
    /// Throws std::runtime_error if the shaders cannot be built.
    void draw(int width, int height, Uploads uploads = Uploads::WithinBudget);
    /// The same through `camera` (none: the sky alone), under `sky`, lit by `sun` (none: the
    /// scene's colours as they are), whatever the main camera and the active lights are.
    void drawView(const Camera* camera, const SkyMaterial& sky, const Light* sun, int width, int height,
                  Uploads uploads = Uploads::WithinBudget);
    /// Whether the last draw showed every mesh it saw, none left waiting for its upload.
    bool complete() const;
    /// The sun: the strongest active light of the open scenes, or none.
    const Light* sun() const;
    /// Whether the sun casts shadows (on unless switched off).
    void setShadows(bool on) { shadows_ = on; }
    bool shadows() const { return shadows_; }
    /// The side in texels of the shadow map the sun's shadows were last drawn into, as the
    /// graphics quality chose it; 0 before the first.
    int shadowMapSize() const;
    /// How many meshes have buffers on the GPU now.
    std::size_t uploadedMeshes() const;
    /// How many draw calls the last frame's world took, the shadow map's included.
    std::size_t drawCalls() const { return drawCalls_; }

private:
    struct Lighting;

    void drawWorld(const Camera& camera, const SkyMaterial& sky, const Lighting& lighting, float aspect);
    /// Draws the shadow map, `size` texels square, around `centre`; returns the matrix from the
    /// world to its texels.
    Mat4 drawShadowMap(const Light& sun, Vec3 centre, const DrawList::Detail& detail, int size);
    void upload(const DrawList& list, unsigned buffer);

    Engine& engine_;
    bool shadows_ = true;
    /// The largest shadow map the driver can make and draw into.
    int largestShadowMap_ = 0;
    std::size_t drawCalls_ = 0;
    std::unique_ptr<SkyPass> sky_;
    std::unique_ptr<ShaderProgram> meshProgram_;
    std::unique_ptr<ShaderProgram> shadowProgram_;
    std::unique_ptr<MeshCache> meshes_;
    std::unique_ptr<LinePass> lines_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<OffscreenTarget> scaledView_;
    std::unique_ptr<DrawList> viewList_, shadowList_;
    /// The mesh renderers of the frame being drawn, found once for both lists.
    std::unique_ptr<PlacedRenderers> placed_;
    unsigned instanceBuffers_[2] = {0, 0};
};

}  // namespace freerun
