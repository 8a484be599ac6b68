/*
 * Builds a LaneGraph from a road network in passes over shared tables. First the driven lanes are
 * numbered and sampled in their direction of travel; then the links at both their ends are
 * resolved into directed edges, with unusable ones reported; then lanes side by side are joined,
 * along with the rules for crossing between them; last, the pieces between samples go into the
 * search grid. A lane's id is its index in the lane and track tables, and samples and stations
 * grow in step, so nothing may be inserted or reordered after the first pass.
 */
#include "platform/world/LaneGraphBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/world/OpenDriveChecks.h"
#include "platform/world/OpenDriveDiagnostics.h"
#include "platform/world/OpenDriveNetwork.h"
#include "platform/world/WorldLimits.h"

namespace freerun {

namespace {

using Doc = OpenDriveDocument;

// This list decides which lanes exist for traffic: a lane of another type gets no id, and links to
// it are dropped without a report.
std::optional<LaneType> drivenType(const std::string& type) {
    if (type == "driving") return LaneType::driving;
    if (type == "entry") return LaneType::entry;
    if (type == "exit") return LaneType::exit;
    if (type == "onRamp") return LaneType::onRamp;
    if (type == "offRamp") return LaneType::offRamp;
    if (type == "connectingRamp") return LaneType::connectingRamp;
    return std::nullopt;
}

/// Whether a mark lets a car cross from lane `from` to the lane `to` beside it.
bool permits(const Doc::RoadMark& mark, int from, int to) {
    // A stated rule beats the line type. Lane numbers are compared with their sign, so going from
    // -2 to -1 is an increase.
    if (mark.laneChange) {
        switch (*mark.laneChange) {
            case Doc::LaneChange::increase: return to > from;
            case Doc::LaneChange::decrease: return to < from;
            case Doc::LaneChange::both: return true;
            case Doc::LaneChange::none: return false;
        }
    }
    // Files seldom say; the lines do. A double line is named from the inside out, and a car may
    // cross it from the side of its broken line.
    const std::string& type = mark.type;
    if (type == "none" || type == "broken" || type == "broken broken" || type == "botts dots") return true;
    // With the solid line inside and the broken one outside, lane -2 may cross to -1 but not back.
    // Between lanes 1 and -1 the distances from the centre are equal, so neither mixed form lets a
    // car across.
    if (type == "solid broken") return std::abs(to) < std::abs(from);
    if (type == "broken solid") return std::abs(to) > std::abs(from);
    return false;
}

/// A section's lane end that a link arrives at.
struct LinkedEnd {
    std::size_t road = 0, section = 0;
    int number = 0;
    /// Whether it is the section's start (in s) that touches.
    bool atStart = true;
};

}  // namespace

// Holds the graph while it grows, with the look-ups that building needs and the finished graph
// does not. Good for one run, since run() moves the graph out.
class LaneGraphBuilder::Builder {
public:
    // `net_` is bound before the pointer is moved into the graph, which then keeps the network
    // alive for it.
    Builder(std::shared_ptr<const OpenDriveNetwork> network, OpenDriveDiagnostics& diagnostics)
        : net_(*network), diag_(diagnostics) {
        graph_.network_ = std::move(network);
    }

    // The order matters: links and neighbours look lanes up in `ids_`, and a neighbour's direction
    // is read from its track, so makeLanes() has to be finished first.
    LaneGraph run() {
        makeLanes();
        // The graph keeps them for as long as it lives: no room to grow.
        graph_.samples_.shrink_to_fit();
        graph_.stations_.shrink_to_fit();
        // Both ends of a lane are followed because a connection may be written on one side alone;
        // a link given by both ends becomes one edge.
        for (LaneId id = 0; id < graph_.lanes_.size(); ++id) {
            follow(id, true);
            follow(id, false);
        }
        // The set is ordered, so successors and predecessors come out by ascending id whatever
        // order the links were found in.
        for (auto [from, to] : edges_) {
            graph_.lanes_[from].successors.push_back(to);
            graph_.lanes_[to].predecessors.push_back(from);
        }
        for (LaneId id = 0; id < graph_.lanes_.size(); ++id) neighbours(id);
        fillGrid();
        return std::move(graph_);
    }

private:
    static std::string place(const OpenDriveRoad& road, std::size_t section, int number) {
        return "road \"" + road.id() + "\", laneSection " + std::to_string(section) + ", lane " + std::to_string(number);
    }

