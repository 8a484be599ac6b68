#pragma once

// A 60 km loop of OpenDRIVE road with four lanes each way, written as a file's text, for the
// benchmarks of reading and laying out networks.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/world/OpenDriveDocument.h"
#include "platform/world/ReferenceLine.h"

namespace freerun::bench {

inline constexpr int roadCount = 60;
inline constexpr int lanesEachWay = 4;
// Each road: a straight, a spiral into an arc, the arc, and a spiral out of it; sixty of them
// turn through a full circle, so the loop closes on itself.
inline constexpr double straight = 400, spiral = 100, arc = 400;
inline constexpr double roadLength = straight + 2 * spiral + arc;
inline const double curvature = 2 * std::numbers::pi / (roadCount * (arc + spiral));

inline std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

inline std::string geometry(double s, const PlanPose& at, double length, const std::string& shape) {
    return "<geometry s=\"" + number(s) + "\" x=\"" + number(at.x) + "\" y=\"" + number(at.y) + "\" hdg=\"" +
           number(at.heading) + "\" length=\"" + number(length) + "\">" + shape + "</geometry>";
}

inline std::string lanes() {
    auto lane = [](int id) {
        const std::string link = "<link><predecessor id=\"" + std::to_string(id) + "\"/><successor id=\"" +
                                 std::to_string(id) + "\"/></link>";
        const bool outer = std::abs(id) == lanesEachWay;
        return "<lane id=\"" + std::to_string(id) + "\" type=\"driving\" level=\"false\">" + link +
               "<width sOffset=\"0\" a=\"3.5\" b=\"0\" c=\"0\" d=\"0\"/><roadMark sOffset=\"0\" type=\"" +
               (outer ? "solid" : "broken") + "\" weight=\"standard\" color=\"standard\" width=\"0.15\"/>"
               "<speed sOffset=\"0\" max=\"110\" unit=\"km/h\"/></lane>";
    };
    std::string text = "<laneSection s=\"0\"><left>";
    for (int i = lanesEachWay; i >= 1; --i) text += lane(i);
    text += "</left><center><lane id=\"0\" type=\"none\"><roadMark sOffset=\"0\" type=\"solid solid\"/></lane></center><right>";
    for (int i = 1; i <= lanesEachWay; ++i) text += lane(-i);
    return text + "</right></laneSection>";
}

/// The whole file, its decks `elevation` metres up. Each piece starts where the one before it
/// ends, worked out with the game's own geometry so the loop meets itself within the reader's
/// tolerances.
inline std::string networkText(double elevation = 0) {
    using Doc = OpenDriveDocument;
    std::string text = "<?xml version=\"1.0\"?>\n<OpenDRIVE><header revMajor=\"1\" revMinor=\"6\" name=\"Loop\"/>\n";
    PlanPose at{0, 0, 0};
    const std::string laneText = lanes();
    for (int r = 0; r < roadCount; ++r) {
        const std::vector<std::pair<double, Doc::Geometry>> pieces = {
            {straight, {0, 0, 0, 0, straight, Doc::Line{}}},
            {spiral, {0, 0, 0, 0, spiral, Doc::Spiral{0, curvature}}},
            {arc, {0, 0, 0, 0, arc, Doc::Arc{curvature}}},
            {spiral, {0, 0, 0, 0, spiral, Doc::Spiral{curvature, 0}}}};
        const std::string shapes[] = {"<line/>", "<spiral curvStart=\"0\" curvEnd=\"" + number(curvature) + "\"/>",
                                      "<arc curvature=\"" + number(curvature) + "\"/>",
                                      "<spiral curvStart=\"" + number(curvature) + "\" curvEnd=\"0\"/>"};
        std::string planView;
        double s = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            planView += geometry(s, at, pieces[i].first, shapes[i]);
            Doc::Geometry g = pieces[i].second;
            g.x = at.x;
            g.y = at.y;
            g.heading = at.heading;
            at = ReferenceLine({g}).poseAt(g.length);
            s += g.length;
        }
        const std::string id = std::to_string(r), next = std::to_string((r + 1) % roadCount),
                          previous = std::to_string((r + roadCount - 1) % roadCount);
        text += "<road name=\"Loop " + id + "\" length=\"" + number(roadLength) + "\" id=\"" + id + "\" junction=\"-1\">" +
                "<link><predecessor elementType=\"road\" elementId=\"" + previous + "\" contactPoint=\"end\"/>" +
                "<successor elementType=\"road\" elementId=\"" + next + "\" contactPoint=\"start\"/></link>" +
                "<type s=\"0\" type=\"motorway\"/><planView>" + planView + "</planView><elevationProfile><elevation s=\"0\" a=\"" +
                number(elevation) + "\" b=\"0\" c=\"0\" d=\"0\"/></elevationProfile><lanes>" + laneText + "</lanes></road>\n";
    }
    return text + "</OpenDRIVE>\n";
}

}  // namespace freerun::bench
