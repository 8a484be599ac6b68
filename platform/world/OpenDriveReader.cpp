/*
 * Parses the XML text of a road network into a plain OpenDriveDocument. parse() loads the text
 * into a pugixml tree and hands the root element to an ElementReader, which walks down through
 * header, roads and junctions; each element's method calls the attribute helpers and returns a
 * filled struct by value. A place string grows on the way down, so messages can name the element
 * they are about. Missing required attributes and malformed numbers end the read in either mode,
 * while several unknown words, such as a speed unit, are problems that leave a default in a
 * tolerant read.
 */
#include "platform/world/OpenDriveReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include <pugixml.hpp>

#include "platform/core/TextPosition.h"
#include "platform/world/WorldLimits.h"

namespace freerun {

namespace {

using Doc = OpenDriveDocument;

// Returns a view into the same characters, so it must not outlive the XML tree it came from;
// callers that keep the value copy it into a string. Text made up of blanks becomes empty.
std::string_view trimmed(std::string_view v) {
    while (!v.empty() && std::strchr(" \t\r\n", v.front())) v.remove_prefix(1);
    while (!v.empty() && std::strchr(" \t\r\n", v.back())) v.remove_suffix(1);
    return v;
}

/// Reads one file's elements, each with the place it was found for messages.
class ElementReader {
public:
    explicit ElementReader(OpenDriveDiagnostics& diagnostics) : diag_(diagnostics) {}

    Doc read(const pugi::xml_node& root) {
        Doc doc;
        // The XML does not carry its own file name, so it comes from the diagnostics.
        doc.file = diag_.file();
        if (auto header = root.child("header")) doc.header = readHeader(header);
        else diag_.problem("", "the file has no <header>");
        // Counted before any is read, so a file of millions is refused at once.
        const auto roads = static_cast<std::size_t>(std::distance(root.children("road").begin(), root.children("road").end()));
        if (roads > WorldLimits::maxRoads)
            diag_.error("", "the network has " + std::to_string(roads) + " roads, more than the " +
                                std::to_string(WorldLimits::maxRoads) + " the world takes");
        // The count is within the limit here, so the reservation cannot be driven up by a huge
        // file.
        doc.roads.reserve(roads);
        for (auto road : root.children("road")) doc.roads.push_back(readRoad(road));
        for (auto junction : root.children("junction")) doc.junctions.push_back(readJunction(junction));
        return doc;
    }

private:
    // ---- attributes ----

    static std::string describe(const std::string& place, const char* element) {
        // Without a place the element stands alone, so the message does not open with a stray
        // comma.
        return place.empty() ? std::string("<") + element + ">" : place + ", <" + element + ">";
    }

