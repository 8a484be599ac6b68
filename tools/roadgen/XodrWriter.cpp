/*
 * Turns a laid-out network into OpenDRIVE text in one pass: a header, then the roads, then the
 * junctions that refer to them by id. Everything is appended to a single string stream, and small
 * helpers format numbers, escape free text and write lanes and links. Nothing is computed or
 * checked here, so the order of pieces, sections and lanes in the output is the order the network
 * holds them in.
 */
#include "tools/roadgen/XodrWriter.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace freerun::roadgen {

namespace {

/// Lengths and places to the micrometre (so one piece of a road starts where the one before it
/// ends, and the headings the game works out from positions never jump), angles to the
/// nanoradian, polynomial coefficients to ten significant figures; a negative zero is written as zero.
std::string metres(double v) {
    char buf[64];
    // The limit is half of the last printed digit: -0.0000003 would otherwise come out as
    // "-0.000000".
    std::snprintf(buf, sizeof buf, "%.6f", std::abs(v) < 5e-7 ? 0.0 : v);
    return buf;
}

std::string radians(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9f", std::abs(v) < 5e-10 ? 0.0 : v);
    return buf;
}

// Scientific form keeps the digits of small values, which fixed decimals would lose: a c of
// -0.0005 becomes "-5.000000000e-04".
std::string coefficient(double v) {
    char buf[64];
    if (std::abs(v) < 1e-15) return "0";
    std::snprintf(buf, sizeof buf, "%.9e", v);
    return buf;
}

// Makes free text fit for a double-quoted XML attribute, which is why the single quote passes
// through. A line break becomes a character reference, because an XML reader turns a raw one
// inside an attribute into a space. Apply it once only, since a second pass would escape the
// ampersands of the first.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\n': out += "&#10;"; break;
            default: out += c;
        }
    }
    return out;
}

// Type and mark go out unescaped, so they must hold no XML special characters. The link element
// appears only if there is a neighbour to name.
void writeLane(std::ostringstream& o, const LaneOut& l) {
    o << "          <lane id=\"" << l.id << "\" type=\"" << l.type << "\" level=\"false\">\n";
    if (l.predecessor || l.successor) {
        o << "            <link>";
        if (l.predecessor) o << "<predecessor id=\"" << *l.predecessor << "\"/>";
        if (l.successor) o << "<successor id=\"" << *l.successor << "\"/>";
        o << "</link>\n";
    }
    for (const WidthPiece& w : l.width)
        o << "            <width sOffset=\"" << metres(w.s) << "\" a=\"" << coefficient(w.a) << "\" b=\"" << coefficient(w.b)
          << "\" c=\"" << coefficient(w.c) << "\" d=\"" << coefficient(w.d) << "\"/>\n";
    // One mark serves the whole section. Broken allows lane changes both ways, solid forbids them,
    // and for other marks the attribute is left out.
    o << "            <roadMark sOffset=\"0\" type=\"" << l.mark << "\" weight=\"standard\" color=\"white\" width=\"0.15\""
      << (l.mark == "broken" ? " laneChange=\"both\"" : l.mark == "solid" ? " laneChange=\"none\"" : "") << "/>\n";
    o << "          </lane>\n";
}

// A contact point says which end of a road is met, so a link to a junction has none.
void writeLink(std::ostringstream& o, const char* which, const LinkOut& link) {
    o << "      <" << which << " elementType=\"" << link.type << "\" elementId=\"" << link.id << "\"";
    if (link.type == "road") o << " contactPoint=\"" << link.contact << "\"";
    o << "/>\n";
}

}  // namespace

