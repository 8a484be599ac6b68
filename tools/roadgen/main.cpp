// roadgen DESIGN.json OUT.xodr: lays out the expressway a design describes and writes it as
// OpenDRIVE, then reads the file back as the game does, lays its decks out and checks them, and
// fails on anything the game refuses or the checker finds.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/world/DeckBuilder.h"
#include "platform/world/NetworkChecker.h"
#include "platform/world/OpenDriveError.h"
#include "platform/world/OpenDriveMap.h"
#include "tools/roadgen/Design.h"
#include "tools/roadgen/Network.h"
#include "tools/roadgen/XodrWriter.h"

int main(int argc, char** argv) {
    using namespace freerun;
    using namespace freerun::roadgen;
    if (argc != 3) {
        std::cerr << "usage: roadgen DESIGN.json OUT.xodr\n";
        return 2;
    }
    try {
        const Design design = Design::read(argv[1]);
        const Network network(design);
        const std::string text = writeXodr(network, design.name);
        // Written before it is read back, so a file that fails can be looked at.
        std::ofstream(argv[2], std::ios::binary) << text;
        const OpenDriveMap map = OpenDriveMap::parse(text, argv[2], ReadMode::strict);
        double metres = 0;
        for (const RoadOut& r : network.roads()) metres += r.length;
        std::printf("%s: %zu roads, %zu junctions, %.0f m of carriageway, %zu lanes in the graph\n", argv[2],
                    network.roads().size(), network.junctions().size(), metres, map.lanes().lanes().size());
        const auto findings = NetworkChecker::check(map, DeckBuilder::build(map.network()));
        for (const NetworkFinding& f : findings) std::fprintf(stderr, "%s: %s\n", argv[2], f.message().c_str());
        if (!findings.empty()) {
            std::fprintf(stderr, "roadgen: %zu thing%s wrong with %s\n", findings.size(), findings.size() == 1 ? "" : "s", argv[2]);
            return 1;
        }
        return 0;
    } catch (const DesignError& e) {
        std::cerr << "roadgen: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "roadgen: " << e.what() << "\n";
    }
    return 1;
}
