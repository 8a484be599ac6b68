#pragma once

#include <string>

#include "tests/support/XodrText.h"

namespace freerun::test {

/// One carriageway 12 m up, running `length` metres east (+x) from the origin: three lanes of 3.5 m and a
/// shoulder of 2.5 m on its right, so barriers stand along the centre line (t = 0, towards +z) and
/// along the shoulder's outer edge (t = −13).
inline std::string barrierRoadText(double length = 1000) {
    std::string lanes = "<laneSection s=\"0\"><center><lane id=\"0\" type=\"none\"/></center><right>";
    for (int i = 1; i <= 3; ++i) lanes += xodrLane(-i);
    lanes += xodrLane(-4, 2.5, "", "shoulder") + "</right></laneSection>";
    return xodrFile(xodrRoad("Deck", length, xodrLine(0, 0, 0, 0, length), lanes,
                             "<elevationProfile><elevation s=\"0\" a=\"12\" b=\"0\" c=\"0\" d=\"0\"/></elevationProfile>"));
}

}  // namespace freerun::test
