/*
 * Turns the text of a road file into roads whose values have been checked, stopping at the first
 * problem with a SceneError that says where it is. `parse` drives the work: the text becomes a
 * JSON tree, then a fresh checker for each entry of the list converts it to a `Road`, and `parse`
 * applies the rules that span roads, which are distinct names and total length. A failed check
 * leaves by exception, so a caller gets the complete description or none.
 */
#include "platform/world/RoadDescription.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/ContentLimits.h"
#include "platform/core/JsonNesting.h"
#include "platform/core/TextPosition.h"
#include "platform/scenes/JsonValue.h"
#include "platform/scenes/SceneError.h"

namespace freerun {

namespace {

using nlohmann::json;

// Closer control points than this make the curve turn on the spot.
constexpr float minPointSpacing = 0.1f;
// Exclusive at both ends: 89.9 passes, 90 and -90 are refused.
constexpr float maxBankingDegrees = 90;
// Far beyond the shipped network (20 roads, 112 points, 22 m wide at most), and each road costs
// its meshes and barriers.
constexpr std::size_t mostRoads = 1000;
// Counted for one road, not for the file.
constexpr std::size_t mostPoints = 10'000;
constexpr float widestRoad = 100;

/// Where the parser was inside the roads list, for a number that overflows: the parser stops
/// there, before any road could be checked.
struct ParsePlace {
    std::string topKey;
    int road = -1;
    std::string name;
    std::string key;
    int item = -1;

    // Empty outside the roads list, so the message then holds just the file and the number. A road
    // is shown by index until its name has been parsed, so a "name" written after the bad number
    // does not appear.
    std::string describe() const {
        if (topKey != "roads" || road < 0) return {};
        std::string where = name.empty() ? "road " + std::to_string(road) : "road \"" + name + "\"";
        if (!key.empty()) where += ", \"" + key + "\"";
        if (item >= 0) where += " item " + std::to_string(item);
        return where + ": ";
    }
};

// Parses the text while a callback keeps `place` up to date, since an overflowing number throws
// before there is a tree to look in. With 1e999 in the third point of a road already named "A",
// the message reads: road "A", "points" item 2.
json parseTracked(const std::string& text, const std::string& file) {
    if (auto where = jsonNestingTooDeep(text)) throw SceneError(file + ": " + jsonNestingProblem(*where));
    ParsePlace place;
    // Depth counts the containers already open: 1 is a key of the file's object, 2 an entry of the
    // roads list, 3 a key or plain value of a road, 4 an element of a list such as "points". The
    // three numbers of a point arrive at depth 5 and change nothing.
    auto track = [&place](int depth, json::parse_event_t event, json& parsed) {
        using E = json::parse_event_t;
        if (depth == 1 && event == E::key) {
            place.topKey = parsed.get<std::string>();
        } else if (depth == 2 && event == E::object_start) {
            // Starting from -1, the first road becomes 0. The other members are cleared with it,
            // or a road without a name would be reported under the one before.
            ++place.road;
            place.name.clear();
            place.key.clear();
            place.item = -1;
        } else if (depth == 3 && event == E::key) {
            place.key = parsed.get<std::string>();
            place.item = -1;
        } else if (depth == 3 && event == E::value && place.key == "name" && parsed.is_string()) {
            place.name = parsed.get<std::string>();
        } else if (depth == 4 && (event == E::value || event == E::array_start || event == E::object_start)) {
            ++place.item;
        }
        // The parser drops a value when its callback returns false; here the callback just
        // watches.
        return true;
    };
    try {
        return json::parse(text, track);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // Cuts off the library's own prefix; if the wording is not found, the whole message is
        // kept.
        auto detail = what.find("syntax error");
        throw SceneError(file + ": syntax error at " + textPosition(text, e.byte) + ": " +
                         (detail == std::string::npos ? what : what.substr(detail)));
    } catch (const json::out_of_range& e) {
        std::string what = e.what();
        auto token = what.find("parsing ");
        // 8 is the length of "parsing ", which leaves the offending number as the library quotes
        // it.
        std::string number = token == std::string::npos ? "a number" : what.substr(token + 8);
        throw SceneError(file + ": " + place.describe() + number + " is not a finite number");
    }
}

/// Checks one road's members; every complaint names the file and the road.
class RoadChecker {
public:
    // Keeps a reference to `file`, so the string must outlive the checker. The label is the index
    // until `named` replaces it.
    RoadChecker(const std::string& file, std::size_t index) : file_(file), label_("road " + std::to_string(index)) {}

