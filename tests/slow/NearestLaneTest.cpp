#include <gtest/gtest.h>

#include "platform/world/OpenDriveMap.h"
#include "tests/support/NearestLaneCheck.h"

namespace freerun::test {
namespace {

// Every lane of the shipped expressway measured for each point: quick in a release build, minutes
// under the sanitizers.
TEST(NearestLane, FindsTheLaneThatMeasuringEveryLaneFindsOnTheShippedNetwork) {
    const OpenDriveMap map = OpenDriveMap::read(FREERUN_CONTENT_DIR "/roads/Expressway.xodr", ReadMode::strict);
    checkNearestAgainstEveryLane(map.lanes(), 60, 21, 10);
}

}  // namespace
}  // namespace freerun::test
