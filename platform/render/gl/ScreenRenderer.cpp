#include "platform/render/gl/ScreenRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/CanvasDrawList.h"
#include "platform/render/gl/CanvasRenderer.h"
#include "platform/render/gl/WorldRenderer.h"
#include "platform/ui/Canvas.h"

namespace freerun {

ScreenRenderer::ScreenRenderer(Engine& engine)
    : engine_(engine), world_(std::make_unique<WorldRenderer>(engine)), canvas_(std::make_unique<CanvasRenderer>()) {}

ScreenRenderer::~ScreenRenderer() = default;

void ScreenRenderer::draw(int width, int height) {
    if (width <= 0 || height <= 0) return;
    world_->draw(width, height);
    std::vector<Canvas*> canvases = engine_.findAll<Canvas>();
    if (canvases.empty()) return;
    for (Canvas* canvas : canvases) canvas->setScreenSize(width, height);
    // Every canvas of the game scales alike (the same reference size and width-or-height
    // match), so one scale places them all.
    const Canvas& first = *canvases.front();
    canvas_->draw(CanvasDrawList::of(engine_), width, height, first.scaleFactor());
}

}  // namespace freerun