    [[noreturn]] void fail(const std::string& problem) const {
        throw SceneError(file_ + ": " + label_ + ": " + problem);
    }
    void named(const std::string& name) { label_ = "road \"" + name + "\""; }

    float number(const json& v, const std::string& what) const {
        if (!v.is_number()) fail(what + " must be a number, got " + std::string(v.type_name()));
        // A value such as 1e39 parses as a finite double but is beyond a float, so finiteness is
        // tested after the conversion.
        float f = v.get<float>();
        if (!std::isfinite(f)) fail(what + " is not a finite number");
        return f;
    }
    /// A coordinate: within the world.
    float coordinate(const json& v, const std::string& what) const {
        float f = number(v, what);
        if (std::abs(f) > limits::worldExtent)
            fail(what + " lies " + std::to_string(static_cast<long long>(std::abs(f))) + " m out, beyond the " +
                 std::to_string(static_cast<long long>(limits::worldExtent)) + " m the world reaches");
        return f;
    }
    bool flag(const json& v, const std::string& what) const {
        if (!v.is_boolean()) fail(what + " must be true or false, got " + std::string(v.type_name()));
        return v.get<bool>();
    }

    RoadDescription::Road road(const json& j) {
        if (!j.is_object()) fail("must be an object, got " + std::string(j.type_name()));
        // Picks up a usable name before any other member is checked, so that later complaints can
        // use it. A missing or bad name is passed over here and refused below.
        if (j.contains("name") && j["name"].is_string() && !j["name"].get<std::string>().empty())
            named(j["name"].get<std::string>());
        // Unknown keys are refused because a misspelt optional one, such as "barrier", would
        // otherwise leave the default in place unnoticed.
        static const std::set<std::string> known{"name", "points", "width", "lanes", "banking",
                                                 "loop", "barriers", "pillars"};
        for (auto& [key, value] : j.items())
            if (!known.count(key)) fail("unknown key \"" + key + "\"");
        // Must come before the lookups below: `[]` on a const json requires the key to exist.
        for (const char* key : {"name", "points", "width", "lanes"})
            if (!j.contains(key)) fail("needs \"" + std::string(key) + "\"");

        RoadDescription::Road road;
        const json& name = j["name"];
        if (!name.is_string() || name.get<std::string>().empty()) fail("\"name\" must be a non-empty string");
        road.name = name.get<std::string>();
        if (road.name.find('/') != std::string::npos) fail("a road's name cannot hold '/'");

        // Read before the points, whose minimum count and closing span depend on it.
        if (j.contains("loop")) road.loop = flag(j["loop"], "\"loop\"");
        if (j.contains("barriers")) road.barriers = flag(j["barriers"], "\"barriers\"");
        if (j.contains("pillars")) road.pillars = flag(j["pillars"], "\"pillars\"");
        road.points = points(j["points"], road.loop);

        road.width = number(j["width"], "\"width\"");
        if (road.width <= 0 || road.width > widestRoad)
            fail("\"width\" must be above 0 and at most " + std::to_string(static_cast<int>(widestRoad)) + " m");
        const json& lanes = j["lanes"];
        // 4.0 is refused too, as the parser stores it as a floating-point number.
        if (!lanes.is_number_integer()) fail("\"lanes\" must be a whole number");
        // Compared as long long, because 4294967297 narrowed to a 32-bit int would become 1 and
        // pass.
        if (lanes.get<long long>() < 1 || lanes.get<long long>() > 64) fail("\"lanes\" must be between 1 and 64");
        road.lanes = lanes.get<int>();

        // Comes after the points, whose count it needs; without the key every point gets 0
        // degrees.
        road.banking = banking(j.contains("banking") ? j["banking"] : json(0), road.points.size());
        return road;
    }

private:
    std::vector<Vec3> points(const json& j, bool loop) const {
        if (!j.is_array()) fail("\"points\" must be an array of [x, y, z] points");
        if (j.size() > mostPoints)
            fail("has " + std::to_string(j.size()) + " points, more than the " + std::to_string(mostPoints) +
                 " a road may have");
        std::vector<Vec3> out;
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string what = "point " + std::to_string(i);
            const json& p = j[i];
            if (!p.is_array() || p.size() != 3) fail(what + " must be an array of 3 numbers");
            out.push_back({coordinate(p[0], what), coordinate(p[1], what), coordinate(p[2], what)});
        }
        std::size_t least = loop ? 3 : 2;
        if (out.size() < least)
            fail((loop ? "a loop needs at least 3 points, got " : "needs at least 2 points, got ") +
                 std::to_string(out.size()));
        // Four points make four spans in a loop, the last from point 3 back to point 0, and three
        // in an open road. The count check above keeps the subtraction from wrapping below zero.
        std::size_t pairs = loop ? out.size() : out.size() - 1;
        for (std::size_t i = 0; i < pairs; ++i) {
            std::size_t next = (i + 1) % out.size();
            // Just neighbours along the road are compared, so a road may cross itself or come back
            // to an earlier place.
            if ((out[next] - out[i]).magnitude() < minPointSpacing)
                fail("points " + std::to_string(i) + " and " + std::to_string(next) + " are at the same place" +
                     (next == 0 ? " (a loop closes by itself; leave out the repeated first point)" : ""));
        }
        return out;
    }

