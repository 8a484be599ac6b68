/*
 * Tests a laid-out road network and lists what is wrong with it. A Checker serves one run and
 * refers to the map's network, lane graph and deck index, which must outlive it. Findings told per
 * lane, link or column go straight to findings_; those met at many sample points go through
 * offer() into worst_, which keeps one per key and is added last. Lanes are tested on the lane
 * graph and road geometry; decks, columns and barriers by asking the deck index which surfaces lie
 * at a plan point.
 */
#include "platform/world/NetworkChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>

#include "platform/world/LaneKinds.h"
#include "platform/world/OpenDriveChecks.h"
#include "platform/world/OpenDriveNetwork.h"
#include "platform/world/SectionRows.h"

namespace freerun {

namespace {

using Kind = NetworkFinding::Kind;

// Grades and radii are read along each lane at this spacing.
constexpr float sampleSpacing = 2;
// Decks whose surfaces lie this near beside each other meet; farther apart they are apart.
constexpr float besideReach = 0.5f;
// Where a gap between decks side by side is looked for, out from an edge.
constexpr float gapProbe = 0.05f, gapReach = 0.3f;
// Points this far inside a barrier's or a column's footprint stand on whatever lies under it.
constexpr float footprintInset = 0.05f;

std::string lanePlace(const LaneGraph::Lane& lane) {
    return "road \"" + lane.road + "\", laneSection " + std::to_string(lane.section) + ", lane " + std::to_string(lane.number);
}

std::string roadPlace(const std::string& id) { return "road \"" + id + "\""; }

std::string number(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Picks the limits alongLanes() applies: a lane in a junction, or of a type other than driving, is
// held to the ramp limits.
bool isRamp(const LaneGraph::Lane& lane) { return !lane.junction.empty() || lane.type != LaneType::driving; }

/// One end of a lane across the road: its edges on either hand of its traffic.
struct LaneEnd {
    Vec3d left, right;
};

// run() is for one call: it moves findings_ out but leaves worst_ filled, so a second call would
// report those entries again.
class Checker {
public:
    Checker(const OpenDriveMap& map, const DeckBuilder::Result& decks, const NetworkChecker::Limits& limits)
        : net_(map.network()), graph_(map.lanes()), decks_(*decks.decks), built_(decks), limits_(limits) {}

    // The order of the tests sets the order of the report. Findings added directly come first;
    // those in worst_ follow sorted by key, so barriers come before clearances and steps come
    // last.
    std::vector<NetworkFinding> run() {
        laneEnds();
        links();
        alongLanes();
        besideDecks();
        crossings();
        columns();
        barriers();
        for (auto& [key, finding] : worst_) findings_.push_back(finding.finding);
        return std::move(findings_);
    }

private:
    /// Keeps the worst of the findings that share `key` (a lane, a link, a pair of roads).
    void offer(const std::string& key, double badness, NetworkFinding finding) {
        // try_emplace leaves an existing entry alone, so a tie keeps the first finding. The
        // finding is copied here because the next line may still need it to replace a milder one.
        auto [it, inserted] = worst_.try_emplace(key, Worst{badness, finding});
        if (!inserted && badness > it->second.badness) it->second = {badness, std::move(finding)};
    }
    void add(Kind kind, std::string place, std::string what, Vec3 at) {
        findings_.push_back({kind, std::move(place), std::move(what), at});
    }

    const OpenDriveRoad& roadOf(const LaneGraph::Lane& lane) const { return *net_.road(lane.road); }

    /// The lane's edges where its traffic leaves it (`exit`) or comes onto it.
    LaneEnd endOf(const LaneGraph::Lane& lane, bool exit) const {
        const OpenDriveRoad& road = roadOf(lane);
        const auto& section = road.sections()[static_cast<std::size_t>(lane.section)];
        const bool along = road.drivesAlongS(lane.number);
        // Traffic along s leaves at the section's end, traffic against s at its start, and entry
        // is the reverse. Comparing the flags covers all four cases: entering against s gives
        // false == false, the end.
        const double s = (exit == along) ? section.end : section.start;
        const double inner = road.innerEdge(section, lane.number, s), outer = road.outerEdge(section, lane.number, s);
        const double low = std::min(inner, outer), high = std::max(inner, outer);
        // +t lies to the left of travel along s.
        return {road.position(s, along ? high : low), road.position(s, along ? low : high)};
    }

    // Each lane needs a successor at its exit and a predecessor at its start, unless it has
    // narrowed there to the step limit or less. With 0.01 m, an open end 3.5 m wide is reported
    // and one of 0.005 m is not.
    void laneEnds() {
        for (const LaneGraph::Lane& lane : graph_.lanes()) {
            auto check = [&](bool exit) {
                if (!(exit ? lane.successors : lane.predecessors).empty()) return;
                const float width = graph_.width(lane.id, exit ? lane.length : 0);
                if (width <= limits_.step) return;
                add(Kind::openEnd, lanePlace(lane),
                    std::string(exit ? "the lane ends with nothing to go on to" : "the lane starts with nothing leading onto it") +
                        ", " + OpenDriveChecks::metres(width) + " wide",
                    graph_.pose(lane.id, exit ? lane.length : 0).position);
            };
            check(true);
            check(false);
        }
    }

    void links() {
        for (const LaneGraph::Lane& lane : graph_.lanes()) {
            const LaneEnd out = endOf(lane, true);
            for (LaneId next : lane.successors) {
                const LaneGraph::Lane& other = graph_.lane(next);
                const LaneEnd in = endOf(other, false);
                double gap = 0, step = 0;
                Vec3 at;
                for (auto [a, b] : {std::pair{out.left, in.left}, std::pair{out.right, in.right}}) {
                    // Left is compared with left and right with right, as traffic sees them, so
                    // roads that run opposite ways in s still match. Plan distance and height are
                    // kept apart, so one link can give both a hole and a step, each from its worse
                    // side.
                    const double plan = std::hypot(a.x - b.x, a.z - b.z), rise = std::abs(a.y - b.y);
                    if (plan > gap) gap = plan;
                    if (rise > step) step = rise;
                    at = a.toFloat();
                }
                const std::string place = lanePlace(lane);
                const std::string into = " where it runs into " + lanePlace(other);
                if (gap > limits_.step)
                    add(Kind::hole, place, "the deck's edges are " + OpenDriveChecks::metres(gap) + " apart" + into, at);
                if (step > limits_.step)
                    add(Kind::step, place, "the deck's edges are " + OpenDriveChecks::metres(step) + " apart in height" + into, at);
            }
        }
    }

    void alongLanes() {
        for (const LaneGraph::Lane& lane : graph_.lanes()) {
            const bool ramp = isRamp(lane);
            const double maxGrade = ramp ? limits_.rampGrade : limits_.mainGrade;
            const double minRadius = ramp ? limits_.rampRadius : limits_.mainRadius;
            // Rounding up keeps samples within the spacing: a 5 m lane gets 3 steps, 4 poses about
            // 1.67 m apart. The minimum of one step avoids dividing by zero.
            const int steps = std::max(1, static_cast<int>(std::ceil(lane.length / sampleSpacing)));
            double worstGrade = 0, worstBend = 0;
            Vec3 gradeAt, bendAt;
            std::optional<LanePose> previous;
            for (int i = 0; i <= steps; ++i) {
                const LanePose pose = graph_.pose(lane.id, lane.length * static_cast<float>(i) / static_cast<float>(steps));
                // Grade is rise over level run, whatever the length of the forward vector: (0,
                // 0.06, 1) gives 0.06. A vertical direction gets a huge grade instead of a
                // division by zero.
                const double level = std::hypot(pose.forward.x, pose.forward.z);
                const double grade = level > 1e-9 ? std::abs(pose.forward.y) / level : 1e9;
                if (grade > worstGrade) {
                    worstGrade = grade;
                    gradeAt = pose.position;
                }
                if (previous) {
                    const double run = std::hypot(pose.position.x - previous->position.x, pose.position.z - previous->position.z);
                    // Wraps the change of heading to within half a turn; going from 179 to -179
                    // degrees must count as 2 degrees, not 358.
                    const double turn = std::abs(std::remainder(
                        std::atan2(pose.forward.x, pose.forward.z) - std::atan2(previous->forward.x, previous->forward.z),
                        2 * std::numbers::pi));
                    // Bend is curvature, turn over run: 0.02 radians in 2 m is 0.01 per metre, a
                    // radius of 100 m, which is under the ramps' default of 110. Coinciding poses
                    // have no run and count as straight.
                    const double bend = run > 1e-6 ? turn / run : 0;
                    if (bend > worstBend) {
                        worstBend = bend;
                        bendAt = pose.position;
                    }
                }
                previous = pose;
            }
            if (worstGrade > maxGrade + 1e-9)
                add(Kind::grade, lanePlace(lane), "climbs or falls " + number(worstGrade * 100, "%.1f") + "%, more than " +
                                                      number(maxGrade * 100, "%.1f") + "%", gradeAt);
            if (worstBend > 1 / minRadius + 1e-9)
                add(Kind::radius, lanePlace(lane), "turns with a radius of " + OpenDriveChecks::metres(1 / worstBend) +
                                                       ", less than " + OpenDriveChecks::metres(minRadius), bendAt);
        }
    }

    /// Decks that meet side by side must meet level and without a gap.
    void besideDecks() {
        for (std::size_t r = 0; r < net_.roads().size(); ++r) {
            const OpenDriveRoad& road = net_.roads()[r];
            for (std::size_t k = 0; k < road.sections().size(); ++k) {
                const SectionRows rows(road, k);
                auto decked = [&](long strip) {
                    return strip >= 0 && strip < static_cast<long>(rows.strips()) &&
                           LaneKinds::decked(rows.lane(static_cast<std::size_t>(strip)).record.type);
                };
                for (std::size_t edge = 0; edge < rows.edges(); ++edge) {
                    // Strip edge - 1 lies right of the edge and strip edge lies left of it. At the
                    // outermost edges one of them does not exist, which is why decked() takes a
                    // signed index and answers false outside the range.
                    const bool right = decked(static_cast<long>(edge) - 1), left = decked(static_cast<long>(edge));
                    if (right == left) continue;
                    for (std::size_t i = 0; i < rows.stations(); ++i) probeBeside(rows, r, edge, right ? 1 : -1, i);
                }
            }
        }
    }

    // Looks outwards from a point on a deck's rim for another road's deck. One found at gapProbe
    // touches and can only be uneven; if none does, one found at gapReach has a gap before it.
    // Decks farther apart in height than besideReach are ignored as separate levels.
    void probeBeside(const SectionRows& rows, std::size_t road, std::size_t edge, int outwards, std::size_t station) {
        const OpenDriveRoad::Frame& f = rows.frame(station);
        const Vec3 p = rows.point(station, edge).toFloat();
        const Vec3 out = (Vec3d{f.left.x, 0, f.left.z}.normalized() * outwards).toFloat();
        const Vec3 near = p + out * gapProbe, far = p + out * gapReach;
        bool touching = false;
        decks_.visitAt(near.x, near.z, [&](const DeckIndex::Surface& s) {
            if (s.owner.road == road) return;
            const float rise = std::abs(s.height - p.y);
            if (rise > besideReach) return;
            // Set for a level neighbour too, or the second probe would report a gap where the
            // decks do meet.
            touching = true;
            if (rise > limits_.step)
                offer(pairKey("step", road, s.owner.road), rise,
                      {Kind::step, roadPlace(rows.road().id()),
                       "its deck's edge lies " + OpenDriveChecks::metres(rise) + " " + (s.height > p.y ? "below" : "above") +
                           " the deck beside it of " + roadPlace(net_.roads()[s.owner.road].id()),
                       p});
        });
        if (touching) return;
        decks_.visitAt(far.x, far.z, [&](const DeckIndex::Surface& s) {
            if (s.owner.road == road || std::abs(s.height - p.y) > besideReach) return;
            offer(pairKey("gap", road, s.owner.road), gapReach,
                  {Kind::hole, roadPlace(rows.road().id()),
                   "a gap of " + OpenDriveChecks::metres(gapProbe) + " to " + OpenDriveChecks::metres(gapReach) +
                       " runs between its deck and the deck beside it of " + roadPlace(net_.roads()[s.owner.road].id()),
                   p});
        });
    }

    // The smaller index goes first, so a pair shares one key whichever road is being probed: roads
    // 7 and 3 give "step 3 7" both ways. The leading word keeps the kinds apart.
    static std::string pairKey(const char* what, std::size_t a, std::size_t b) {
        return std::string(what) + " " + std::to_string(std::min(a, b)) + " " + std::to_string(std::max(a, b));
    }

    bool sameJunction(std::size_t a, std::size_t b) const {
        const OpenDriveRoad& ra = net_.roads()[a];
        const OpenDriveRoad& rb = net_.roads()[b];
        return ra.inJunction() && rb.inJunction() && ra.record().junction == rb.record().junction;
    }

    /// Decks of different roads over the same point of the plan.
    void crossings() {
        // Each triangle is sampled at its centroid, and only against roads of a higher index, so a
        // road is not compared with itself nor a pair judged from both sides.
        for (const DeckIndex::Triangle& tri : decks_.triangles()) {
            const Vec3 centre = (tri.a + tri.b + tri.c) / 3;
            const std::uint32_t road = tri.owner.road;
            decks_.visitAt(centre.x, centre.z, [&](const DeckIndex::Surface& s) {
                if (s.owner.road <= road) return;
                const float above = std::abs(s.height - centre.y);
                const std::string here = roadPlace(net_.roads()[road].id()), there = roadPlace(net_.roads()[s.owner.road].id());
                const Vec3 at{centre.x, std::max(centre.y, s.height), centre.z};
                // The height between the surfaces picks the case. By the default step, 0.005 m is
                // an overlap, allowed where both roads share a junction. More than the step but
                // less than the slab's depth means the upper slab reaches below the lower surface,
                // an intersection. Beyond that, the room left is tested.
                if (above <= limits_.step) {
                    if (sameJunction(road, s.owner.road)) return;
                    offer(pairKey("overlap", road, s.owner.road), 1,
                          {Kind::overlap, here, "its deck lies on the deck of " + there, at});
                } else if (above < DeckBuilder::slabDepth) {
                    // The height is negated so that the least separation ranks as the worst.
                    offer(pairKey("intersection", road, s.owner.road), -above,
                          {Kind::intersection, here,
                           "its deck and the deck of " + there + " cut into each other, " + OpenDriveChecks::metres(above) +
                               " apart in height",
                           at});
                } else if (above - DeckBuilder::slabDepth < limits_.clearance) {
                    // Room is measured under the upper slab, not from surface to surface, so the
                    // slab's depth is taken off first.
                    offer(pairKey("clearance", road, s.owner.road), -above,
                          {Kind::clearance, here,
                           "the deck " + std::string(s.height > centre.y ? "of " + there + " passes over it" : "passes over the deck of " + there) +
                               " with " + OpenDriveChecks::metres(above - DeckBuilder::slabDepth) + " of room under it, less than " +
                               OpenDriveChecks::metres(limits_.clearance),
                           at});
                }
            });
        }
    }

    /// Whether a lane's deck lies at (x, z) between the heights `low` and `high`.
    bool laneBetween(float x, float z, float low, float high) const {
        bool found = false;
        decks_.visitAt(x, z, [&](const DeckIndex::Surface& s) {
            found = found || (s.owner.driven && s.height >= low && s.height <= high);
        });
        return found;
    }

    void columns() {
        for (const PillarLayout::Column& column : built_.columns) {
            const float half = std::max(0.0f, column.halfSide - footprintInset);
            const Quat turn = Quat::euler({0, column.yawDegrees, 0});
            bool onLane = false;
            for (Vec3 corner : {Vec3{}, Vec3{half, 0, half}, Vec3{half, 0, -half}, Vec3{-half, 0, half}, Vec3{-half, 0, -half}}) {
                const Vec3 q = column.foot + turn * corner;
                // The span begins 0.5 m below the foot, so a lane lying a little under it is still
                // found, and ends at the top, so a surface higher than the column does not count.
                onLane = onLane || laneBetween(q.x, q.z, column.foot.y - 0.5f, column.top);
            }
            if (!onLane) continue;
            const std::string what = column.object.empty() ? "a pillar" : "the pole \"" + column.object + "\"";
            add(Kind::pillar, roadPlace(net_.roads()[column.road].id()),
                what + " at s = " + OpenDriveChecks::metres(column.s) + " stands on a lane", column.foot);
        }
    }

    void barriers() {
        for (const DeckBuilder::BarrierBox& barrier : built_.barriers) {
            const OrientedBox& box = barrier.box;
            // The footprint's half axes are shortened by the inset but held at zero or more, so a
            // rail thinner than 0.1 m is tested along its middle line. The upright axis stays
            // whole.
            const Vec3 x = box.rotation * Vec3{std::max(0.0f, box.halfSize.x - footprintInset), 0, 0};
            const Vec3 y = box.rotation * Vec3{0, box.halfSize.y, 0};
            const Vec3 z = box.rotation * Vec3{0, 0, std::max(0.0f, box.halfSize.z - footprintInset)};
            bool onLane = false;
            for (float u : {-1.0f, 0.0f, 1.0f})
                for (float v : {-1.0f, 0.0f, 1.0f}) {
                    // Nine points cover the footprint. The height span is centred on each point,
                    // so it follows a pitched box up or down its slope.
                    const Vec3 q = box.centre + x * u + z * v;
                    onLane = onLane || laneBetween(q.x, q.z, q.y - std::abs(y.y), q.y + std::abs(y.y));
                }
            if (!onLane) continue;
            const std::string what = barrier.object.empty() ? "a barrier" : "the rail \"" + barrier.object + "\"";
            // Boxes with the same road and object share a key, so a rail of many boxes is told
            // once. Equal badness keeps the first one found; boxes without an object share one
            // entry per road.
            offer("barrier " + std::to_string(barrier.road) + " " + barrier.object, 1,
                  {Kind::barrier, roadPlace(net_.roads()[barrier.road].id()), what + " stands on a lane", box.centre});
        }
    }

    struct Worst {
        double badness;
        NetworkFinding finding;
    };

    const OpenDriveNetwork& net_;
    const LaneGraph& graph_;
    const DeckIndex& decks_;
    const DeckBuilder::Result& built_;
    NetworkChecker::Limits limits_;
    std::vector<NetworkFinding> findings_;
    std::map<std::string, Worst> worst_;
};

}  // namespace

std::string NetworkFinding::message() const {
    if (kind == Kind::reading) return (place.empty() ? "" : place + ": ") + what;
    char at_[96];
    std::snprintf(at_, sizeof at_, " (at %.1f, %.1f, %.1f)", at.x, at.y, at.z);
    return (place.empty() ? "" : place + ": ") + what + at_;
}

std::vector<NetworkFinding> NetworkChecker::check(const OpenDriveMap& map, const DeckBuilder::Result& decks,
                                                  const Limits& limits) {
    return Checker(map, decks, limits).run();
}

std::vector<NetworkFinding> NetworkChecker::checkFile(const std::string& path, const Limits& limits) {
    const OpenDriveMap map = OpenDriveMap::read(path, ReadMode::tolerant);
    std::vector<NetworkFinding> findings;
    // The place stays empty because the warning's text already names it, and message() then prints
    // the text alone.
    for (const std::string& warning : map.warnings()) findings.push_back({Kind::reading, "", warning, {}});
    const DeckBuilder::Result decks = DeckBuilder::build(map.network());
    for (NetworkFinding& finding : check(map, decks, limits)) findings.push_back(std::move(finding));
    return findings;
}

}  // namespace freerun
