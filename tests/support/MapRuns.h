#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/world/LaneStart.h"
#include "platform/world/OpenDriveMap.h"
#include "tests/support/HeadlessBinary.h"

namespace freerun::test {

/// A headless `freerun --map` run with the accelerator held from half a second on; what it wrote
/// to standard error kept apart from the rest.
class MapRun : public Headless {
protected:
    struct Outcome {
        int exitCode = -1;
        std::string out, errors;
        /// The car after the last frame, and where the network's start is.
        Vec3 car;
        LanePose start;
    };

    /// `options` go on the command line before the map's (`--pref KEY=VALUE ` and the like).
    Outcome drive(const std::string& file, double seconds, const std::string& options = "") {
        write("accel.json", R"([{"at": 0.5, "press": "/HUD/Accel"}])");
        const std::string command = std::string(FREERUN_BINARY) + " " + save() + options + "--map " + file + " --seconds " +
                                    std::to_string(seconds) + " --input " + path("accel.json") + " --dump " + path("dump.json") +
                                    " 2>" + path("errors.txt");
        Outcome o;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) o.out.append(buffer, n);
        const int status = pclose(pipe);
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.errors = read("errors.txt");
        if (o.exitCode != 0) return o;
        const auto fc = objects("dump.json").at("/FC")["position"];
        o.car = {fc[0].get<float>(), fc[1].get<float>(), fc[2].get<float>()};
        o.start = *LaneStart::startOf(OpenDriveMap::read(file, ReadMode::tolerant));
        return o;
    }
};

}  // namespace freerun::test
