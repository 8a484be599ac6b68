#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "script/run/StartPosSelect.h"
#include "tests/support/ShippedScene.h"

namespace freerun::test {

/// The touch-control run, with the settings `prefs`, its FC put at one of the thirteen course
/// starts by that start's key, as a player would, and settled on its springs.
struct CourseStartRun {
    /// The starts' keys, in the order of StartPosSelect::starts().
    static constexpr const char* keys = "SDFGHJKLXCVBN";

    ShippedScene run;
    GameObject& car = run.find("/FC");
    GameObject& roads = run.find("/Expressway");

    explicit CourseStartRun(std::size_t start, const std::vector<ShippedScene::Pref>& prefs = {}) : run("FreeRun6", prefs) {
        const std::string key(1, keys[start]);
        run.engine->keyboard().setKey(key, true);
        run.frames(1);
        run.engine->keyboard().setKey(key, false);
        run.frames(50);
    }

    /// The names of the starts, for naming test cases.
    static std::string nameOf(std::size_t start) { return StartPosSelect::starts()[start].name; }
};

}  // namespace freerun::test
