/*
 * Checks a parsed OpenDRIVE document, the roads built from it and the links between them, and
 * reports to the diagnostics. document() works on the raw data and repairs it in place: it sorts
 * lists by s and leaves out repeated roads, lanes and junctions, so later steps can rely on order
 * and unique ids. shape() and links() change nothing and need a built road or network. mismatch()
 * grades a disagreement in length by its size, so that rounding in a file passes unremarked while
 * a real break does not.
 */
#include "platform/world/OpenDriveChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>

#include "platform/world/OpenDriveNetwork.h"
#include "platform/world/OpenDriveRoad.h"

namespace freerun {

namespace {

using Doc = OpenDriveDocument;

// About 0.57 degrees.
constexpr double maxKink = 0.01;  // radians between one piece's end and the next one's start

std::string roadPlace(const std::string& id) { return "road \"" + id + "\""; }

template <typename T, typename Start>
void keepInOrder(std::vector<T>& items, Start start, OpenDriveDiagnostics& diag, const std::string& place,
                 const std::string& what) {
    // Items with equal starts count as in order, and the stable sort below leaves them as the file
    // has them, so nothing is reported or moved for a repeated s.
    if (std::is_sorted(items.begin(), items.end(), [&](const T& a, const T& b) { return start(a) < start(b); })) return;
    diag.problem(place, what + " are not in ascending order of s; read sorted");
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return start(a) < start(b); });
}

void keepInOrder(PiecewiseCubic& cubic, OpenDriveDiagnostics& diag, const std::string& place, const std::string& what) {
    auto pieces = cubic.pieces();
    if (std::is_sorted(pieces.begin(), pieces.end(), [](auto& a, auto& b) { return a.start < b.start; })) return;
    diag.problem(place, what + " are not in ascending order of s; read sorted");
    std::stable_sort(pieces.begin(), pieces.end(), [](auto& a, auto& b) { return a.start < b.start; });
    // The sorted pieces are a copy, so the curve is emptied and built again by adding them in
    // ascending order.
    cubic = {};
    for (const auto& p : pieces) cubic.add(p);
}

void checkPlanView(Doc::Road& road, OpenDriveDiagnostics& diag) {
    const std::string place = roadPlace(road.id) + ", <planView>";
    if (road.planView.empty()) diag.error(place, "the road has no geometry");
    keepInOrder(road.planView, [](const Doc::Geometry& g) { return g.s; }, diag, place, "the geometries");
    std::vector<Doc::Geometry> kept;
    for (std::size_t i = 0; i < road.planView.size(); ++i) {
        const Doc::Geometry& g = road.planView[i];
        // The number is the geometry's place in the sorted list, with those left out still
        // counted.
        const std::string at = place + "/<geometry> " + std::to_string(i) + " (s = " + OpenDriveChecks::metres(g.s) + ")";
        if (g.length < 0) diag.error(at, "the length is negative");
        if (g.length < 1e-9) {
            diag.problem(at, "the geometry has no length; left out");
            continue;
        }
        // Measured from the last geometry kept, so one without length does not disturb its
        // neighbours. The first must start at 0. If the last kept starts at 10 and is 5 long, the
        // next is expected at 15.
        const double expected = kept.empty() ? 0 : kept.back().s + kept.back().length;
        OpenDriveChecks::mismatch(diag, at, "starts " + OpenDriveChecks::metres(g.s - expected) +
                                                " away from where the one before it ends", std::abs(g.s - expected));
        kept.push_back(g);
    }
    // The lines below call back() on the list, which needs at least one geometry in it.
    if (kept.empty()) diag.error(place, "the road has no geometry with a length");
    road.planView = std::move(kept);
    const double end = road.planView.back().s + road.planView.back().length;
    OpenDriveChecks::mismatch(diag, place, "the geometries run to s = " + OpenDriveChecks::metres(end) +
                                               " but the road is " + OpenDriveChecks::metres(road.length) + " long",
                              std::abs(end - road.length));
}

// Cleans one side of a section, where sign is 1 for the left and -1 for the right. Lanes keep the
// ids they came with; a missing number is reported, not closed up.
void checkSide(std::vector<Doc::Lane>& lanes, int sign, OpenDriveDiagnostics& diag, const std::string& place) {
    std::vector<Doc::Lane> kept;
    std::set<int> ids;
    for (auto& lane : lanes) {
        const std::string at = place + ", lane " + std::to_string(lane.id);
        // The product is positive only when the id is on its proper side: -2 on the right gives 2
        // and stays, 2 on the right gives -2 and goes. Id 0 fails on both sides.
        if (lane.id * sign <= 0) {
            diag.problem(at, sign > 0 ? "a lane on the left needs a positive id; left out"
                                      : "a lane on the right needs a negative id; left out");
            continue;
        }
        if (!ids.insert(lane.id).second) {
            diag.problem(at, "the id is used twice in the section; the second is left out");
            continue;
        }
        if (lane.widths.empty())
            diag.problem(at, lane.hasBorder ? "the lane gives its edge as a <border>, which is not read; it has no width"
                                            : "the lane has no <width>");
        keepInOrder(lane.widths, [](const Doc::Width& w) { return w.sOffset; }, diag, at, "the widths");
        keepInOrder(lane.roadMarks, [](const Doc::RoadMark& m) { return m.sOffset; }, diag, at, "the road marks");
        keepInOrder(lane.speeds, [](const Doc::LaneSpeed& m) { return m.sOffset; }, diag, at, "the speeds");
        kept.push_back(std::move(lane));
    }
    lanes = std::move(kept);
    // The kept ids are unique and of one sign, so n lanes without a gap must be exactly 1 to n.
    // Ids 1, 2 and 4 make three lanes, and 3 is found missing. Only the first gap is told.
    for (int i = 1; i <= static_cast<int>(lanes.size()); ++i)
        if (!ids.count(i * sign)) {
            diag.problem(place, "the lane ids on the " + std::string(sign > 0 ? "left" : "right") +
                                    " do not run 1, 2, … without a gap: there is no lane " + std::to_string(i * sign));
            break;
        }
}