    // The overload without a fallback is for required attributes: absence ends the read in either
    // mode.
    double number(const pugi::xml_node& node, const char* name, const std::string& place) {
        auto attribute = node.attribute(name);
        if (!attribute) diag_.error(place, "the required attribute \"" + std::string(name) + "\" is missing");
        return parseNumber(attribute, place);
    }
    // The fallback stands in for an absent attribute only. One that is present but malformed or
    // empty still goes through parseNumber() and is refused.
    double number(const pugi::xml_node& node, const char* name, double fallback, const std::string& place) {
        auto attribute = node.attribute(name);
        return attribute ? parseNumber(attribute, place) : fallback;
    }
    // Keeps "not given" apart from zero, for values whose absence the document has to record.
    std::optional<double> optionalNumber(const pugi::xml_node& node, const char* name, const std::string& place) {
        auto attribute = node.attribute(name);
        if (!attribute) return std::nullopt;
        return parseNumber(attribute, place);
    }
    // Accepts a number only if it fills the whole trimmed text. " +3.50 " is cut to "3.50" and
    // gives 3.5, whereas "3.5m" stops at the m, so end falls short of the text's end and the read
    // fails. from_chars ignores the locale, so a decimal point is read the same on each machine.
    double parseNumber(const pugi::xml_attribute& attribute, const std::string& place) {
        std::string_view text = trimmed(attribute.value());
        // from_chars takes a leading minus but not a plus, so the plus is dropped first.
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            diag_.error(place, "\"" + std::string(attribute.name()) + "\" is not a number: \"" + attribute.value() + "\"");
        // from_chars also accepts spellings such as "inf" and "nan", which would otherwise spread
        // through the later geometry.
        if (!std::isfinite(value))
            diag_.error(place, "\"" + std::string(attribute.name()) + "\" is not a finite number: \"" + attribute.value() + "\"");
        return value;
    }
    // Works like parseNumber() but for int: "-2" and "+1" pass, "1.0" stops at the point and is
    // refused, and a value too large for int comes back with an error code.
    int integer(const pugi::xml_node& node, const char* name, const std::string& place) {
        auto attribute = node.attribute(name);
        if (!attribute) diag_.error(place, "the required attribute \"" + std::string(name) + "\" is missing");
        std::string_view text = trimmed(attribute.value());
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            diag_.error(place, "\"" + std::string(name) + "\" is not a whole number: \"" + attribute.value() + "\"");
        return value;
    }
    // Requires the attribute to be there, not to have content: an empty one gives an empty string.
    std::string text(const pugi::xml_node& node, const char* name, const std::string& place) {
        auto attribute = node.attribute(name);
        if (!attribute) diag_.error(place, "the required attribute \"" + std::string(name) + "\" is missing");
        return std::string(trimmed(attribute.value()));
    }
    // An absent flag is false without a message. An unknown word also reads as false, but is
    // reported as a problem first.
    bool flag(const pugi::xml_node& node, const char* name, const std::string& place) {
        auto attribute = node.attribute(name);
        if (!attribute) return false;
        std::string_view v = trimmed(attribute.value());
        if (v == "true" || v == "1") return true;
        if (v != "false" && v != "0")
            diag_.problem(place, "\"" + std::string(name) + "\" is neither true nor false: \"" + attribute.value() + "\"");
        return false;
    }
    // A wrong value is an error even in a tolerant read, as neither end could be assumed. error()
    // does not return, which is why no return follows it.
    Doc::ContactPoint contactPoint(const pugi::xml_node& node, const std::string& place) {
        std::string v = text(node, "contactPoint", place);
        if (v == "start") return Doc::ContactPoint::start;
        if (v == "end") return Doc::ContactPoint::end;
        diag_.error(place, "\"contactPoint\" is neither start nor end: \"" + v + "\"");
    }
    /// A speed in metres per second from its value and unit; none for "no limit".
    std::optional<double> speed(const pugi::xml_node& node, const std::string& place) {
        auto attribute = node.attribute("max");
        if (!attribute) diag_.error(place, "the required attribute \"max\" is missing");
        std::string_view v = trimmed(attribute.value());
        // Tested before parseNumber(), which would refuse these words as malformed numbers.
        if (v == "no limit" || v == "undefined") return std::nullopt;
        double max = parseNumber(attribute, place);
        // An absent unit attribute yields an empty value in pugixml and so counts as metres per
        // second.
        std::string unit(trimmed(node.attribute("unit").value()));
        if (unit.empty() || unit == "m/s") return max;
        if (unit == "km/h") return max / 3.6;
        if (unit == "mph") return max * 0.44704;
        diag_.problem(place, "unknown speed unit \"" + unit + "\", read as metres per second");
        return max;
    }
    // The start attribute's name is a parameter, and the four coefficients are all required.
    // Braces evaluate left to right, so the first missing attribute in this order is the one
    // reported.
    PiecewiseCubic::Piece cubic(const pugi::xml_node& node, const char* startName, const std::string& place) {
        return {number(node, startName, place), number(node, "a", place), number(node, "b", place),
                number(node, "c", place), number(node, "d", place)};
    }

    // ---- elements ----

