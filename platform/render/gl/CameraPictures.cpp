/*
 * Renders what picture cameras see into textures that are kept and found by name. drawDue walks
 * the active cameras, makes or reuses the target for each one that is due, has the world renderer
 * draw into it and marks the camera drawn. texture then gives the result to whoever shows it.
 */
#include "platform/render/gl/CameraPictures.h"

#include <epoxy/gl.h>

#include "platform/core/ActiveComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PictureCamera.h"
#include "platform/render/gl/PictureTexture.h"
#include "platform/render/gl/WorldRenderer.h"

namespace freerun {

CameraPictures::CameraPictures(Engine& engine) : engine_(engine) {}

CameraPictures::~CameraPictures() = default;

void CameraPictures::drawDue(WorldRenderer& world) {
    GLint previous = 0;
    bool drew = false;
    for (PictureCamera* camera : ActiveComponents<PictureCamera>::of(engine_).inOrder()) {
        if (Lifecycle::isDestroyed(*camera) || !camera->due() || camera->picture.empty()) continue;
        // Read before the first bind, since later bindings are this loop's own targets.
        if (!drew) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        drew = true;
        auto& picture = pictures_[camera->picture];
        // A changed size replaces the target, and its texture id may change too, so look it up by
        // name again after a redraw.
        if (!picture || picture->width() != camera->width || picture->height() != camera->height)
            picture = std::make_unique<PictureTexture>(camera->width, camera->height);
        picture->bind();
        const Scene* scene = camera->gameObject().scene();
        // The camera's own sky wins, then its scene's; plain stands in when there is neither.
        const SkyMaterial* sky = camera->sky ? camera->sky : scene ? scene->sky() : nullptr;
        const SkyMaterial plain{"Default"};
        // Drawn once, so with everything it shows.
        world.drawView(camera->camera(), sky ? *sky : plain, camera->sun ? camera->sun.get() : world.sun(), camera->width,
                       camera->height, Uploads::All);
        camera->markDrawn();
    }
    if (drew) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

unsigned CameraPictures::texture(const std::string& name) const {
    const auto found = pictures_.find(name);
    return found == pictures_.end() ? 0 : found->second->texture();
}

}  // namespace freerun
