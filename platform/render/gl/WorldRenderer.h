#pragma once

#include <cstddef>
#include <memory>

namespace freerun {

class Camera;
class Engine;
class LinePass;
class MeshCache;
class ShaderProgram;
class SkyPass;
struct SkyMaterial;

/// Draws the open scenes through the main camera with OpenGL 3.3 core: the active scene's sky
/// behind everything, then every active renderer's mesh in its vertex colours, lit by the active
/// lights, then the world lines of debug views (WorldLines). Its GL objects are made at the first draw; it must be destroyed with that context
/// current.
class WorldRenderer {
public:
    explicit WorldRenderer(Engine& engine);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    /// Draws into the current context's bound framebuffer, `width` × `height` pixels; nothing
    /// for an empty size. Without a main camera only the sky is drawn. Throws
    /// std::runtime_error if the shaders cannot be built.
    void draw(int width, int height);
    /// How many meshes have buffers on the GPU now.
    std::size_t uploadedMeshes() const;

private:
    void drawMeshes(const Camera& camera, const SkyMaterial& sky, float aspect);

    Engine& engine_;
    std::unique_ptr<SkyPass> sky_;
    std::unique_ptr<ShaderProgram> meshProgram_;
    std::unique_ptr<MeshCache> meshes_;
    std::unique_ptr<LinePass> lines_;
};

}  // namespace freerun