    float speedLimit(const OpenDriveRoad& road, const OpenDriveRoad::Section& section, const OpenDriveRoad::Lane& lane) {
        // The lane's first speed record wins, even one without a maximum, which then gives zero.
        if (!lane.record.speeds.empty()) return static_cast<float>(lane.record.speeds.front().max.value_or(0));
        // The last listed type that starts at or before the section's start applies to the whole
        // section, with a hair of tolerance for rounding. A first type that starts later is used
        // all the same.
        const Doc::RoadType* type = nullptr;
        for (const auto& t : road.record().types)
            if (!type || t.s <= section.start + 1e-9) type = &t;
        return type ? static_cast<float>(type->maxSpeed.value_or(0)) : 0.0f;
    }

    void makeLanes() {
        const auto& roads = net_.roads();
        for (std::size_t r = 0; r < roads.size(); ++r) {
            const OpenDriveRoad& road = roads[r];
            for (std::size_t k = 0; k < road.sections().size(); ++k) {
                const auto& section = road.sections()[k];
                std::vector<const OpenDriveRoad::Lane*> driven;
                for (const auto* side : {&section.left, &section.right})
                    for (const auto& lane : *side)
                        if (drivenType(lane.record.type)) driven.push_back(&lane);
                if (driven.empty()) continue;
                std::vector<OpenDriveRoad::Frame> frames;
                frames.reserve(section.stations.size());
                for (double s : section.stations) frames.push_back(road.frame(s));
                for (const auto* lane : driven) addLane(r, k, *lane, frames);
            }
        }
    }

    void addLane(std::size_t r, std::size_t k, const OpenDriveRoad::Lane& lane, const std::vector<OpenDriveRoad::Frame>& frames) {
        const OpenDriveRoad& road = net_.roads()[r];
        const auto& section = road.sections()[k];
        const int number = lane.record.id;
        const auto id = static_cast<LaneId>(graph_.lanes_.size());
        LaneGraph::Lane info;
        info.id = id;
        info.road = road.id();
        info.section = static_cast<int>(k);
        info.number = number;
        if (road.inJunction()) info.junction = road.record().junction;
        info.type = *drivenType(lane.record.type);
        info.speedLimit = speedLimit(road, section, lane);

        LaneGraph::Track track;
        track.road = r;
        track.section = k;
        track.alongS = road.drivesAlongS(number);
        const std::size_t n = section.stations.size();
        track.first = graph_.samples_.size();
        track.count = n;
        Vec3d previous;
        double distance = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // A lane against s reads the stations backwards: of four, it begins with index 3.
            // Distances then grow from where traffic enters.
            const std::size_t i = track.alongS ? j : n - 1 - j;
            const double s = section.stations[i];
            const auto& f = frames[i];
            const Vec3d at = f.point + f.left * road.centre(section, number, s);
            // Length is summed over the straight pieces between samples, in double so that a long
            // lane does not gather float rounding.
            if (j > 0) distance += (at - previous).magnitude();
            previous = at;
            LaneGraph::Sample sample;
            sample.position = at.toFloat();
            sample.right = (track.alongS ? -f.left : f.left).toFloat();
            sample.up = f.up.toFloat();
            sample.distance = static_cast<float>(distance);
            sample.halfWidth = static_cast<float>(std::max(0.0, 0.5 * lane.width.value(s)));
            sample.lane = id;
            graph_.samples_.push_back(sample);
            graph_.stations_.push_back(s);
        }
        info.length = static_cast<float>(distance);
        // Building looks lanes up by road index, callers by road id. Where two roads share an id,
        // `byPlace_` keeps the first.
        ids_.emplace(std::make_tuple(r, k, number), id);
        graph_.byPlace_.emplace(std::make_tuple(road.id(), static_cast<int>(k), number), id);
        graph_.lanes_.push_back(std::move(info));
        graph_.tracks_.push_back(std::move(track));
    }

