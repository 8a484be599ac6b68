/*
 * Holds one constant table of named placements, each a position with a rotation in degrees. The
 * array is `inline`, so the source files that include it share a single copy, and its length
 * follows from the rows. Row order carries meaning, since the course starts are known only by
 * coming first: a new row of another kind belongs after them.
 */
#pragma once

#include "platform/core/Vec3.h"

namespace freerun::test {

/// Every place a run can put the player's car: the course starts, the old spawners' starts and
/// the extra traffic car's spot; the first thirteen are the course starts.
struct ShippedStart {
    const char* name;
    Vec3 position;
    // Given as x, y, z, with the heading in y. Headings are not brought into one range: 391 is the
    // same heading as 31, and -267 the same as 93, so compare them modulo 360. Only "NA1cc2 on"
    // and "NA1ur on" have a non-zero x.
    Vec3 rotation;  // Euler degrees
};

inline const ShippedStart shippedStarts[] = {
    {"CCtoSouth", {460, 70.77f, -5.7f}, {0, 90, 0}},
    {"CCtoUrbanLoop", {232.4f, 66.395f, 28}, {0, -90, 0}},
    {"NCtoCentral", {2018, 156.02f, -1609}, {0, -90, 0}},
    {"NCtoSouth", {1049.77f, 155.592f, -1622.59f}, {0, -267, 0}},
    {"East", {-3495, 201.96f, 638}, {0, 152, 0}},
    {"SCtoBay", {4212, 169, 2259}, {0, 40, 0}},
    {"SCtoCC2", {5179.4f, 169.832f, 3493.8f}, {0, 221, 0}},
    {"NewCCtoUR", {-122.2f, 109.25f, 8262}, {0, 40, 0}},
    {"NewCCtoEx", {-227.27f, 224.22f, 6652.19f}, {0, 59, 0}},
    {"LoopToClock", {-1750.44f, 122.75f, 3607.5f}, {0, 391, 0}},
    {"LoopToCclock", {-1763.41f, 122.75f, 3538.58f}, {0, 215, 0}},
    {"BRtoCentral", {-1189, 68.09f, 8685}, {0, -90, 0}},
    {"BRtoNewCentral", {-3487.64f, 200.86f, 2204.04f}, {0, -37, 0}},
    {"NA1cc on", {361, 71.1f, -3.7f}, {0, 90, 0}},
    {"NA1cc off", {719.7f, 60.25f, 27.6f}, {0, -90, 0}},
    {"NA1nc on", {2333, 156.8f, -1610.3f}, {0, -90, 0}},
    {"NA1nc off", {794, 155.9f, -1610.82f}, {0, 96, 0}},
    {"NA1 east", {-4229.7f, 199.9f, 861}, {0, 90, 0}},
    {"NA1cc2 on", {-265, 113.9f, 8087}, {4, 40, 0}},
    {"NA1cc2 off", {-231, 224.5f, 6650}, {0, 60, 0}},
    {"NA1sc on", {4206, 170, 2273}, {0, 40, 0}},
    {"NA1sc off", {5133, 170.1f, 3438}, {0, -140, 0}},
    {"NA1ur on", {-874, 116.3f, 6495}, {-3.2f, 146, 0}},
    {"NA1ur off", {-731, 129.2f, 6215.2f}, {0, -35, 0}},
    {"NA1br on", {-1229, 68.2f, 8685}, {0, -90, 0}},
    {"NA1br off", {-6081, 161.45f, 2023}, {0, -91, 0}},
    {"CarSpawn", {-1, 0, 0}, {0, 0, 0}},
    {"STS_Spawn", {-2563, 122.14f, 3729}, {0, 52, 0}},
};

}  // namespace freerun::test
