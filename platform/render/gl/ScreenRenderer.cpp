/*
 * Composes a frame in a fixed order: due camera pictures, then the world, then the canvases over
 * it. The canvas pass fetches camera pictures by name through a callback, so those must be drawn
 * before it runs.
 */
#include "platform/render/gl/ScreenRenderer.h"

#include <epoxy/gl.h>

#include "platform/core/ActiveComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/render/CanvasDrawList.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/gl/CameraPictures.h"
#include "platform/render/gl/CanvasRenderer.h"
#include "platform/render/gl/WorldRenderer.h"
#include "platform/ui/Canvas.h"

namespace freerun {

ScreenRenderer::ScreenRenderer(Engine& engine)
    : engine_(engine),
      world_(std::make_unique<WorldRenderer>(engine)),
      canvas_(std::make_unique<CanvasRenderer>()),
      pictures_(std::make_unique<CameraPictures>(engine)) {
    engine.screen().drawn = true;
    // glGetString returns null when it fails, and the empty string then stands in for the driver's
    // name.
    const auto* driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    GraphicsQuality::useRenderer(engine, driver ? driver : "");
}

// Defined here because the header only declares the classes the unique_ptrs own, and deleting them
// needs their full definitions.
ScreenRenderer::~ScreenRenderer() = default;

void ScreenRenderer::draw(int width, int height, Uploads uploads) {
    if (width <= 0 || height <= 0) return;
    pictures_->drawDue(*world_);
    world_->draw(width, height, uploads);
    const Canvas* first = nullptr;
    for (Canvas* canvas : ActiveComponents<Canvas>::of(engine_).inOrder()) {
        if (Lifecycle::isDestroyed(*canvas)) continue;
        // Sizes are set before canvasList_.update and scaleFactor below, so both run after every
        // live canvas knows this frame's size.
        canvas->setScreenSize(width, height);
        if (!first) first = canvas;
    }
    if (!first) return;
    // Every canvas of the game scales alike (the same reference size and width-or-height
    // match), so one scale places them all.
    canvas_->draw(canvasList_.update(engine_), width, height, first->scaleFactor(),
                  [this](const std::string& name) { return pictures_->texture(name); });
}

}  // namespace freerun