    Doc::Header readHeader(const pugi::xml_node& node) {
        const std::string place = "<header>";
        Doc::Header h;
        // A header without a version counts as 1.6, the same as the struct's defaults when the
        // header itself is absent.
        h.revMajor = node.attribute("revMajor") ? integer(node, "revMajor", place) : 1;
        h.revMinor = node.attribute("revMinor") ? integer(node, "revMinor", place) : 6;
        h.name = node.attribute("name").value();
        h.geoReference = trimmed(node.child_value("geoReference"));
        // The offset stays unset when the element is missing, which differs from an offset of
        // zero. Once it is there, x, y and z are required and only the heading may be left out.
        if (auto offset = node.child("offset")) {
            const std::string at = place + ", <offset>";
            h.offset = Doc::Offset{number(offset, "x", at), number(offset, "y", at), number(offset, "z", at),
                                   number(offset, "hdg", 0.0, at)};
        }
        return h;
    }

    std::optional<Doc::RoadLink> readRoadLink(const pugi::xml_node& node, const std::string& place) {
        // Callers pass the child node without testing it; an empty node means the road has no link
        // at this end.
        if (!node) return std::nullopt;
        Doc::RoadLink link;
        std::string type = text(node, "elementType", place);
        // Read before the type is examined, so a missing id ends the read even for a link that
        // would have been left out.
        link.id = text(node, "elementId", place);
        if (type == "road") {
            link.kind = Doc::RoadLink::Kind::road;
            link.contactPoint = contactPoint(node, place);
        } else if (type == "junction") {
            // contactPoint keeps its default here and carries no meaning, since a junction has no
            // ends.
            link.kind = Doc::RoadLink::Kind::junction;
        } else {
            diag_.problem(place, "links to an element of unknown type \"" + type + "\"; the link is left out");
            return std::nullopt;
        }
        return link;
    }

    Doc::Road readRoad(const pugi::xml_node& node) {
        Doc::Road road;
        // The id is read first because the place of all later messages for this road is built from
        // it; until then the road can only be called "a road".
        road.id = text(node, "id", "a <road>");
        const std::string place = "road \"" + road.id + "\"";
        road.name = node.attribute("name").value();
        road.length = number(node, "length", place);
        // Without the attribute the default "-1" stays, meaning the road belongs to no junction.
        if (auto j = node.attribute("junction")) road.junction = trimmed(j.value());
        if (auto rule = node.attribute("rule")) {
            std::string_view r = trimmed(rule.value());
            if (r == "LHT") road.leftHandTraffic = true;
            else if (r != "RHT") diag_.problem(place, "unknown traffic rule \"" + std::string(r) + "\", read as right-hand traffic");
        }
        if (auto link = node.child("link")) {
            road.predecessor = readRoadLink(link.child("predecessor"), place + ", <link>/<predecessor>");
            road.successor = readRoadLink(link.child("successor"), place + ", <link>/<successor>");
        }
        // The index restarts at 0 for each kind of element and follows file order, so "geometry 2"
        // in a message is the third one in the road.
        int index = 0;
        for (auto type : node.children("type")) {
            const std::string at = place + ", <type> " + std::to_string(index++);
            // The speed starts out absent and is filled in the next line if the record has one. It
            // may still be absent afterwards, when the file says "no limit".
            Doc::RoadType t{number(type, "s", at), type.attribute("type").value(), std::nullopt};
            if (auto sp = type.child("speed")) t.maxSpeed = speed(sp, at + ", <speed>");
            road.types.push_back(std::move(t));
        }
        index = 0;
        // pugixml returns an empty node for a missing child and an empty range for that node's
        // children, so a road without a plan view gives an empty list here and no message. The
        // loops below rely on the same behaviour.
        for (auto g : node.child("planView").children("geometry"))
            road.planView.push_back(readGeometry(g, place + ", <planView>/<geometry> " + std::to_string(index++)));
        index = 0;
        for (auto e : node.child("elevationProfile").children("elevation"))
            road.elevation.add(cubic(e, "s", place + ", <elevation> " + std::to_string(index++)));
        index = 0;
        for (auto e : node.child("lateralProfile").children("superelevation"))
            road.superelevation.add(cubic(e, "s", place + ", <superelevation> " + std::to_string(index++)));
        auto lanes = node.child("lanes");
        index = 0;
        for (auto e : lanes.children("laneOffset"))
            road.laneOffset.add(cubic(e, "s", place + ", <laneOffset> " + std::to_string(index++)));
        index = 0;
        for (auto section : lanes.children("laneSection"))
            road.laneSections.push_back(readSection(section, place + ", laneSection " + std::to_string(index++)));
        // Objects of other types are skipped before readObject() is called, so faulty attributes
        // on them neither warn nor end the read.
        for (auto object : node.child("objects").children("object")) {
            std::string type(trimmed(object.attribute("type").value()));
            if (type == "guardRail" || type == "barrier" || type == "pole")
                road.objects.push_back(readObject(object, type, place));
        }
        for (auto signal : node.child("signals").children("signal")) road.signals.push_back(readSignal(signal, place));
        return road;
    }