    /// Where the lane link at one end of a section's lane leads, through the road's own sections,
    /// its road links or, at its exit, a junction.
    std::vector<LinkedEnd> linkedEnds(std::size_t r, std::size_t k, int number, bool atEnd, bool exit) {
        const OpenDriveRoad& road = net_.roads()[r];
        const auto& record = road.sections()[k].lane(number)->record;
        const std::optional<int> link = atEnd ? record.successor : record.predecessor;
        // Within a road the link names a lane in the next section, met at its start, or in the
        // previous one, met at its end.
        if (atEnd && k + 1 < road.sections().size()) {
            if (!link) return {};
            return {{r, k + 1, *link, true}};
        }
        if (!atEnd && k > 0) {
            if (!link) return {};
            return {{r, k - 1, *link, false}};
        }
        const auto& roadLink = atEnd ? road.record().successor : road.record().predecessor;
        if (!roadLink) return {};
        if (roadLink->kind == Doc::RoadLink::Kind::road) {
            const std::size_t other = net_.roadIndex(roadLink->id);
            if (!link || other == OpenDriveNetwork::none) return {};
            // Contact at the start means the other road's first section, contact at the end its
            // last: of four sections, index 3.
            const bool start = roadLink->contactPoint == Doc::ContactPoint::start;
            const std::size_t sections = net_.roads()[other].sections().size();
            return {{other, start ? 0 : sections - 1, *link, start}};
        }
        // A junction says where traffic coming in goes; what comes out of it the connecting
        // roads' own links say.
        const Doc::Junction* junction = net_.junction(roadLink->id);
        if (!exit || !junction) return {};
        std::vector<LinkedEnd> ends;
        for (const auto& connection : junction->connections) {
            if (connection.incomingRoad != road.id()) continue;
            const std::size_t other = net_.roadIndex(connection.connectingRoad);
            if (other == OpenDriveNetwork::none) continue;
            const bool start = connection.contactPoint == Doc::ContactPoint::start;
            const std::size_t sections = net_.roads()[other].sections().size();
            for (const auto& laneLink : connection.laneLinks)
                if (laneLink.from == number) ends.push_back({other, start ? 0 : sections - 1, laneLink.to, start});
        }
        return ends;
    }

    /// The centre of a section's lane at its start or end, exactly.
    Vec3d endPoint(std::size_t r, std::size_t k, int number, bool atStart) const {
        const OpenDriveRoad& road = net_.roads()[r];
        const auto& section = road.sections()[k];
        const double s = atStart ? section.start : section.end;
        return road.position(s, road.centre(section, number, s));
    }

    /// Adds the links at the lane's exit (`exit`) or entry.
    void follow(LaneId id, bool exit) {
        const LaneGraph::Track& track = graph_.tracks_[id];
        const int number = graph_.lanes_[id].number;
        // Traffic leaves a lane against s at the section's start, so its exit is described by the
        // predecessor link: exit = true with alongS = false gives false here.
        const bool atEnd = exit == track.alongS;
        const OpenDriveRoad& road = net_.roads()[track.road];
        const std::string at = place(road, track.section, number) + (atEnd ? ", <successor>" : ", <predecessor>");
        for (const LinkedEnd& end : linkedEnds(track.road, track.section, number, atEnd, exit)) {
            const OpenDriveRoad& other = net_.roads()[end.road];
            const auto* lane = other.sections()[end.section].lane(end.number);
            if (!lane) {
                diag_.problem(at, "leads to lane " + std::to_string(end.number) + " of road \"" + other.id() +
                                      "\", which has no such lane there");
                continue;
            }
            auto found = ids_.find(std::make_tuple(end.road, end.section, end.number));
            if (found == ids_.end()) continue;  // a lane cars do not drive, such as a shoulder
            const bool otherAlongS = other.drivesAlongS(end.number);
            // Traffic leaving this lane must enter the other one at the touching end, and the
            // other way round.
            if (exit ? otherAlongS != end.atStart : otherAlongS == end.atStart) {
                diag_.problem(at, "leads to lane " + std::to_string(end.number) + " of road \"" + other.id() +
                                      "\", whose traffic runs the other way");
                continue;
            }
            // Stored as from and to in the direction of travel, whichever end the link was read
            // at. Skipping pairs already known also means a gap is reported once for a pair of
            // lanes.
            if (!edges_.insert(exit ? std::make_pair(id, found->second) : std::make_pair(found->second, id)).second)
                continue;  // the other lane's link said so already
            // Measured on the exact geometry at the two ends, not on the float samples. The edge
            // is already in, so a gap does not remove the link.
            const double gap = (endPoint(track.road, track.section, number, !atEnd) -
                                endPoint(end.road, end.section, end.number, end.atStart))
                                   .magnitude();
            if (gap > OpenDriveChecks::unnoticed)
                diag_.problem(at, "the lane ends " + OpenDriveChecks::metres(gap) + " away from lane " +
                                      std::to_string(end.number) + " of road \"" + other.id() + "\", where it leads");
        }
    }

