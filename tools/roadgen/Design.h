#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/roadgen/Alignment.h"
#include "tools/roadgen/Profile.h"

namespace freerun::roadgen {

/// Where a branch leaves or joins another route: the point of that route nearest (x, y), on its
/// right (the kerb side) or on its left (the median side).
struct Attachment {
    std::string route;
    double x = 0, y = 0;
    bool left = false;
};

/// The point of intersection a branch's first (or last) tangent runs to (or from), `distance`
/// metres along the route it leaves (or joins), and its curve.
struct LeadPoint {
    double distance = 0, radius = 0, transition = 0;
};

/// A point of a route's vertical profile, placed by where it lies in the plan.
struct ProfilePoint {
    double x = 0, y = 0, z = 0, curve = 0;
};

/// One carriageway of the network as the designer describes it: one way, its lanes to the right
/// of its reference line (the median side), laid out by its points of intersection and its
/// profile. A branch leaves another route (`from`) and joins one (`to`), on either side of it;
/// its first and last tangents run along those routes, `ahead` and `behind` metres.
struct RouteDesign {
    std::string name;
    int lanes = 2;
    /// km/h, for the signs and the traffic.
    double speed = 100;
    bool closed = false;
    std::vector<IntersectionPoint> plan;
    std::vector<ProfilePoint> profile;
    std::optional<Attachment> from, to;
    LeadPoint ahead, behind;
    /// The course name its sign shows before it leaves another route.
    std::string signedAs;
    /// A link between lines, driven slower: tighter curves and steeper grades are allowed on it.
    bool ramp = false;
};

/// The cross-section and junction lengths every route shares.
struct Template {
    double laneWidth = 3.5;
    double leftShoulder = 1.0;
    double rightShoulder = 2.5;
    /// A deceleration or acceleration lane at full width before a taper.
    double auxiliary = 200;
    /// Per lane the branch brings.
    double taper = 100;
    /// The connecting roads of a junction: where the decks part or meet.
    double gore = 30;
};

struct Design {
    std::string name;
    Template section;
    std::vector<RouteDesign> routes;

    /// Reads a design file; throws DesignError naming the file and the place.
    static Design read(const std::string& path);
    /// The design in `text`, named `path` in messages.
    static Design parse(const std::string& text, const std::string& path);
};

}  // namespace freerun::roadgen
