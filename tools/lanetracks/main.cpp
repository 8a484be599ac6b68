// lanetracks CONTENT: lays what rides the roads onto the lanes of the shipped network,
// CONTENT/roads/Expressway.xodr: the touch-control run's traffic tracks, cars and spawn volumes
// (scenes/FreeRun6.json), the extra traffic car's track (templates/TrafficCar.json) and the AI
// run's computer cars and their loops (scenes/FreeRunAI.json). The files are rewritten in place;
// the same network gives the same files.
#include <exception>
#include <iostream>

#include "platform/world/OpenDriveMap.h"
#include "tools/lanetracks/ComputerCarLayout.h"
#include "tools/lanetracks/SceneTree.h"
#include "tools/lanetracks/TrafficLayout.h"

int main(int argc, char** argv) {
    using namespace freerun;
    using namespace freerun::lanetracks;
    if (argc != 2) {
        std::cerr << "usage: lanetracks CONTENT\n";
        return 2;
    }
    const std::string content = argv[1];
    try {
        const OpenDriveMap map = OpenDriveMap::read(content + "/roads/Expressway.xodr", ReadMode::strict);
        const std::string run = content + "/scenes/FreeRun6.json", ai = content + "/scenes/FreeRunAI.json",
                          car = content + "/templates/TrafficCar.json";
        Json runScene = SceneTree::read(run), aiScene = SceneTree::read(ai), trafficCar = SceneTree::read(car);
        TrafficLayout::lay(map.lanes(), runScene, trafficCar);
        ComputerCarLayout::lay(map.lanes(), aiScene);
        SceneTree::write(run, runScene);
        SceneTree::write(ai, aiScene);
        SceneTree::write(car, trafficCar);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "lanetracks: " << e.what() << "\n";
        return 1;
    }
}
