#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/world/PiecewiseCubic.h"

namespace freerun {

/// What an OpenDRIVE file says about a road network, element by element, in the file's own
/// right-handed frame (x east, y north, z up, headings anticlockwise from east in radians) and
/// units (metres; speeds already in metres per second). Nothing here is derived or checked
/// beyond the syntax: OpenDriveNetwork does that.
struct OpenDriveDocument {
    struct Offset {
        double x = 0, y = 0, z = 0, heading = 0;
    };
    struct Header {
        int revMajor = 1, revMinor = 6;
        std::string name;
        std::string geoReference;
        /// The relocation the file gives for its whole dataset, if any.
        std::optional<Offset> offset;
    };

    enum class ContactPoint { start, end };
    /// One end of a road linked to another road's end, or into a junction.
    struct RoadLink {
        enum class Kind { road, junction } kind = Kind::road;
        std::string id;
        /// Which end of the linked road touches this one; roads only.
        ContactPoint contactPoint = ContactPoint::start;
    };

    struct Line {};
    struct Arc {
        double curvature = 0;
    };
    struct Spiral {
        double curvStart = 0, curvEnd = 0;
    };
    struct Poly3 {
        double a = 0, b = 0, c = 0, d = 0;
    };
    struct ParamPoly3 {
        double aU = 0, bU = 0, cU = 0, dU = 0;
        double aV = 0, bV = 0, cV = 0, dV = 0;
        /// p runs over [0, 1]; otherwise over [0, length].
        bool normalized = true;
    };
    /// One piece of a road's reference line in the plan view.
    struct Geometry {
        double s = 0, x = 0, y = 0, heading = 0, length = 0;
        std::variant<Line, Arc, Spiral, Poly3, ParamPoly3> shape;
    };

    /// The road-type record's speed, which lanes without their own speed keep to.
    struct RoadType {
        double s = 0;
        std::string type;
        std::optional<double> maxSpeed;
    };

    /// Which ways a mark lets traffic cross it, lane ids counting up from right to left.
    enum class LaneChange { increase, decrease, both, none };
    struct RoadMark {
        double sOffset = 0;
        std::string type = "none";
        /// Absent when the file leaves it out.
        std::optional<LaneChange> laneChange;
        std::string color = "standard";
        double width = 0.12;
    };
    struct LaneSpeed {
        double sOffset = 0;
        /// Metres per second; absent for "no limit".
        std::optional<double> max;
    };
    struct Width {
        double sOffset = 0;
        double a = 0, b = 0, c = 0, d = 0;
    };
    struct Lane {
        int id = 0;
        std::string type = "none";
        /// Kept level: the road's superelevation does not tilt it.
        bool level = false;
        std::optional<int> predecessor, successor;
        std::vector<Width> widths;
        /// The lane gives its outer edge as a border line, which this reader does not follow.
        bool hasBorder = false;
        std::vector<RoadMark> roadMarks;
        std::vector<LaneSpeed> speeds;
    };
    struct LaneSection {
        double s = 0;
        bool singleSide = false;
        bool hasLeft = false, hasCenter = false, hasRight = false;
        /// In file order.
        std::vector<Lane> left, center, right;
    };

    struct ObjectRepeat {
        double s = 0, length = 0, distance = 0;
        double tStart = 0, tEnd = 0;
        double zOffsetStart = 0, zOffsetEnd = 0;
        double heightStart = 0, heightEnd = 0;
        std::optional<double> widthStart, widthEnd;
    };
    /// A guard rail, barrier or pole beside a road.
    struct Object {
        std::string id, type, name;
        double s = 0, t = 0, zOffset = 0;
        double length = 0, width = 0, height = 0, heading = 0;
        double validLength = 0;
        /// "+", "-" or "none": which direction of travel the object is for.
        std::string orientation = "none";
        std::vector<ObjectRepeat> repeats;
    };

    /// A sign beside or over a road: a board on a pole at (s, t), `zOffset` above the road, for
    /// traffic along `orientation` ("+" along s, "-" against it).
    struct Signal {
        std::string id, name;
        double s = 0, t = 0, zOffset = 0;
        double height = 0, width = 0;
        std::string orientation = "+";
        /// What the board says, a line per line break.
        std::string text;
    };

    struct Road {
        std::string id, name;
        double length = 0;
        /// The junction this road connects through, "-1" for none.
        std::string junction = "-1";
        /// Left-hand traffic; right-hand when the file gives no rule.
        bool leftHandTraffic = false;
        std::optional<RoadLink> predecessor, successor;
        std::vector<RoadType> types;
        std::vector<Geometry> planView;
        PiecewiseCubic elevation, superelevation, laneOffset;
        std::vector<LaneSection> laneSections;
        std::vector<Object> objects;
        std::vector<Signal> signals;
    };

    struct LaneLink {
        int from = 0, to = 0;
    };
    /// Traffic from an incoming road through one connecting road.
    struct Connection {
        std::string id, incomingRoad, connectingRoad;
        ContactPoint contactPoint = ContactPoint::start;
        std::vector<LaneLink> laneLinks;
    };
    struct Junction {
        std::string id, name;
        std::vector<Connection> connections;
    };

    std::string file;
    Header header;
    std::vector<Road> roads;
    std::vector<Junction> junctions;
};

}  // namespace freerun
