#pragma once

#include <array>
#include <string_view>

namespace freerun {

/// The node and material names a car model uses to tell the game what is what. A model made
/// anywhere (our generator, a modelling program) fits a car by them.
namespace modelNodes {

/// Nodes standing at the middle of each wheel, where its tyre rests: front left, front right, rear
/// left, rear right. What hangs below them is the model's own wheel and is not drawn; the car's
/// wheels turn there instead.
inline constexpr std::array<std::string_view, 4> wheelMounts = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

/// Nodes whose meshes are parts of their own, kept apart from the body: lamps, so that the car can
/// switch, brighten or blink each set on its own, and wheels that stand still, for cars without
/// turning wheels of the game's (traffic riding carts).
inline constexpr std::array<std::string_view, 6> separateParts = {"HeadLamps",  "TailLamps",   "BrakeLamps",
                                                                  "SignalLeft", "SignalRight", "Wheels"};
/// The separate parts that are lamps. Set on the body's skin, within its outline, they cast no
/// shadow of their own (Mesh::castsShadows).
inline constexpr std::array<std::string_view, 5> lampParts = {"HeadLamps", "TailLamps", "BrakeLamps", "SignalLeft",
                                                              "SignalRight"};

/// Root nodes holding the whole model again in fewer triangles, the body and the same parts
/// under each, named alike, for the distance: each level is drawn from `from` metres away (as a
/// view 60° high sees it) in place of the one before. Marks are read from the full model only.
struct CoarserLevel {
    std::string_view name;
    float from;
};
inline constexpr std::array<CoarserLevel, 2> coarserLevels = {{{"Far", 40}, {"Farthest", 120}}};

/// The material the game paints in the car's colour (traffic in its palette's colours).
inline constexpr std::string_view paintMaterial = "Paint";

}  // namespace modelNodes

}  // namespace freerun