void checkLanes(Doc::Road& road, OpenDriveDiagnostics& diag) {
    const std::string place = roadPlace(road.id);
    keepInOrder(road.elevation, diag, place + ", <elevationProfile>", "the elevations");
    keepInOrder(road.superelevation, diag, place + ", <lateralProfile>", "the superelevations");
    keepInOrder(road.laneOffset, diag, place + ", <lanes>", "the lane offsets");
    if (road.laneSections.empty()) {
        diag.problem(place + ", <lanes>", "the road has no lane section; read as one without lanes");
        // An empty section is put in so that front() below, and whatever reads the sections later,
        // has one to work with.
        road.laneSections.push_back({});
    }
    keepInOrder(road.laneSections, [](const Doc::LaneSection& l) { return l.s; }, diag, place + ", <lanes>",
                "the lane sections");
    OpenDriveChecks::mismatch(diag, place + ", laneSection 0", "the first lane section starts at s = " +
                                                                   OpenDriveChecks::metres(road.laneSections.front().s),
                              std::abs(road.laneSections.front().s));
    for (std::size_t i = 0; i < road.laneSections.size(); ++i) {
        Doc::LaneSection& section = road.laneSections[i];
        const std::string at = place + ", laneSection " + std::to_string(i);
        if (section.s > road.length + OpenDriveChecks::unnoticed)
            diag.problem(at, "starts at s = " + OpenDriveChecks::metres(section.s) + ", past the road's end");
        // The centre lane may be absent only from a section marked single-sided; if such a section
        // has one, it is checked like the others.
        if (!section.singleSide || section.hasCenter) {
            if (section.center.size() != 1 || section.center.front().id != 0)
                diag.problem(at, "a lane section needs one centre lane, with id 0");
        }
        checkSide(section.left, 1, diag, at);
        checkSide(section.right, -1, diag, at);
    }
}

}  // namespace

// Writes lengths under a metre in millimetres, so that small gaps stay readable: 0.0123 becomes
// "12.3 mm" and 5.5 becomes "5.500 m". A negative value keeps its sign.
std::string OpenDriveChecks::metres(double value) {
    char text[64];
    if (std::abs(value) < 1) std::snprintf(text, sizeof text, "%.1f mm", value * 1000);
    else std::snprintf(text, sizeof text, "%.3f m", value);
    return text;
}

// Takes the gap as a magnitude, so callers pass it without a sign. Up to unnoticed it is silent,
// below small it is a problem, and from small upwards an error.
void OpenDriveChecks::mismatch(OpenDriveDiagnostics& diag, const std::string& place, const std::string& what,
                               double gap) {
    if (gap <= unnoticed) return;
    if (gap < small) diag.problem(place, what);
    else diag.error(place, what);
}

void OpenDriveChecks::document(Doc& doc, OpenDriveDiagnostics& diag) {
    std::set<std::string> roadIds;
    std::vector<Doc::Road> roads;
    roads.reserve(doc.roads.size());
    for (auto& road : doc.roads) {
        const std::string place = roadPlace(road.id);
        if (road.id.empty()) diag.error("a <road>", "the road has an empty id");
        // The first road with an id wins. A repeated one is dropped before its geometry and lanes
        // are looked at, so nothing else is reported about it.
        if (!roadIds.insert(road.id).second) {
            diag.problem(place, "the id is used by an earlier road; this one is left out");
            continue;
        }
        // Written as a negation so that a length that is not a number fails too.
        if (!(road.length > 0)) diag.error(place, "the length must be more than zero");
        checkPlanView(road, diag);
        checkLanes(road, diag);
        roads.push_back(std::move(road));
    }
    doc.roads = std::move(roads);
    std::set<std::string> junctionIds;
    std::vector<Doc::Junction> junctions;
    for (auto& junction : doc.junctions) {
        if (!junctionIds.insert(junction.id).second) {
            diag.problem("junction \"" + junction.id + "\"", "the id is used by an earlier junction; this one is left out");
            continue;
        }
        junctions.push_back(std::move(junction));
    }
    doc.junctions = std::move(junctions);
}

