#include "tools/lanetracks/ComputerCarLayout.h"

#include <stdexcept>
#include <string>

#include "script/run/StartPosSelect.h"
#include "tools/lanetracks/LanePlace.h"
#include "tools/lanetracks/TrackLaying.h"

namespace freerun::lanetracks {

namespace {

/// Where one car starts: beside which course start, in which lane across from the median, how
/// far ahead; and the name its car and path go by.
struct Slot {
    const char* start;
    std::size_t lane;
    float ahead;
    const char* name;
};

// The player's lane is the middle one of the outside way and the median's of the inside way.
constexpr Slot slots[] = {
    {"CCtoSouth", 0, 80, "CircuitOuter1"},     {"CCtoSouth", 2, 130, "CircuitOuter2"},
    {"CCtoSouth", 0, 260, "CircuitOuter3"},    {"CCtoSouth", 2, 320, "CircuitOuter4"},
    {"CCtoUrbanLoop", 1, 80, "CircuitInner1"}, {"CCtoUrbanLoop", 2, 130, "CircuitInner2"},
    {"CCtoUrbanLoop", 1, 260, "CircuitInner3"}, {"CCtoUrbanLoop", 2, 320, "CircuitInner4"},
};

// The first node lies this far ahead of its car. Nodes stand this high over the deck, where a
// car's origin rides on its springs, since a driver reaches a node only within half a metre.
constexpr float firstNodeAhead = 20;
constexpr float nodeLift = 0.05f;
// A car is put down this high over the deck and settles.
constexpr float dropHeight = 0.1f;
const RouteSampler::Spacing nodeSpacing{25, 4, 1, 150};

const StartPosSelect::Start& startNamed(const std::string& name) {
    for (const auto& s : StartPosSelect::starts())
        if (name == s.name) return s;
    throw std::runtime_error("no course start " + name);
}

}  // namespace

void ComputerCarLayout::lay(const LaneGraph& graph, Json& scene) {
    std::size_t next = 0;
    for (Json& car : scene["objects"]) {
        if (!SceneTree::has(car, "AI_Engine")) continue;
        if (next == std::size(slots)) throw std::runtime_error("more computer cars than places for them");
        const Slot& slot = slots[next++];
        const StartPosSelect::Start& start = startNamed(slot.start);
        const LanePlace place = LanePlace::at(graph, start.position, start.yaw);
        if (slot.lane >= place.across.size()) throw std::runtime_error(std::string(slot.name) + ": no such lane");
        LaneRoute toCar(graph, place.across[slot.lane].lane, place.across[slot.lane].distance);
        toCar.extend(slot.ahead);
        const auto [stretch, distance] = toCar.locate(slot.ahead);
        const LaidTrack lap = LaidTrack::lay(graph, toCar.stretches()[stretch].lane, distance, 0, nodeSpacing);
        if (!lap.lap) throw std::runtime_error(std::string(slot.name) + ": its lane is no ring");

        Json& driver = SceneTree::fields(car, "AI_Engine");
        Json& path = SceneTree::object(scene, driver["path"].get<std::string>());
        const std::string carName = std::string(slot.name) + "Car", pathName = std::string(slot.name) + "Path";
        car["name"] = carName;
        driver["path"] = "/" + pathName;
        driver["wheelFL"] = "/" + carName + "/WheelFL";
        driver["wheelFR"] = "/" + carName + "/WheelFR";
        const LanePose pose = lap.route.pose(0);
        SceneTree::place(car, pose.position + pose.up * dropHeight, eulerAlong(pose));

        path["name"] = pathName;
        Json nodes = Json::array();
        for (const auto& p : RouteSampler::sample(lap.route, firstNodeAhead, *lap.lap + firstNodeAhead, nodeSpacing)) {
            if (p.metres > *lap.lap + firstNodeAhead - nodeSpacing.longest / 5) break;
            Json node = Json::object();
            node["name"] = "Node" + std::to_string(nodes.size() + 1);
            node["position"] = SceneTree::vector(p.pose.position + p.pose.up * nodeLift);
            nodes.push_back(node);
        }
        path["children"] = nodes;
    }
    if (next != std::size(slots)) throw std::runtime_error("fewer computer cars than places for them");
}

}  // namespace freerun::lanetracks
