#pragma once

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/world/LaneGraph.h"

namespace freerun {

class RoadNetwork;
class Text;

/// The road view for whoever works on the roads: F3 shows, on `panel`, the lane under the
/// player's car (the active object tagged "Player"), how far along it the car is and the
/// junction it is in, and outlines the lanes ahead of it in the world (WorldLines): its own lane
/// and the way on in yellow, the lanes beside them in blue. F3 again puts it away.
class RoadView final : public Behaviour<RoadView> {
public:
    static const FieldTable& fields();

    Ref<RoadNetwork> network;
    /// Shown while the view is on; the three lines of text are on it.
    Ref<GameObject> panel;
    Ref<Text> laneLine;
    Ref<Text> distanceLine;
    Ref<Text> junctionLine;

    /// Metres of the way on that are outlined, and how far apart the outlines' points are.
    static constexpr float outlineAhead = 400;
    static constexpr float outlineStep = 5;
    /// The outlines stand this high over the deck, so that the deck never hides them.
    static constexpr float outlineLift = 0.15f;

    void Toggle();

protected:
    void onStart() override;
    /// Per frame, so it answers while the game is stopped too.
    void onFrame() override;
    void onDisabled() override;

private:
    /// Fills the three lines and the outlines for a car at `at`.
    void show(Vec3 at);

    bool f3WasDown_ = false;
    /// Where the outlines were last laid from, so that a car standing still lays them once.
    std::optional<Vec3> laidFrom_;
};

}  // namespace freerun
