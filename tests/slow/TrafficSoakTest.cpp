#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/traffic/TrafficFlow.h"
#include "script/GameComponents.h"

namespace freerun::test {
namespace {

/// FreeRun6 at the heavy setting, the player's car driving with the accelerator held, every step
/// of ten minutes checked: no two flow cars on a lane overlap or come within the drivers' minimum
/// gap (but where the player's car is among them), and a car's lane is only ever the one it was
/// on, the next along it, or one beside it.
TEST(TrafficSoak, TenMinutesOfHeavyTrafficKeepTheirGapsAndTheirLanes) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    Engine engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry, FREERUN_CONTENT_DIR);
    engine.log().setSink([](const std::string&) {});
    engine.store().saveInt("TrafficDensity", 3);
    engine.scenes().openNow("FreeRun6");
    engine.keyboard().setKey("Z", true);
    TrafficFlow* flow = engine.findAll<TrafficFlow>().front();
    const GameObject* player = nullptr;
    std::map<std::uint32_t, LaneId> wasOn;
    const float minimumGap = IntelligentDriver{}.minimumGap;
    int tooClose = 0, measured = 0, steps = 0, changes = 0;
    std::size_t most = 0;
    for (; steps < 10 * 60 * 50; ++steps) {
        engine.frame(0.02);
        const TrafficModel* model = flow->model();
        if (!model) continue;
        if (!player) player = engine.findActiveTagged("Player");
        const Vec3 me = player ? player->transform().position() : Vec3{};
        const LaneGraph& lanes = model->lanes();
        most = std::max(most, model->cars().size());
        std::map<LaneId, std::vector<const FlowCar*>> byLane;
        for (const FlowCar& car : model->cars()) {
            byLane[car.lane].push_back(&car);
            if (car.changingFrom) byLane[*car.changingFrom].push_back(&car);
            if (auto was = wasOn.find(car.id); was != wasOn.end() && was->second != car.lane) {
                // In one step a car may move on to the next lane and begin a change, in either order.
                auto onwards = [&](LaneId from, LaneId to) {
                    const auto& next = lanes.lane(from).successors;
                    return std::find(next.begin(), next.end(), to) != next.end();
                };
                auto beside = [&](LaneId from, LaneId to) { return lanes.lane(from).left == to || lanes.lane(from).right == to; };
                auto oneMove = [&](LaneId from, LaneId to) { return onwards(from, to) || beside(from, to); };
                bool reached = oneMove(was->second, car.lane);
                for (LaneId mid : lanes.lane(was->second).successors) reached = reached || beside(mid, car.lane);
                for (auto mid : {lanes.lane(was->second).left, lanes.lane(was->second).right})
                    if (mid) reached = reached || onwards(*mid, car.lane);
                ASSERT_TRUE(reached) << "car " << car.id << " jumped from lane " << was->second << " to " << car.lane << " at "
                                     << steps * 0.02 << " s";
                changes += car.changingFrom.has_value() && car.changeProgress < 0.02f;
            }
            wasOn[car.id] = car.lane;
        }
        for (auto& [lane, cars] : byLane) {
            std::sort(cars.begin(), cars.end(), [&](const FlowCar* a, const FlowCar* b) {
                auto along = [&](const FlowCar* c) { return c->lane == lane ? c->distance : model->poseOf(*c).position.x * 0; };
                return along(a) < along(b);
            });
            for (std::size_t i = 1; i < cars.size(); ++i) {
                const FlowCar& back = *cars[i - 1];
                const FlowCar& front = *cars[i];
                if (back.lane != lane || front.lane != lane) continue;  // measured on the lane both drive
                const float gap = front.distance - back.distance - (front.length + back.length) / 2;
                ASSERT_GT(gap, 0) << "cars " << back.id << " and " << front.id << " overlap at " << steps * 0.02 << " s: lane " << lane << " at " << back.distance << " (" << back.length << " m, " << back.speed << " m/s) and " << front.distance << " (" << front.length << " m, " << front.speed << " m/s)";
                const bool byThePlayer = (model->poseOf(back).position - me).magnitude() < 60;
                if (byThePlayer) continue;
                ++measured;
                if (gap < minimumGap - 0.01f) ++tooClose;
            }
        }
    }
    EXPECT_EQ(tooClose, 0) << "of " << measured << " gaps";
    EXPECT_GT(most, 100u) << "the heavy setting fills the roads";
    EXPECT_GT(changes, 20) << "cars change lanes";
}

}  // namespace
}  // namespace freerun::test