    Doc::Geometry readGeometry(const pugi::xml_node& node, const std::string& place) {
        Doc::Geometry g;
        // All five values are required whatever the shape, so they are read before it is known.
        g.s = number(node, "s", place);
        g.x = number(node, "x", place);
        g.y = number(node, "y", place);
        g.heading = number(node, "hdg", place);
        g.length = number(node, "length", place);
        // The first shape found in this order wins: a geometry holding both a line and an arc is
        // read as a line.
        if (node.child("line")) {
            g.shape = Doc::Line{};
        } else if (auto arc = node.child("arc")) {
            g.shape = Doc::Arc{number(arc, "curvature", describe(place, "arc"))};
        } else if (auto spiral = node.child("spiral")) {
            const std::string at = describe(place, "spiral");
            g.shape = Doc::Spiral{number(spiral, "curvStart", at), number(spiral, "curvEnd", at)};
        } else if (auto poly = node.child("poly3")) {
            const std::string at = describe(place, "poly3");
            g.shape = Doc::Poly3{number(poly, "a", at), number(poly, "b", at), number(poly, "c", at), number(poly, "d", at)};
        } else if (auto pp = node.child("paramPoly3")) {
            const std::string at = describe(place, "paramPoly3");
            Doc::ParamPoly3 p;
            // All eight coefficients are required; none falls back to zero.
            p.aU = number(pp, "aU", at);
            p.bU = number(pp, "bU", at);
            p.cU = number(pp, "cU", at);
            p.dU = number(pp, "dU", at);
            p.aV = number(pp, "aV", at);
            p.bV = number(pp, "bV", at);
            p.cV = number(pp, "cV", at);
            p.dV = number(pp, "dV", at);
            // An absent or empty range leaves normalized true, so p runs over [0, 1]. An unknown
            // word is an error in either mode, because the two ranges read the same coefficients
            // as different curves.
            std::string range(trimmed(pp.attribute("pRange").value()));
            if (range == "arcLength") p.normalized = false;
            else if (!range.empty() && range != "normalized")
                diag_.error(at, "\"pRange\" is neither arcLength nor normalized: \"" + range + "\"");
            g.shape = p;
        } else {
            diag_.error(place, "has no <line>, <arc>, <spiral>, <poly3> or <paramPoly3>");
        }
        return g;
    }

    Doc::LaneSection readSection(const pugi::xml_node& node, const std::string& place) {
        Doc::LaneSection section;
        section.s = number(node, "s", place);
        section.singleSide = flag(node, "singleSide", place);
        // Fills one side of the section. The flag records that the group element exists, even if
        // it holds no lane, so an empty side can be told from a missing one. Lanes keep their file
        // order; nothing is sorted here.
        auto side = [&](const char* name, bool& has, std::vector<Doc::Lane>& lanes) {
            auto group = node.child(name);
            has = static_cast<bool>(group);
            for (auto lane : group.children("lane")) lanes.push_back(readLane(lane, place));
        };
        side("left", section.hasLeft, section.left);
        side("center", section.hasCenter, section.center);
        side("right", section.hasRight, section.right);
        return section;
    }

