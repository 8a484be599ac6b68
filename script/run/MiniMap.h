#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vec3.h"
#include "platform/ui/Rect.h"
#include "script/run/TrafficPositions.h"

namespace freerun {

class Drawing;
class LaneGraph;
class RoadNetwork;
class Toggle;

/// The map in the corner of the drive: the network's carriageways within `range` metres of the
/// player's car, stacked levels drawn from the lowest up with the car's own level on top, the car
/// as an arrow, traffic as dots and the course starts as markers. North-up or heading-up, the
/// player's choice (the two toggles; kept in the save store as "MapOrientation", 0 north-up,
/// 1 heading-up). M shows or hides it.
class MiniMap final : public Behaviour<MiniMap> {
public:
    static const FieldTable& fields();

    Ref<Drawing> drawing;
    /// The map's panel, shown or hidden by M.
    Ref<GameObject> panel;
    Ref<RoadNetwork> network;
    Ref<Toggle> northUpToggle;
    Ref<Toggle> headingUpToggle;
    /// Metres from the car to the map's edge.
    float range = 1500;
    bool headingUp = false;
    Color ownLevelColor{0.85f, 0.87f, 0.9f, 1};
    Color otherLevelColor{0.42f, 0.45f, 0.52f, 1};
    Color carColor{1.0f, 0.55f, 0.15f, 1};
    Color trafficColor{0.95f, 0.9f, 0.3f, 1};
    Color startColor{0.35f, 0.75f, 1.0f, 1};

    void NorthUp();
    void HeadingUp();
    void ToggleShown();

    /// Draws the lanes of `lanes` around a car at `car` facing `yawDegrees`, with `traffic`;
    /// leaves the drawing as it is when it already shows just that.
    void draw(const LaneGraph& lanes, Vec3 car, float yawDegrees, const std::vector<Vec3>& traffic);
    int laneStrokes() const { return laneStrokes_; }
    int trafficDots() const { return trafficDots_; }
    int startMarkers() const { return startMarkers_; }

protected:
    void onStart() override;
    /// Per frame, on what the car does this frame.
    void onFrame() override;

private:
    struct Segment {
        Vec3 from, to;
    };
    /// Every lane as a chain of points a few tens of metres apart, made once for a graph over the
    /// first frames of the drive, a share of the lanes a frame; false until all are made.
    bool segmentsOf(const LaneGraph& lanes);
    /// Whether a segment lies at about the car's height, on its own level of the decks.
    static bool ownLevel(const Segment& segment, Vec3 car);
    /// Where a world point lands on the map, in canvas units from its centre.
    Vec2 onMap(Vec3 point) const;

    /// The segments within reach of `car`, lower decks first and the car's own level last,
    /// looked for again only once the car has moved on some way or changed level.
    const std::vector<const Segment*>& nearSegments(const LaneGraph& lanes, Vec3 car);
    const LaneGraph* segmentsFor_ = nullptr;
    std::size_t lanesDone_ = 0;
    std::vector<Segment> segments_;
    std::vector<const Segment*> near_;
    Vec3 nearFor_;
    bool nearFound_ = false;
    /// What the drawing was last made to show, and its revision and size then.
    struct View {
        const LaneGraph* lanes = nullptr;
        Vec3 car;
        float yawDegrees = 0, range = 0;
        bool headingUp = false;
        Rect area;
        Color ownLevel, otherLevel, carArrow, traffic, start;
        bool operator==(const View&) const = default;
    };
    View drawnView_;
    std::vector<Vec3> drawnTraffic_;
    std::uint64_t drawnRevision_ = 0;
    std::size_t drawnShapes_ = 0;
    Vec3 centre_{};
    float cos_ = 1, sin_ = 0, scale_ = 1;
    bool mWasDown_ = false;
    int laneStrokes_ = 0, trafficDots_ = 0, startMarkers_ = 0;
    TrafficPositions traffic_;
};

}  // namespace freerun