    void neighbours(LaneId id) {
        LaneGraph::Lane& lane = graph_.lanes_[id];
        LaneGraph::Track& track = graph_.tracks_[id];
        const OpenDriveRoad& road = net_.roads()[track.road];
        const auto& section = road.sections()[track.section];
        const int n = lane.number;
        // Numbers skip zero, the centre line: the lane to the left of -1 is 1.
        const int towardsLeft = n + 1 == 0 ? 1 : n + 1;  // of the reference line
        const int towardsRight = n - 1 == 0 ? -1 : n - 1;
        for (LaneGraph::Side side : {LaneGraph::Side::left, LaneGraph::Side::right}) {
            // Numbers rise to the left when looking along s. A driver on lane -2 along s has -1 on
            // the left; one on lane 2 against s has 1 there.
            const int m = (side == LaneGraph::Side::left) == track.alongS ? towardsLeft : towardsRight;
            auto found = ids_.find(std::make_tuple(track.road, track.section, m));
            // A lane that cars do not drive, or that runs the other way, is no neighbour, and
            // nothing past it is tried.
            if (found == ids_.end() || graph_.tracks_[found->second].alongS != track.alongS) continue;
            (side == LaneGraph::Side::left ? lane.left : lane.right) = found->second;
            // The border belongs to the lane nearer the centre, whose outer edge it is.
            const bool centreLine = (n > 0) != (m > 0);
            const auto& inner = std::abs(n) < std::abs(m) ? *section.lane(n) : *section.lane(m);
            const auto& marks = centreLine ? section.centerMarks : inner.record.roadMarks;
            // Mark offsets count from the start of the record that holds them, not of the road: a
            // record from 120 with an offset of 30 gives a rule from 150.
            const double start = centreLine ? section.centerRecordStart : inner.recordStart;
            auto& rules = side == LaneGraph::Side::left ? track.changeLeft : track.changeRight;
            // canChange() searches these by halving, so the marks must come in ascending order of
            // s.
            for (const auto& mark : marks) rules.push_back({start + mark.sOffset, permits(mark, n, m)});
        }
    }

    void fillGrid() {
        // A segment is named by the sample it starts at.
        static_assert(WorldLimits::maxPoints < LaneGrid::maxSegments, "a network's samples fit the grid's names");
        const auto& samples = graph_.samples_;
        // The last sample of a lane starts no segment, so a segment never joins two lanes.
        for (const LaneGraph::Track& track : graph_.tracks_)
            for (std::size_t i = track.first; i + 1 < track.first + track.count; ++i) {
                const auto& a = samples[i];
                const auto& b = samples[i + 1];
                // The deck either side of the centre line, banked or not.
                const float reach = std::max(a.halfWidth, b.halfWidth);
                // How far the deck's edge lies above or below the centre line: 2 m across with a
                // right vector of 0.05 in y gives 0.1 m.
                const float rise = reach * std::max(std::abs(a.right.y), std::abs(b.right.y));
                graph_.grid_.add(static_cast<std::uint32_t>(i), a.position, b.position, reach, rise);
            }
        graph_.grid_.finish();
    }

    const OpenDriveNetwork& net_;
    OpenDriveDiagnostics& diag_;
    LaneGraph graph_;
    std::map<std::tuple<std::size_t, std::size_t, int>, LaneId> ids_;
    std::set<std::pair<LaneId, LaneId>> edges_;
};

LaneGraph LaneGraphBuilder::build(std::shared_ptr<const OpenDriveNetwork> network, OpenDriveDiagnostics& diagnostics) {
    return Builder(std::move(network), diagnostics).run();
}

}  // namespace freerun
