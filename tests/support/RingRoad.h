#pragma once

#include <cmath>
#include <numbers>
#include <string>

#include "tests/support/XodrText.h"

namespace freerun::test {

/// A closed one-way ring of four quarter circles (roads "0" to "3"), anticlockwise seen from
/// above, `radius` metres round the origin and `elevation` metres up, two driving lanes wide and
/// each lane linked on round it: a network with nothing wrong with it. `extra` goes in before the
/// end of the file (more roads, junctions); road "1" stands `raised` metres higher than the rest.
inline std::string ringText(double radius = 300, double elevation = 10, const std::string& extra = "", double raised = 0) {
    const double quarter = std::numbers::pi / 2, length = quarter * radius;
    std::string roads;
    for (int i = 0; i < 4; ++i) {
        const double angle = i * quarter;
        const std::string id = std::to_string(i), next = std::to_string((i + 1) % 4), previous = std::to_string((i + 3) % 4);
        const std::string geometry = "<geometry s=\"0\" x=\"" + xodrNumber(radius * std::cos(angle)) + "\" y=\"" +
                                     xodrNumber(radius * std::sin(angle)) + "\" hdg=\"" + xodrNumber(angle + quarter) +
                                     "\" length=\"" + xodrNumber(length) + "\"><arc curvature=\"" + xodrNumber(1 / radius) +
                                     "\"/></geometry>";
        std::string lanes = "<laneSection s=\"0\"><center><lane id=\"0\" type=\"none\"/></center><right>";
        for (int k = 1; k <= 2; ++k)
            lanes += xodrLane(-k, 3.5, "<predecessor id=\"-" + std::to_string(k) + "\"/><successor id=\"-" + std::to_string(k) + "\"/>");
        lanes += "</right></laneSection>";
        roads += xodrRoad(id, length, geometry, lanes,
                          "<link><predecessor elementType=\"road\" elementId=\"" + previous +
                              "\" contactPoint=\"end\"/><successor elementType=\"road\" elementId=\"" + next +
                              "\" contactPoint=\"start\"/></link><elevationProfile><elevation s=\"0\" a=\"" +
                              xodrNumber(elevation + (i == 1 ? raised : 0)) +
                              "\" b=\"0\" c=\"0\" d=\"0\"/></elevationProfile>");
    }
    return xodrFile(roads + extra);
}

}  // namespace freerun::test