    Doc::Lane readLane(const pugi::xml_node& node, const std::string& sectionPlace) {
        Doc::Lane lane;
        // The lane's own id is not known yet, so a bad one is reported against the section; later
        // messages name the lane.
        lane.id = integer(node, "id", sectionPlace + ", a <lane>");
        const std::string place = sectionPlace + ", lane " + std::to_string(lane.id);
        if (auto type = node.attribute("type")) lane.type = trimmed(type.value());
        lane.level = flag(node, "level", place);
        // A lane without a link, or with one direction missing, keeps that neighbour unset. Once a
        // predecessor or successor element is there, its id is required.
        if (auto link = node.child("link")) {
            if (auto p = link.child("predecessor")) lane.predecessor = integer(p, "id", place + ", <predecessor>");
            if (auto s = link.child("successor")) lane.successor = integer(s, "id", place + ", <successor>");
        }
        for (auto w : node.children("width")) {
            const std::string at = place + ", <width>";
            // The order must match the fields of Width: sOffset, then a to d. The same holds for
            // the other brace-filled structs here.
            lane.widths.push_back({number(w, "sOffset", at), number(w, "a", at), number(w, "b", at),
                                   number(w, "c", at), number(w, "d", at)});
        }
        // Only the presence of a border is noted; its numbers are not read, so a malformed border
        // passes.
        lane.hasBorder = static_cast<bool>(node.child("border"));
        for (auto m : node.children("roadMark")) {
            const std::string at = place + ", <roadMark>";
            Doc::RoadMark mark;
            mark.sOffset = number(m, "sOffset", at);
            if (auto type = m.attribute("type")) mark.type = trimmed(type.value());
            // Absent and "none" are kept apart: an absent attribute leaves laneChange unset,
            // whereas "none" states that no crossing is allowed. An unknown word also leaves it
            // unset, after a problem is reported.
            if (auto change = m.attribute("laneChange")) {
                std::string_view c = trimmed(change.value());
                if (c == "increase") mark.laneChange = Doc::LaneChange::increase;
                else if (c == "decrease") mark.laneChange = Doc::LaneChange::decrease;
                else if (c == "both") mark.laneChange = Doc::LaneChange::both;
                else if (c == "none") mark.laneChange = Doc::LaneChange::none;
                else diag_.problem(at, "unknown \"laneChange\" \"" + std::string(c) + "\", left to the mark's type");
            }
            if (auto color = m.attribute("color")) mark.color = trimmed(color.value());
            // The default width serves as the fallback, so a mark without one stays 0.12 wide.
            mark.width = number(m, "width", mark.width, at);
            lane.roadMarks.push_back(std::move(mark));
        }
        for (auto sp : node.children("speed")) {
            const std::string at = place + ", <speed>";
            // A record saying "no limit" is still added, with max unset, so it can end an earlier
            // limit further along the lane.
            lane.speeds.push_back({number(sp, "sOffset", at), speed(sp, at)});
        }
        return lane;
    }

    Doc::Signal readSignal(const pugi::xml_node& node, const std::string& roadPlace) {
        Doc::Signal g;
        // Unlike a road's id this one may be missing; the messages then show an empty name between
        // the quotes.
        g.id = trimmed(node.attribute("id").value());
        const std::string place = roadPlace + ", signal \"" + g.id + "\"";
        g.name = node.attribute("name").value();
        // Position along and across the road is required. Height above it and the board's size
        // fall back to zero.
        g.s = number(node, "s", place);
        g.t = number(node, "t", place);
        g.zOffset = number(node, "zOffset", 0.0, place);
        g.height = number(node, "height", 0.0, place);
        g.width = number(node, "width", 0.0, place);
        if (auto orientation = node.attribute("orientation")) g.orientation = trimmed(orientation.value());
        // Not trimmed, unlike the id. pugixml's default parse turns raw line breaks inside an
        // attribute into spaces, so a break reaches the text only when the file writes it as a
        // character reference.
        g.text = node.attribute("text").value();
        return g;
    }

