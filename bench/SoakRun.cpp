// A soak of a run scene: an hour of game time (or --minutes N) of FreeRun6 or FreeRunAI, headless
// at 50 frames a second (a physics step each), with the lane follower of the tests at the wheel:
// it drives the expressway on the real buttons, taking the splits at random and keeping behind
// the traffic.
// Not a test: it takes minutes. It reports the process's memory at five minutes and at the end,
// whether any body went non-finite, and whether the car ever left the deck.
//
//   build/release/bench/soak_run FreeRun6 [--minutes 60]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/traffic/TrafficFlow.h"
#include "platform/world/RoadNetwork.h"
#include "script/GameComponents.h"
#include "script/run/touchDRIVE2.h"
#include "tests/support/LaneFollower.h"

namespace freerun {
namespace {

constexpr double frameTime = 0.02;

/// The process's resident memory now, in megabytes (VmRSS).
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Whether `o` is part of a road network's decks.
bool onRoad(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent())
        if (g->getComponent<RoadNetwork>()) return true;
    return false;
}

int soak(const std::string& sceneName, double minutes) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    Engine engine(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry, FREERUN_CONTENT_DIR);
    engine.log().setSink([](const std::string& line) {
        if (line.find("non-finite") != std::string::npos) std::cout << "  " << line << "\n";
    });
    engine.scenes().setLockstep(true);
    engine.scenes().openNow(sceneName);
    for (int i = 0; i < 10; ++i) engine.frame(frameTime);

    touchDRIVE2* car = nullptr;
    for (touchDRIVE2* c : engine.findAll<touchDRIVE2>())
        if (c->gameObject().activeInHierarchy()) car = c;
    auto networks = engine.findAll<RoadNetwork>();
    if (!car || networks.empty()) {
        std::cerr << "soak: " << sceneName << " has no active car or no road network\n";
        return 1;
    }
    const LaneGraph* lanes = networks.front()->laneGraph();
    if (!lanes) {
        std::cerr << "soak: " << sceneName << "'s road network has no lanes\n";
        return 1;
    }
    std::mt19937 chance(60);
    LaneRoute::Choices choices;
    choices.successor = [&](const LaneGraph::Lane& lane) {
        return std::uniform_int_distribution<std::size_t>(0, lane.successors.size() - 1)(chance);
    };
    test::LaneFollower driver(engine, *lanes, car->gameObject(), choices);
    // It keeps behind the traffic: pressing on into a car, a knocked one would wait for it for ever.
    for (TrafficFlow* flow : engine.findAll<TrafficFlow>()) driver.keepBehind(*flow);
    Rigidbody* body = car->gameObject().getComponent<Rigidbody>();

    const long frames = std::lround(minutes * 60 / frameTime);
    const long fiveMinutes = std::lround(300 / frameTime), tenMinutes = 2 * fiveMinutes;
    std::optional<double> memoryAtFive;
    long offDeck = 0, nonFinite = 0;
    std::optional<Vec3> firstOff;
    double distance = 0;
    Vec3 last = car->transform().position();
    auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };

    std::cout << "soak of " << sceneName << ": " << minutes << " min of game time, driving "
              << car->gameObject().path() << "\n";
    for (long frame = 1; frame <= frames; ++frame) {
        driver.drive();
        engine.frame(frameTime);
        Vec3 now = car->transform().position();
        if (!finite(now) || !finite(body->velocity())) ++nonFinite;
        distance += (now - last).magnitude();
        last = now;
        if (frame % 30 == 0) {
            auto hit = PhysicsWorld::of(engine).raycast(now + Vec3{0, 1, 0}, {0, -1, 0}, 4);
            if (!hit || !onRoad(hit->collider->gameObject())) {
                ++offDeck;
                if (!firstOff) {
                    firstOff = now;
                    std::printf("  left the deck at %.0f s of game time, at (%.1f, %.1f, %.1f), above %s\n",
                                frame * frameTime, now.x, now.y, now.z,
                                hit ? hit->collider->gameObject().path().c_str() : "nothing");
                }
            }
        }
        if (frame == fiveMinutes || frame % tenMinutes == 0 || frame == frames) {
            double resident = residentMegabytes();
            if (frame == fiveMinutes) memoryAtFive = resident;
            std::printf("  at %5.1f min of game time (%.0f s real): resident %.1f MB, peak %.1f MB, %.1f km driven, "
                        "car at (%.0f, %.0f, %.0f)\n",
                        frame * frameTime / 60, elapsed(), resident, peakMegabytes(), distance / 1000, now.x, now.y,
                        now.z);
        }
    }
    const int resets = PhysicsWorld::of(engine).nonFiniteResets();
    const double growth = memoryAtFive ? residentMegabytes() - *memoryAtFive : 0;
    std::printf("  memory growth after the first five minutes: %.2f MB (goal: under 5)\n", growth);
    std::printf("  non-finite: %ld frames of the car, %d bodies put back (goal: none)\n", nonFinite, resets);
    std::printf("  off the deck: %s\n", offDeck ? (std::to_string(offDeck) + " checks of " +
                                                   std::to_string(frames / 30) + " (goal: never)").c_str()
                                                : "never");
    std::printf("  %.1f s of real time for %.0f min of game time\n", elapsed(), minutes);
    return (growth < 5 && nonFinite == 0 && resets == 0 && offDeck == 0) ? 0 : 1;
}

}  // namespace
}  // namespace freerun

int main(int argc, char** argv) {
    std::string scene;
    double minutes = 60;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--minutes" && i + 1 < argc) minutes = std::atof(argv[++i]);
        else scene = arg;
    }
    if ((scene != "FreeRun6" && scene != "FreeRunAI") || !(minutes > 0)) {
        std::cerr << "usage: soak_run FreeRun6|FreeRunAI [--minutes N]\n";
        return 2;
    }
    return freerun::soak(scene, minutes);
}
