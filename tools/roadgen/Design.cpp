/*
 * Turns the JSON text of a road design into the structures the network is laid out from. Reading a
 * file loads its whole text and passes it to the parser, which fills the shared cross-section
 * first and then the routes in their written order. The helpers treat values in two ways:
 * coordinates and distances must be present, or a DesignError names the place, while the rest fall
 * back to a default.
 */
#include "tools/roadgen/Design.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace freerun::roadgen {

namespace {

using json = nlohmann::json;

// Throws when the key is absent or holds something other than a number, so a forgotten coordinate
// cannot pass as zero.
double number(const json& o, const char* key, const std::string& where) {
    if (!o.contains(key) || !o.at(key).is_number()) throw DesignError(where + ": needs a number \"" + key + "\"");
    return o.at(key).get<double>();
}

// A value of the wrong type counts as missing: a radius of "300" in quotes gives the fallback,
// without a message.
double numberOr(const json& o, const char* key, double fallback) {
    return o.contains(key) && o.at(key).is_number() ? o.at(key).get<double>() : fallback;
}

Attachment attachment(const json& o, const std::string& where) {
    if (!o.is_object() || !o.contains("route") || !o.at("route").is_string())
        throw DesignError(where + ": an attachment needs a \"route\"");
    // An attachment without a side is on the right, the kerb side.
    const std::string side = o.value("side", "right");
    if (side != "left" && side != "right") throw DesignError(where + ": \"side\" is \"left\" or \"right\"");
    return {o.at("route").get<std::string>(), number(o, "x", where), number(o, "y", where), side == "left"};
}

}  // namespace

Design Design::read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw DesignError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

Design Design::parse(const std::string& text, const std::string& path) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // Syntax errors are rethrown as DesignError, so the message carries the path along with
        // the parser's own account of the position.
        throw DesignError(path + ": " + e.what());
    }
    Design d;
    d.name = doc.value("name", "network");
    if (doc.contains("section")) {
        const json& s = doc.at("section");
        // The fallback is the template's default, so a section that sets laneWidth alone keeps the
        // other lengths.
        d.section.laneWidth = numberOr(s, "laneWidth", d.section.laneWidth);
        d.section.leftShoulder = numberOr(s, "leftShoulder", d.section.leftShoulder);
        d.section.rightShoulder = numberOr(s, "rightShoulder", d.section.rightShoulder);
        d.section.auxiliary = numberOr(s, "auxiliary", d.section.auxiliary);
        d.section.taper = numberOr(s, "taper", d.section.taper);
        d.section.gore = numberOr(s, "gore", d.section.gore);
    }
    for (const json& r : doc.at("routes")) {
        RouteDesign route;
        route.name = r.at("name").get<std::string>();
        const std::string where = path + ", route " + route.name;
        route.lanes = r.value("lanes", 2);
        route.speed = numberOr(r, "speed", route.speed);
        route.closed = r.value("closed", false);
        route.signedAs = r.value("signedAs", "");
        route.ramp = r.value("ramp", false);
        if (r.contains("from")) route.from = attachment(r.at("from"), where + ", from");
        if (r.contains("to")) route.to = attachment(r.at("to"), where + ", to");
        for (const json& p : r.at("plan")) {
            // An "ahead" or "behind" entry is a distance along another route rather than a point,
            // so it stays out of the plan; a repeated one replaces the last.
            if (p.contains("ahead")) {
                route.ahead = {number(p, "ahead", where), numberOr(p, "radius", 0), numberOr(p, "transition", 0)};
            } else if (p.contains("behind")) {
                route.behind = {number(p, "behind", where), numberOr(p, "radius", 0), numberOr(p, "transition", 0)};
            } else {
                route.plan.push_back({number(p, "x", where), number(p, "y", where), numberOr(p, "radius", 0),
                                      numberOr(p, "transition", 0)});
            }
        }
        if (r.contains("profile"))
            for (const json& p : r.at("profile"))
                route.profile.push_back(
                    {number(p, "x", where), number(p, "y", where), number(p, "z", where), numberOr(p, "curve", 0)});
        d.routes.push_back(std::move(route));
    }
    return d;
}

}  // namespace freerun::roadgen