std::string writeXodr(const Network& network, const std::string& name) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    o << "<!-- Made by tools/roadgen from its design; change the design, not this file. -->\n";
    o << "<OpenDRIVE>\n";
    o << "  <header revMajor=\"1\" revMinor=\"6\" name=\"" << escaped(name) << "\" version=\"1\" vendor=\"freerun\"/>\n";
    for (const RoadOut& r : network.roads()) {
        o << "  <road name=\"" << escaped(r.name) << "\" length=\"" << metres(r.length) << "\" id=\"" << r.id
          << "\" junction=\"" << r.junction << "\" rule=\"RHT\">\n";
        if (r.predecessor || r.successor) {
            o << "    <link>\n";
            if (r.predecessor) writeLink(o, "predecessor", *r.predecessor);
            if (r.successor) writeLink(o, "successor", *r.successor);
            o << "    </link>\n";
        }
        // metres() serves here just for its fixed decimals: a speed of 100 is written as
        // "100.000000", in km/h.
        o << "    <type s=\"0.0000\" type=\"motorway\"><speed max=\"" << metres(r.speed) << "\" unit=\"km/h\"/></type>\n";
        o << "    <planView>\n";
        for (const PlanElement& e : r.plan) {
            o << "      <geometry s=\"" << metres(e.s) << "\" x=\"" << metres(e.from.x) << "\" y=\"" << metres(e.from.y)
              << "\" hdg=\"" << radians(e.from.heading) << "\" length=\"" << metres(e.length) << "\">";
            // An arc has one curvature throughout, so curvStart is enough; a spiral needs both
            // ends. There is no default case, so a new kind needs its own here or its geometry
            // element stays empty.
            switch (e.kind) {
                case PlanElement::Kind::Line: o << "<line/>"; break;
                case PlanElement::Kind::Arc: o << "<arc curvature=\"" << coefficient(e.curvStart) << "\"/>"; break;
                case PlanElement::Kind::Spiral:
                    o << "<spiral curvStart=\"" << coefficient(e.curvStart) << "\" curvEnd=\"" << coefficient(e.curvEnd)
                      << "\"/>";
                    break;
            }
            o << "</geometry>\n";
        }
        o << "    </planView>\n";
        o << "    <elevationProfile>\n";
        // Profile pieces are quadratic, hence the constant zero for d.
        for (const ElevationPiece& p : r.elevation)
            o << "      <elevation s=\"" << metres(p.s) << "\" a=\"" << coefficient(p.a) << "\" b=\"" << coefficient(p.b)
              << "\" c=\"" << coefficient(p.c) << "\" d=\"0\"/>\n";
        o << "    </elevationProfile>\n";
        o << "    <lanes>\n";
        // The format wants the lane offsets ahead of the lane sections.
        for (const OffsetPiece& p : r.laneOffset)
            o << "      <laneOffset s=\"" << metres(p.s) << "\" a=\"" << coefficient(p.a) << "\" b=\"" << coefficient(p.b)
              << "\" c=\"" << coefficient(p.c) << "\" d=\"" << coefficient(p.d) << "\"/>\n";
        for (const SectionOut& sec : r.sections) {
            o << "      <laneSection s=\"" << metres(sec.s) << "\">\n";
            o << "        <left>\n";
            for (const LaneOut& l : sec.left) writeLane(o, l);
            o << "        </left>\n";
            // The centre lane has no width; it is the line from which the lanes on both sides are
            // counted.
            o << "        <center>\n          <lane id=\"0\" type=\"none\" level=\"false\"><roadMark sOffset=\"0\" "
                 "type=\"solid\" weight=\"standard\" color=\"yellow\" width=\"0.15\" laneChange=\"none\"/></lane>\n"
                 "        </center>\n";
            o << "        <right>\n";
            for (const LaneOut& l : sec.right) writeLane(o, l);
            o << "        </right>\n";
            o << "      </laneSection>\n";
        }
        o << "    </lanes>\n";
        if (!r.signs.empty()) {
            o << "    <signals>\n";
            // Restarts on each road, so the road id goes in front: the signs of road 7 are 7.1,
            // 7.2 and so on.
            int n = 0;
            for (const SignOut& sign : r.signs)
                o << "      <signal s=\"" << metres(sign.s) << "\" t=\"" << metres(sign.t) << "\" id=\"" << r.id << "."
                  << ++n << "\" name=\"direction\" dynamic=\"no\" orientation=\"+\" zOffset=\"5.5000\" type=\"-1\" "
                     "subtype=\"-1\" height=\"2.0000\" width=\"5.0000\" text=\""
                  << escaped(sign.text) << "\"/>\n";
            o << "    </signals>\n";
        }
        o << "  </road>\n";
    }
    for (const JunctionOut& j : network.junctions()) {
        o << "  <junction id=\"" << j.id << "\" name=\"" << escaped(j.name) << "\">\n";
        int n = 0;
        for (const ConnectionOut& c : j.connections) {
            // The contact point is fixed, so each connecting road must begin at the end where its
            // incoming road feeds it.
            o << "    <connection id=\"" << n++ << "\" incomingRoad=\"" << c.incoming << "\" connectingRoad=\"" << c.connecting
              << "\" contactPoint=\"start\">\n";
            // Each pair leads from a lane of the incoming road to one of the connecting road.
            for (auto [from, to] : c.laneLinks) o << "      <laneLink from=\"" << from << "\" to=\"" << to << "\"/>\n";
            o << "    </connection>\n";
        }
        o << "  </junction>\n";
    }
    o << "</OpenDRIVE>\n";
    return o.str();
}

}  // namespace freerun::roadgen
