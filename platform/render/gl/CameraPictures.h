#pragma once

#include <map>
#include <memory>
#include <string>

namespace freerun {

class Engine;
class PictureTexture;
class WorldRenderer;

/// The pictures the open scenes' picture cameras (PictureCamera) draw, by name, kept across
/// frames: each is drawn once, when its camera says it is due, and shown by the interface from
/// then on. Made, used and destroyed with a GL context current.
class CameraPictures {
public:
    explicit CameraPictures(Engine& engine);
    ~CameraPictures();
    CameraPictures(const CameraPictures&) = delete;
    CameraPictures& operator=(const CameraPictures&) = delete;

    /// Draws the pictures that are due with `world`, then binds again the framebuffer that was
    /// bound before.
    void drawDue(WorldRenderer& world);
    /// The texture of the picture `name`, or 0 while there is none.
    unsigned texture(const std::string& name) const;

private:
    Engine& engine_;
    std::map<std::string, std::unique_ptr<PictureTexture>, std::less<>> pictures_;
};

}  // namespace freerun
