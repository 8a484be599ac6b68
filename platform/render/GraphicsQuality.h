#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"

namespace freerun {

class Toggle;

/// How fine the pictures are drawn: the player's choice of Low, Normal or High, kept in the save
/// store as "GraphicsQuality" (0 to 2). A player who has chosen none gets the level their GL
/// driver suits. The component shows the level on its toggles and takes the player's choice
/// from them; the renderer asks for the level every frame, which reads the store only once.
class GraphicsQuality final : public Behaviour<GraphicsQuality> {
public:
    enum class Level { Low, Normal, High };
    static constexpr const char* key = "GraphicsQuality";

    static const FieldTable& fields();

    Ref<Toggle> lowToggle, normalToggle, highToggle;

    void Low();
    void Normal();
    void High();

    /// The level the frames are drawn at: the player's choice, else the driver's. Read from the
    /// store the first time, then kept on the engine's screen.
    static Level level(Engine& engine);
    /// Saves `level` as the player's choice; the frames are drawn at it from the next one.
    static void choose(Engine& engine, Level level);
    /// The GL driver that draws the frames, by its GL_RENDERER: a player who has chosen no
    /// level gets its default from now on.
    static void useRenderer(Engine& engine, std::string_view glRenderer);
    /// A software renderer shades every pixel on the CPU, where the shadow map's texels cost
    /// the most: it starts at Low, a GPU at Normal.
    static Level defaultFor(std::string_view glRenderer);

protected:
    void onStart() override;
};

}  // namespace freerun
