/*
 * Keeps the quality level in two places: the save store, which lasts, and the engine's screen,
 * which caches it. `level` fills the cache when it is empty, `choose` writes both, and
 * `useRenderer` sets the fallback and empties the cache so the next `level` works it out again.
 */
#include "platform/render/GraphicsQuality.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Toggle.h"

namespace freerun {

const FieldTable& GraphicsQuality::fields() {
    static const FieldTable table = FieldTable::of<GraphicsQuality>("GraphicsQuality", [](auto& t) {
        t.field("lowToggle", &GraphicsQuality::lowToggle)
            .field("normalToggle", &GraphicsQuality::normalToggle)
            .field("highToggle", &GraphicsQuality::highToggle)
            .op("Low", &GraphicsQuality::Low)
            .op("Normal", &GraphicsQuality::Normal)
            .op("High", &GraphicsQuality::High);
    });
    return table;
}

void GraphicsQuality::onStart() {
    const Level shown = level(engine());
    // In the order of Level, since the loop index is cast to a Level. Toggles left unset are
    // skipped.
    Ref<Toggle>* toggles[] = {&lowToggle, &normalToggle, &highToggle};
    for (int i = 0; i < 3; ++i)
        if (*toggles[i]) (*toggles[i])->setIsOnWithoutNotify(static_cast<Level>(i) == shown);
}

void GraphicsQuality::Low() { choose(engine(), Level::Low); }
void GraphicsQuality::Normal() { choose(engine(), Level::Normal); }
void GraphicsQuality::High() { choose(engine(), Level::High); }

GraphicsQuality::Level GraphicsQuality::level(Engine& engine) {
    Screen& screen = engine.screen();
    // The stored number is clamped before it becomes a Level, so a saved 7 reads as High and -1 as
    // Low. The fallback is cached just like a real choice.
    if (!screen.graphicsQuality)
        screen.graphicsQuality = std::clamp(engine.store().loadInt(key, screen.defaultGraphicsQuality), 0, 2);
    return static_cast<Level>(*screen.graphicsQuality);
}

void GraphicsQuality::choose(Engine& engine, Level level) {
    engine.screen().graphicsQuality = static_cast<int>(level);
    engine.store().saveInt(key, static_cast<int>(level));
}

void GraphicsQuality::useRenderer(Engine& engine, std::string_view glRenderer) {
    engine.screen().defaultGraphicsQuality = static_cast<int>(defaultFor(glRenderer));
    // Without this, a level cached from the earlier default would stay in use. A saved choice is
    // not lost, as it is read again from the store.
    engine.screen().graphicsQuality.reset();
}

GraphicsQuality::Level GraphicsQuality::defaultFor(std::string_view glRenderer) {
    std::string name(glRenderer);
    // Taken as unsigned char because tolower is undefined for negative values other than EOF. The
    // names searched for below must be lower case to match.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(software) != std::string::npos) return Level::Low;
    return Level::Normal;
}

}  // namespace freerun
