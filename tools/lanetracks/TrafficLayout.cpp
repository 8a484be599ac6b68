/*
 * Lays the traffic in two passes over the scene, then the template car's track. The first pass
 * takes each group under /Traffic, finds the start of the same name on the lanes, lays a track
 * along each chosen lane beside it and deals the cars out over them. It keeps each start's own
 * lane by group name, because the second pass stands the kilometre volumes along it. Bad input
 * throws midway with the trees half changed, so a caller should write them out only after lay()
 * returns.
 */
#include "tools/lanetracks/TrafficLayout.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "script/run/OtherCar/STS_Spawn.h"
#include "script/run/StartPosSelect.h"
#include "tools/lanetracks/LanePlace.h"
#include "tools/lanetracks/TrackLaying.h"

namespace freerun::lanetracks {

namespace {

constexpr float firstCarAhead = 150;
constexpr float carGap = 40;
constexpr int groupSize = 8;
constexpr float spawnAhead = 30;
constexpr float anyCarSpawnAhead = 1000;
// A volume's middle stands this far over the deck, so that it reaches from under the deck to over
// a car.
constexpr float volumeLift = 2;
// Metres of track laid where a lane is no ring; on a ring one lap is laid instead, whatever this
// says.
constexpr float openTrack = 6000;
constexpr float extraCarTrack = 3000;
constexpr std::size_t lanesPerGroup = 2;
// Metres per second: the median's lane faster, one lane alone in between.
constexpr float fasterLane = 17, slowerLane = 13, onlyLane = 15;
// In the order of Spacing's fields: at most 40 m between points, 5 degrees of heading, 1 degree of
// grade, and 150 m clear after a move across.
const RouteSampler::Spacing trackSpacing{40, 5, 1, 150};

const StartPosSelect::Start& startNamed(const std::string& name) {
    for (const auto& s : StartPosSelect::starts())
        if (name == s.name) return s;
    throw std::runtime_error("no course start " + name + " for the traffic group of that name");
}

// The origin is taken off before the turn, which undoes a parent's pose: a child's point is turned
// first and moved after.
Json waypoints(const std::vector<RouteSampler::Point>& points, const Quat& toLocal = {}, Vec3 origin = {}) {
    Json out = Json::array();
    for (const auto& p : points) out.push_back(SceneTree::vector(toLocal * (p.pose.position - origin)));
    return out;
}

Json trackObject(const std::string& name, const LaidTrack& track) {
    Json fields = Json::object();
    fields["waypoints"] = waypoints(track.points);
    // A looped track relies on its last point stopping short of the first, as LaidTrack leaves it.
    fields["looped"] = track.lap.has_value();
    Json component = Json::object();
    component["type"] = "CartTrack";
    component["fields"] = fields;
    Json object = Json::object();
    object["name"] = name;
    object["components"] = Json::array({component});
    return object;
}

/// The lanes beside the start its traffic rides, the median's first: the nearest ones but its own.
std::vector<std::size_t> trafficLanes(const LanePlace& place) {
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < place.across.size(); ++i)
        if (i != place.index) others.push_back(i);
    // Signed, because a difference of two unsigned indices would wrap below zero.
    const auto from = static_cast<long>(place.index);
    // From lane 3 of 0 to 3 the others sort by nearness to 2, 1, 0 and are cut to 2, 1; the second
    // sort restores 1, 2, so the median's lane comes first and gets the faster speed. Being
    // stable, the first sort settles a tie for the lane nearer the median.
    std::stable_sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) {
        return std::labs(static_cast<long>(a) - from) < std::labs(static_cast<long>(b) - from);
    });
    if (others.size() > lanesPerGroup) others.resize(lanesPerGroup);
    std::sort(others.begin(), others.end());
    // lay() divides by the number of lanes, so an empty list must not get out.
    if (others.empty()) throw std::runtime_error("a start with no lane beside it for its traffic");
    return others;
}

// The lift follows the deck's own up, but the volume takes only the yaw and so stays level on a
// grade.
void placeVolume(Json& volume, const LanePose& pose) {
    SceneTree::place(volume, pose.position + pose.up * volumeLift, {0, pose.yawDegrees, 0});
}

