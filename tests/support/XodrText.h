#pragma once

#include <cstdio>
#include <string>

namespace freerun::test {

/// Pieces of OpenDRIVE text for files written inside a test.

/// A whole file holding `body`: roads, then junctions.
inline std::string xodrFile(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<OpenDRIVE>\n<header revMajor=\"1\" revMinor=\"6\"/>\n" + body + "</OpenDRIVE>\n";
}

inline std::string xodrNumber(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

/// A plan-view line from (x, y) along `heading`.
inline std::string xodrLine(double s, double x, double y, double heading, double length) {
    return "<geometry s=\"" + xodrNumber(s) + "\" x=\"" + xodrNumber(x) + "\" y=\"" + xodrNumber(y) + "\" hdg=\"" +
           xodrNumber(heading) + "\" length=\"" + xodrNumber(length) + "\"><line/></geometry>";
}

/// A lane of constant width with its links ("" for none).
inline std::string xodrLane(int id, double width = 3.5, const std::string& link = "", const std::string& type = "driving") {
    return "<lane id=\"" + std::to_string(id) + "\" type=\"" + type + "\">" + (link.empty() ? "" : "<link>" + link + "</link>") +
           "<width sOffset=\"0\" a=\"" + xodrNumber(width) + "\" b=\"0\" c=\"0\" d=\"0\"/></lane>";
}

/// A lane section at `s` with `left` and `right` driving lanes of 3.5 m.
inline std::string xodrSection(double s, int left, int right) {
    std::string text = "<laneSection s=\"" + xodrNumber(s) + "\">";
    if (left > 0) {
        text += "<left>";
        for (int i = left; i >= 1; --i) text += xodrLane(i);
        text += "</left>";
    }
    text += "<center><lane id=\"0\" type=\"none\"/></center>";
    if (right > 0) {
        text += "<right>";
        for (int i = 1; i <= right; ++i) text += xodrLane(-i);
        text += "</right>";
    }
    return text + "</laneSection>";
}

/// A road with the given plan view, lanes (sections, lane offsets) and anything else (links,
/// profiles, objects), written as it comes.
inline std::string xodrRoad(const std::string& id, double length, const std::string& planView, const std::string& lanes,
                            const std::string& extra = "", const std::string& attributes = "") {
    return "<road id=\"" + id + "\" length=\"" + xodrNumber(length) + "\" junction=\"-1\"" + attributes + ">" + extra +
           "<planView>" + planView + "</planView><lanes>" + lanes + "</lanes></road>\n";
}

}  // namespace freerun::test