    // Returns one value per control point: a single number is repeated for all of them, while a
    // list must match the point count exactly. A single number out of range is therefore reported
    // at point 0.
    std::vector<float> banking(const json& j, std::size_t pointCount) const {
        std::vector<float> out;
        if (j.is_number()) {
            out.assign(pointCount, number(j, "\"banking\""));
        } else if (j.is_array()) {
            if (j.size() != pointCount)
                fail("\"banking\" lists " + std::to_string(j.size()) + " values for " + std::to_string(pointCount) +
                     " points");
            for (std::size_t i = 0; i < j.size(); ++i)
                out.push_back(number(j[i], "banking at point " + std::to_string(i)));
        } else {
            fail("\"banking\" must be a number or one number per point");
        }
        for (std::size_t i = 0; i < out.size(); ++i)
            if (std::abs(out[i]) >= maxBankingDegrees)
                fail("banking at point " + std::to_string(i) + " must lie between -90 and 90 degrees");
        return out;
    }

    const std::string& file_;
    std::string label_;
};

}  // namespace

// The path doubles as the file's name in error messages.
RoadDescription RoadDescription::read(const std::string& path) { return parse(readTextFile(path), path); }

RoadDescription RoadDescription::parse(const std::string& text, const std::string& file) {
    json j = parseTracked(text, file);
    if (!j.is_object()) throw SceneError(file + ": a road file must hold an object with a \"roads\" list");
    // An empty "roads" list is accepted and gives a description with no roads.
    for (auto& [key, value] : j.items())
        if (key != "roads") throw SceneError(file + ": unknown key \"" + key + "\"");
    if (!j.contains("roads") || !j["roads"].is_array())
        throw SceneError(file + ": a road file needs a \"roads\" list");

    RoadDescription description;
    description.file_ = file;
    std::set<std::string> names;
    const json& roads = j["roads"];
    if (roads.size() > mostRoads)
        throw SceneError(file + ": " + std::to_string(roads.size()) + " roads, more than the " +
                         std::to_string(mostRoads) + " a road file may have");
    // The builder samples every deck each fifth of a metre: the length is what a network costs.
    double length = 0;
    for (std::size_t i = 0; i < roads.size(); ++i) {
        RoadChecker checker(file, i);
        Road road = checker.road(roads[i]);
        // The later of two equal names is the one reported; by now the checker's label holds that
        // name.
        if (!names.insert(road.name).second) checker.fail("another road has the same name");
        std::size_t pairs = road.loop ? road.points.size() : road.points.size() - 1;
        // Straight spans between control points, including a loop's closing one, so the sum is
        // never more than the curve through them. It carries over from road to road, and the one
        // that crosses the limit is named even if it is short itself.
        for (std::size_t k = 0; k < pairs; ++k)
            length += (road.points[(k + 1) % road.points.size()] - road.points[k]).magnitude();
        if (length > limits::longestTrack)
            checker.fail("takes the roads of the file past " +
                         std::to_string(static_cast<long long>(limits::longestTrack / 1000)) + " km, more than a world "
                         "of " + std::to_string(static_cast<long long>(limits::worldExtent / 1000)) + " km needs");
        description.roads_.push_back(std::move(road));
    }
    return description;
}

}  // namespace freerun