// What the first pass finds for one start; `startLane` outlives that pass in the map, for the
// volumes placed by the second.
struct Group {
    std::vector<LaidTrack> tracks;
    LaneRoute startLane;
};

}  // namespace

void TrafficLayout::lay(const LaneGraph& graph, Json& scene, Json& trafficCar) {
    Json& traffic = SceneTree::object(scene, "/Traffic");
    Json tracks = Json::array();
    std::map<std::string, Group> groups;
    for (Json& group : traffic["children"]) {
        const std::string name = group["name"];
        if (name == "Tracks") continue;
        const StartPosSelect::Start& start = startNamed(name);
        const LanePlace place = LanePlace::at(graph, start.position, start.yaw);
        Group laid{{}, LaneRoute(graph, place.here().lane, place.here().distance)};
        // A metre more than the farthest pose read from it, the kilometre volume's.
        laid.startLane.extend(anyCarSpawnAhead + 1);
        const auto lanes = trafficLanes(place);
        for (std::size_t across : lanes) {
            const auto& at = place.across[across];
            // Numbered from 1 at the median by place in `across`, so index 1 is "Lane2". The cars'
            // track path below must be built the same way.
            const std::string trackName = name + "Lane" + std::to_string(across + 1);
            laid.tracks.push_back(LaidTrack::lay(graph, at.lane, at.distance, openTrack, trackSpacing));
            tracks.push_back(trackObject(trackName, laid.tracks.back()));
        }
        int k = 0;
        for (Json& car : group["children"]) {
            // With two lanes, car 0 rides the first at 150 m, car 1 the second at 190, car 2 the
            // first at 230, and so on to car 7 at 430: 80 m between cars in one lane.
            const std::size_t lane = static_cast<std::size_t>(k) % lanes.size();
            const float position = firstCarAhead + carGap * static_cast<float>(k);
            const LaidTrack& track = laid.tracks[lane];
            Json& cart = SceneTree::fields(car, "Cart");
            cart["track"] = "/Traffic/Tracks/" + name + "Lane" + std::to_string(lanes[lane] + 1);
            cart["speed"] = lanes.size() == 1 ? onlyLane : lane == 0 ? fasterLane : slowerLane;
            cart["position"] = SceneTree::rounded(position, 2);
            SceneTree::fields(car, "OC_Off")["StartPos"] = SceneTree::rounded(position, 2);
            const LanePose pose = track.route.pose(position);
            // Comes after the last use of `cart`, which refers into the car that this call
            // rebuilds.
            SceneTree::place(car, pose.position, eulerAlong(pose));
            ++k;
        }
        if (k != groupSize) throw std::runtime_error("the traffic group " + name + " has " + std::to_string(k) + " cars");
        placeVolume(SceneTree::object(scene, "/Spawn_" + name), laid.startLane.pose(spawnAhead));
        groups.emplace(name, std::move(laid));
    }
    // The old list is replaced whole, so a track no longer laid for any group disappears.
    SceneTree::object(scene, "/Traffic/Tracks")["children"] = tracks;

    for (Json& root : scene["objects"]) {
        if (!SceneTree::has(root, "OC_Spawn2")) continue;
        const std::string first = SceneTree::fields(root, "OC_Spawn2")["otherCar1"];
        // The group is the part between "/Traffic/" and the last slash: "/Traffic/A/B" gives "A".
        const std::string name = first.substr(std::string("/Traffic/").size(), first.rfind('/') - std::string("/Traffic/").size());
        const auto group = groups.find(name);
        if (group == groups.end()) throw std::runtime_error(root["name"].get<std::string>() + " switches on no traffic group");
        placeVolume(root, group->second.startLane.pose(anyCarSpawnAhead));
    }

    const LanePlace spot = LanePlace::at(graph, STS_Spawn::spot, STS_Spawn::turn.y);
    const LaidTrack extra = LaidTrack::lay(graph, spot.here().lane, spot.here().distance, extraCarTrack, trackSpacing);
    // The template's waypoints are local to the car, so the world points are taken back through
    // the pose at which it is spawned.
    SceneTree::fields(SceneTree::object(trafficCar, "/TrafficCar/Track"), "CartTrack")["waypoints"] =
        waypoints(extra.points, Quat::euler(STS_Spawn::turn).inverse(), STS_Spawn::spot);
}

}  // namespace freerun::lanetracks
