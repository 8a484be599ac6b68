#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vec2.h"

namespace freerun {

class Drawing;
class LaneGraph;
class Toggle;

/// A course card's small map: the whole network's carriageways, north up, fitted into the
/// `drawing`'s rect, with the course's start marked by an arrow the way it faces: the start named
/// `start`, or `otherStart` while the card's `branch` toggle is off. It draws once the network's
/// lanes are in the open scenes (a LaneNetwork, which comes after the screen's first frame), and
/// again only when the branch changes.
class CourseMap final : public Behaviour<CourseMap> {
public:
    static const FieldTable& fields();

    Ref<Drawing> drawing;
    Ref<Toggle> branch;
    /// Names of the starts (as the run's starts are named: "CCtoSouth", ...).
    std::string start;
    std::string otherStart;
    Color roadColor{0.62f, 0.68f, 0.8f, 1};
    Color startColor{1.0f, 0.6f, 0.15f, 1};

    /// How many strokes the map's roads took; 0 until it has drawn.
    int roadStrokes() const { return roadStrokes_; }

protected:
    /// Per frame: looks for the lanes until they come, and redraws when the branch changes.
    void onFrame() override;

private:
    void draw(const LaneGraph& lanes, bool branchOn);
    Vec2 onMap(float x, float z) const;

    const LaneGraph* lanes_ = nullptr;
    bool drewBranch_ = false;
    int roadStrokes_ = 0;
    float minX_ = 0, minZ_ = 0, scale_ = 1;
    Vec2 offset_{};
};

}  // namespace freerun