// Tests a built road for what its numbers alone do not show: pieces that do not join, lane edges
// that fold over and widths below zero.
void OpenDriveChecks::shape(const OpenDriveRoad& road, OpenDriveDiagnostics& diag) {
    const std::string place = roadPlace(road.id());
    const auto& pieces = road.referenceLine().pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PlanGeometry& piece = *pieces[i];
        const std::string at = place + ", <planView>/<geometry> " + std::to_string(i) + " (s = " + metres(piece.start()) + ")";
        const std::string drawn = "the curve it draws is " + metres(piece.drawnLength()) + " long, not " + metres(piece.length());
        const double stretch = std::abs(piece.drawnLength() - piece.length());
        // The piece is stretched onto its given length, so the road stays whole whatever the
        // difference; tools that write cubics (netconvert's junctions) are often a centimetre
        // or two out, and a file from elsewhere is read with that said.
        if (diag.mode() == ReadMode::tolerant && stretch > unnoticed) diag.problem(at, drawn + "; stretched to fit");
        else mismatch(diag, at, drawn, stretch);
        if (i == 0) continue;
        // Compares where the previous piece really ends with where this one really starts, which
        // can differ even when their s values agree.
        const PlanPose end = pieces[i - 1]->poseAt(pieces[i - 1]->length());
        const PlanPose start = piece.poseAt(0);
        const double gap = std::hypot(start.x - end.x, start.y - end.y);
        mismatch(diag, at, "starts " + metres(gap) + " away from where the one before it ends", gap);
        // Wrapped to half a turn either way, so headings just either side of a full turn do not
        // look like a kink.
        const double kink = std::remainder(start.heading - end.heading, 2 * std::numbers::pi);
        if (std::abs(kink) > maxKink)
            diag.problem(at, "turns " + std::to_string(kink * 180 / std::numbers::pi) +
                                 " degrees at once from where the one before it ends");
    }
    for (std::size_t i = 0; i < road.sections().size(); ++i) {
        const auto& section = road.sections()[i];
        const std::string at = place + ", laneSection " + std::to_string(i);
        bool folded = false;
        std::set<int> narrowed;
        for (double s : section.stations) {
            const double k = road.curvature(s);
            auto check = [&](int id) {
                const double t = road.outerEdge(section, id, s);
                // A curve of curvature k turns about the point at t = 1/k, and an edge that far
                // out or farther runs backwards. With k = 0.02 the radius is 50 m, so an edge at t
                // = 52 gives 1.04 and folds, while t = -52, outside the curve, gives a negative
                // product. Passing the test also means k is not zero, so 1 / k below is defined.
                // One fold is told per section.
                if (!folded && k * t >= 1) {
                    folded = true;
                    diag.problem(at + ", lane " + std::to_string(id),
                                 "the lane's outer edge folds over at s = " + metres(s) + ": it lies " + metres(std::abs(t)) +
                                     " from the reference line, which turns with a radius of " + metres(1 / std::abs(k)));
                }
                const auto* lane = section.lane(id);
                // Dips no deeper than small are let pass. The set is touched only once a width
                // fails, so each lane is told once, at its first such station.
                if (lane && lane->width.value(s) < -small && narrowed.insert(id).second)
                    diag.problem(at + ", lane " + std::to_string(id), "the width is negative at s = " + metres(s));
            };
            for (const auto& lane : section.left) check(lane.record.id);
            for (const auto& lane : section.right) check(lane.record.id);
        }
    }
}

// Reports names that lead nowhere: a road's neighbours at either end, the junction it lies in, and
// the roads a junction connects. The links themselves are left as they are.
void OpenDriveChecks::links(const OpenDriveNetwork& network, OpenDriveDiagnostics& diag) {
    for (const auto& road : network.roads()) {
        const auto& r = road.record();
        auto check = [&](const std::optional<Doc::RoadLink>& link, const char* end) {
            if (!link) return;
            const std::string at = roadPlace(r.id) + ", <link>/<" + end + ">";
            if (link->kind == Doc::RoadLink::Kind::road && !network.road(link->id))
                diag.problem(at, "links to road \"" + link->id + "\", which is not in the file");
            if (link->kind == Doc::RoadLink::Kind::junction && !network.junction(link->id))
                diag.problem(at, "links to junction \"" + link->id + "\", which is not in the file");
        };
        check(r.predecessor, "predecessor");
        check(r.successor, "successor");
        if (road.inJunction() && !network.junction(r.junction))
            diag.problem(roadPlace(r.id), "lies in junction \"" + r.junction + "\", which is not in the file");
    }
    for (const auto& junction : network.junctions()) {
        for (const auto& c : junction.connections) {
            const std::string at = "junction \"" + junction.id + "\", connection \"" + c.id + "\"";
            if (!network.road(c.incomingRoad))
                diag.problem(at, "the incoming road \"" + c.incomingRoad + "\" is not in the file");
            if (!network.road(c.connectingRoad))
                diag.problem(at, "the connecting road \"" + c.connectingRoad + "\" is not in the file");
        }
    }
}

}  // namespace freerun