    Doc::Object readObject(const pugi::xml_node& node, const std::string& type, const std::string& roadPlace) {
        Doc::Object o;
        o.id = trimmed(node.attribute("id").value());
        const std::string place = roadPlace + ", object \"" + o.id + "\"";
        // Already trimmed and matched by readRoad(), so it is taken as given.
        o.type = type;
        o.name = node.attribute("name").value();
        o.s = number(node, "s", place);
        o.t = number(node, "t", place);
        o.zOffset = number(node, "zOffset", 0.0, place);
        o.length = number(node, "length", 0.0, place);
        o.width = number(node, "width", 0.0, place);
        o.height = number(node, "height", 0.0, place);
        o.heading = number(node, "hdg", 0.0, place);
        o.validLength = number(node, "validLength", 0.0, place);
        // Without the attribute an object keeps "none", whereas a signal keeps "+".
        if (auto orientation = node.attribute("orientation")) o.orientation = trimmed(orientation.value());
        for (auto r : node.children("repeat")) {
            const std::string at = place + ", <repeat>";
            Doc::ObjectRepeat repeat;
            repeat.s = number(r, "s", at);
            repeat.length = number(r, "length", at);
            repeat.distance = number(r, "distance", 0.0, at);
            // A start value falls back to the object's own and an end value to the start just
            // read, so each start must be read before its end. With the object at t = -4, a repeat
            // giving neither runs at -4 throughout; one giving only tStart = -5 runs at -5.
            repeat.tStart = number(r, "tStart", o.t, at);
            repeat.tEnd = number(r, "tEnd", repeat.tStart, at);
            repeat.zOffsetStart = number(r, "zOffsetStart", o.zOffset, at);
            repeat.zOffsetEnd = number(r, "zOffsetEnd", repeat.zOffsetStart, at);
            repeat.heightStart = number(r, "heightStart", o.height, at);
            repeat.heightEnd = number(r, "heightEnd", repeat.heightStart, at);
            // Widths do not inherit the object's width; they stay unset so that a reader of the
            // document can see they were not given.
            repeat.widthStart = optionalNumber(r, "widthStart", at);
            repeat.widthEnd = optionalNumber(r, "widthEnd", at);
            o.repeats.push_back(repeat);
        }
        return o;
    }

    Doc::Junction readJunction(const pugi::xml_node& node) {
        Doc::Junction junction;
        // Required, since roads refer to the junction by this id.
        junction.id = text(node, "id", "a <junction>");
        const std::string place = "junction \"" + junction.id + "\"";
        junction.name = node.attribute("name").value();
        for (auto c : node.children("connection")) {
            Doc::Connection connection;
            connection.id = trimmed(c.attribute("id").value());
            const std::string at = place + ", connection \"" + connection.id + "\"";
            // Both roads and the contact point are required in either mode. Whether the named
            // roads exist is not examined here, as this method sees just its own element.
            connection.incomingRoad = text(c, "incomingRoad", at);
            connection.connectingRoad = text(c, "connectingRoad", at);
            connection.contactPoint = contactPoint(c, at);
            // A connection may have no lane links, but each one present needs both ids as whole
            // numbers.
            for (auto l : c.children("laneLink"))
                connection.laneLinks.push_back({integer(l, "from", at + ", <laneLink>"), integer(l, "to", at + ", <laneLink>")});
            junction.connections.push_back(std::move(connection));
        }
        return junction;
    }

    OpenDriveDiagnostics& diag_;
};

}  // namespace

OpenDriveDocument OpenDriveReader::parse(std::string_view text, OpenDriveDiagnostics& diagnostics) {
    pugi::xml_document xml;
    // load_buffer works on its own copy, so the caller's text stays unchanged and can still be
    // used to locate an error below. The encoding is fixed to UTF-8 rather than detected.
    pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        // The offset is signed in pugixml; a negative one is treated as the start of the text, as
        // the cast would otherwise make it huge.
        std::size_t at = parsed.offset < 0 ? 0 : static_cast<std::size_t>(parsed.offset);
        diagnostics.error("", std::string("malformed XML at ") + textPosition(text, at + 1) + ": " + parsed.description());
    }
    // Well-formed XML of another kind ends here, in either mode.
    auto root = xml.child("OpenDRIVE");
    if (!root) diagnostics.error("", "the file has no <OpenDRIVE> element");
    // The document copies its strings out of the tree, so it remains valid after xml is destroyed
    // on return.
    return ElementReader(diagnostics).read(root);
}

}  // namespace freerun
