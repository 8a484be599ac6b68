/*
 * Builds a drivable road network from a design: routes are laid out, cut into roads at their
 * junctions, linked lane by lane and given signs. Branches are laid out after the routes they
 * attach to, and each leaves an event on such a route saying where the junction lies and how long
 * it is. Cutting turns those events into junction ids, pieces and roads, and records the lane
 * layout at both ends of a piece. Linking and signing then work from the pieces and events, so the
 * four stages must run in this order.
 */
#include "tools/roadgen/Network.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace freerun::roadgen {

namespace {

/// A stretch of a route with extra lanes on its right: they widen over [start, full), run at
/// full width over [full, narrow) and narrow away over [narrow, end). A deceleration lane ends
/// at full width at a gore; an acceleration lane starts at full width at one.
struct AuxiliaryLanes {
    // These are distances along the route, not along one of its roads, and may lie below zero or
    // past the route's length when a stretch is repeated a lap away on a loop.
    double start, full, narrow, end;
    int lanes;
    bool left;
};

/// The elevation pieces of `profile` over [from, to), counted from `from`.
std::vector<ElevationPiece> elevationOver(const Profile& profile, double from, double to, double length, bool closed) {
    std::vector<ElevationPiece> out;
    auto addOver = [&](double a, double b, double offset) {
        const auto& pieces = profile.pieces();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // A profile piece has no end of its own: it runs to the start of the next one, or to
            // the end of the route for the last.
            const double pStart = pieces[i].s, pEnd = i + 1 < pieces.size() ? pieces[i + 1].s : length;
            const double lo = std::max(a, pStart), hi = std::min(b, pEnd);
            // Pieces outside the range give a negative overlap and are dropped here, along with
            // slivers too short to matter.
            if (hi - lo <= 1e-9) continue;
            // Moving a parabola's origin changes its height and grade but not its quadratic term,
            // so the first two are evaluated at the new start and c is copied.
            out.push_back({lo - a + offset, profile.elevation(lo), profile.grade(lo), pieces[i].c});
        }
    };
    // A range across the start of a loop is taken in two parts. On a 1000 m loop, 900 to 1100
    // becomes 900 to 1000 at offset 0, then 0 to 100 at offset 100.
    if (closed && to > length) {
        addOver(from, length, 0);
        addOver(0, to - length, length - from);
    } else {
        addOver(from, to, 0);
    }
    return out;
}

// Does for the plan what elevationOver does for the heights. The part after the loop's start is
// counted from 0 by piece(), so its elements are shifted by the length already covered.
std::vector<PlanElement> planOver(const Alignment& plan, double from, double to) {
    if (!plan.closed() || to <= plan.length()) return plan.piece(from, to);
    std::vector<PlanElement> out = plan.piece(from, plan.length());
    for (PlanElement e : plan.piece(0, to - plan.length())) {
        e.s += plan.length() - from;
        out.push_back(e);
    }
    return out;
}

/// A lane's width over a section [a, b) of a stretch of extra lanes, the polynomial counted from a.
WidthPiece auxiliaryWidth(const AuxiliaryLanes& aux, double a, double width) {
    // A section may begin partway through a taper, so u is the fraction of the taper already
    // passed at a. The divisor is not zero here, because a section inside the stretch that begins
    // before aux.full means the taper has a length.
    if (a < aux.full) {
        const double t = aux.full - aux.start;
        const double u = (a - aux.start) / t;
        // The smooth step w (3u² − 2u³), re-based to start at a.
        const double w0 = width * (3 * u * u - 2 * u * u * u);
        // The value and first three derivatives at a, divided by 1, 1, 2 and 6, are the cubic's
        // coefficients. For a 3.5 m lane over a 100 m taper starting at a, they are 0, 0, 0.00105
        // and -0.000007; at 100 m that gives 10.5 - 7 = 3.5.
        const double d1 = width * (6 * u - 6 * u * u) / t;
        const double d2 = width * (6 - 12 * u) / (t * t);
        const double d3 = width * -12 / (t * t * t);
        return {0, w0, d1, d2 / 2, d3 / 6};
    }
    if (a < aux.narrow) return {0, width, 0, 0, 0};
    // Narrowing is the same smooth step taken away from the full width, so the edge has zero slope
    // at both ends of the taper.
    const double t = aux.end - aux.narrow;
    const double u = (a - aux.narrow) / t;
    const double w0 = width * (1 - 3 * u * u + 2 * u * u * u);
    const double d1 = width * (-6 * u + 6 * u * u) / t;
    const double d2 = width * (-6 + 12 * u) / (t * t);
    const double d3 = width * 12 / (t * t * t);
    return {0, w0, d1, d2 / 2, d3 / 6};
}

}  // namespace

// The whole layout comes first because a branch adds events to routes laid out before it, and
// cutting needs the complete set. Cutting follows order_ so that a junction's id exists before its
// branch looks for it.
Network::Network(const Design& design) {
    layOut(design);
    for (const std::string& name : order_) cut(routes_.at(name), design.section);
    link();
    sign(design.section);
}

// Fixes the plan and profile of the routes and the order later stages follow. The routes keep
// pointers into the design, so its route list must stay in place while they are used.
void Network::layOut(const Design& design) {
    for (const RouteDesign& r : design.routes) {
        if (routes_.count(r.name)) throw DesignError("route " + r.name + " is described twice");
        routes_[r.name].design = &r;
    }
    for (const RouteDesign& r : design.routes)
        for (const Attachment* a : {r.from ? &*r.from : nullptr, r.to ? &*r.to : nullptr})
            if (a && !routes_.count(a->route)) throw DesignError("route " + r.name + " attaches to no route " + a->route);
    // Branches after the routes they attach to, which fix their ends.
    std::set<std::string> done;
    // Repeats passes over the design until every route is placed. A route listed before the one it
    // attaches to simply waits for a later pass, so the order in the file does not matter.
    while (done.size() < routes_.size()) {
        bool progressed = false;
        for (const RouteDesign& r : design.routes) {
            if (done.count(r.name)) continue;
            const bool ready = (!r.from || done.count(r.from->route)) && (!r.to || done.count(r.to->route));
            if (!ready) continue;
            Route& route = routes_.at(r.name);
            if (r.from || r.to) {
                layOutBranch(route, design.section);
            } else {
                // A free-standing route has its plan first, because its profile points are given
                // by position and need the plan to turn x and y into a distance along it.
                route.plan = std::make_unique<Alignment>(r.name, r.plan, r.closed);
                std::vector<GradePoint> grades;
                for (const ProfilePoint& p : r.profile) grades.push_back({route.plan->project(p.x, p.y), p.z, p.curve});
                route.profile = std::make_unique<Profile>(r.name, grades, route.plan->length(), r.closed);
            }
            done.insert(r.name);
            order_.push_back(r.name);
            progressed = true;
        }
        // A pass that places nothing will not do better next time. This also catches a route
        // attached to itself.
        if (!progressed) throw DesignError("the branches attach to each other in a circle");
    }
}

// Lays out a route that has at least one attached end. The plan must exist before the gores are
// measured, and the gores before the profile, because the profile copies the other deck's height
// for as long as the junction lasts.
void Network::layOutBranch(Route& route, const Template& section) {
    const RouteDesign& r = *route.design;
    std::vector<IntersectionPoint> points;
    std::vector<GradePoint> grades;
    double startS = 0, endS = 0;
    // On the kerb side the branch's reference line runs along the outer edge of the lanes it
    // leaves or joins; on the median side its lanes end where theirs begin.
    auto besideLanes = [&](const Route& other, double s, bool left) {
        const PlanPose p = other.plan->pose(s);
        // The offset is positive to the right, along (sin h, -cos h). With 3.5 m lanes, a branch
        // on the kerb side of a three-lane route starts 10.5 m to its right; a two-lane branch on
        // the median side starts 7 m to its left.
        const double out = left ? -r.lanes * section.laneWidth : other.design->lanes * section.laneWidth;
        return PlanPose{p.x + std::sin(p.heading) * out, p.y - std::cos(p.heading) * out, p.heading};
    };
    if (r.from) {
        const Route& from = routes_.at(r.from->route);
        startS = from.plan->project(r.from->x, r.from->y);
        const PlanPose start = besideLanes(from, startS, r.from->left);
        points.push_back({start.x, start.y, 0, 0});
        // The second point lies straight ahead on the other route's heading, so the branch leaves
        // parallel to it and its first curve begins further on.
        points.push_back({start.x + std::cos(start.heading) * r.ahead.distance,
                          start.y + std::sin(start.heading) * r.ahead.distance, r.ahead.radius, r.ahead.transition});
    }
    points.insert(points.end(), r.plan.begin(), r.plan.end());
    if (r.to) {
        const Route& to = routes_.at(r.to->route);
        endS = to.plan->project(r.to->x, r.to->y);
        const PlanPose end = besideLanes(to, endS, r.to->left);
        // Mirrors the start: the last bend is placed back from the end against the other route's
        // heading, so the branch arrives parallel to it.
        points.push_back({end.x - std::cos(end.heading) * r.behind.distance,
                          end.y - std::sin(end.heading) * r.behind.distance, r.behind.radius, r.behind.transition});
        points.push_back({end.x, end.y, 0, 0});
    }
    route.plan = std::make_unique<Alignment>(r.name, points, false);
    const double length = route.plan->length();
    if (r.from) route.startGore = clearOf(route, routes_.at(r.from->route), true, r.from->left, startS, section);
    if (r.to) route.endGore = clearOf(route, routes_.at(r.to->route), false, r.to->left, endS, section);
    const double startGore = r.from ? route.startGore->branch : 0, endGore = r.to ? route.endGore->branch : 0;
    // Keeps at least a metre of ordinary road clear of the junctions. The linking stage relies on
    // it when it takes the branch's piece after a diverge or before a merge.
    if (startGore + endGore > length - 1)
        throw DesignError("route " + r.name + " never comes clear of the routes it leaves and joins");

    // Through a junction the branch's deck lies level with the one beside it, so there its
    // profile follows that deck, and a little beyond. The points are set below the surface by
    // what its bend would add, so the parabolas rounding them lie on it.
    // The two decks lie over each other along the branch's paved gore, so that strip is where
    // the other deck's height is taken.
    auto follow = [&](const Route& other, double otherS, const Gore& gore, bool atStart, double fromS, double toS) {
        constexpr double step = 5;
        // The shoulder that faces the other route: the branch's right one when it lies on the
        // median side, its left one on the kerb side. The other route's facing shoulder is the
        // opposite one.
        const double shoulder = gore.left ? section.rightShoulder : section.leftShoulder;
        const double otherShoulder = gore.left ? section.leftShoulder : section.rightShoulder;
        auto surface = [&](double s) {
            s = std::clamp(s, 0.0, length);
            const PlanPose p = route.plan->pose(s);
            const double d = atStart ? s : length - s;
            // shoulderAt includes the strip where the decks overlap; taking off half of it puts
            // the sample in the middle of that strip, where both decks are present.
            const double edge = gore.shoulderAt(d, shoulder, otherShoulder) - Gore::overlap / 2;
            const double right = gore.left ? edge + r.lanes * section.laneWidth : -edge;
            const double x = p.x + std::sin(p.heading) * right, y = p.y - std::cos(p.heading) * right;
            // The search is kept near the expected place, so a loop or a bend of the other route
            // passing close by cannot supply the height.
            const double guess = atStart ? otherS + s : otherS - (length - s);
            return other.profile->elevation(other.plan->project(x, y, guess - 60, guess + 60));
        };
        const int n = static_cast<int>(std::ceil((toS - fromS) / step));
        for (int i = 0; i <= n; ++i) {
            const double s = fromS + (toS - fromS) * i / n;
            const bool end = s <= 1e-9 || s >= length - 1e-9;
            // A parabola as long as the spacing between points passes an eighth of the second
            // difference from its vertex point. Where the deck sags by a second difference of 0.08
            // m, the point is set 0.01 m lower. The ends of the route have no parabola, so they
            // stay on the surface.
            const double bend = end ? 0 : surface(s - step) - 2 * surface(s) + surface(s + step);
            grades.push_back({s, surface(s) - bend / 8, end ? 0 : (toS - fromS) / n});
        }
    };
    const double lead = 40;
    // The stretch that follows the other deck stops at the middle of the branch at the latest, so
    // on a short branch the start and end stretches cannot cross. The designer's own points are
    // added between the two.
    if (r.from) follow(routes_.at(r.from->route), startS, *route.startGore, true, 0, std::min(startGore + lead, length / 2));
    for (const ProfilePoint& p : r.profile) grades.push_back({route.plan->project(p.x, p.y), p.z, p.curve});
    if (r.to) follow(routes_.at(r.to->route), endS, *route.endGore, false, std::max(length - endGore - lead, length / 2), length);
    route.profile = std::make_unique<Profile>(r.name, grades, length, false);
    // The event is stored on the other route, not on the branch, since that is the route to be cut
    // around it. Its junction id stays empty until then.
    if (r.from)
        routes_.at(r.from->route).events.push_back({Event::Kind::Diverge, startS, route.startGore->main, startGore, r.lanes, r.from->left, r.name, ""});
    if (r.to)
        routes_.at(r.to->route).events.push_back({Event::Kind::Merge, endS, route.endGore->main, endGore, r.lanes, r.to->left, r.name, ""});
}

Network::Gore Network::clearOf(const Route& branch, const Route& other, bool atStart, bool left, double otherS,
                              const Template& section) const {
    // The decks' edges a metre apart: the shoulders between the lanes and room for a barrier.
    const double apart = section.leftShoulder + section.rightShoulder + 1.0;
    // Walks along the branch from its attached end, a metre at a time, and records the gap between
    // the facing lane edges until the decks are clear. The samples are kept because the paved gore
    // and the profile are shaped from them.
    const double w = section.laneWidth, length = branch.plan->length();
    const int branchLanes = branch.design->lanes, otherLanes = other.design->lanes;
    Gore gore;
    gore.left = left;
    double guess = otherS;
    std::vector<double> onOther;
    for (double d = 0; d <= length; d += 1) {
        const double s = atStart ? d : length - d;
        const PlanPose p = branch.plan->pose(s);
        // Searching within 30 m of the last answer follows the other route along steadily, even
        // where another part of it comes nearer to the branch.
        const double os = other.plan->project(p.x, p.y, guess - 30, guess + 30);
        guess = os;
        onOther.push_back(os);
        const PlanPose o = other.plan->pose(os);
        const double right = (p.x - o.x) * std::sin(o.heading) - (p.y - o.y) * std::cos(o.heading);
        // The gap is measured from lane edge to lane edge. With three 3.5 m lanes on the other
        // route, a kerb-side branch whose reference line is 15 m to the right has a gap of 4.5 m,
        // which is just enough with the default shoulders.
        gore.between.push_back(left ? -right - branchLanes * w : right - otherLanes * w);
        // The template's gore is a least length as well: decks that part sooner still get a
        // junction that long.
        if (gore.between.back() >= apart && d >= section.gore) {
            gore.branch = d;
            // The other route's junction ends a little short of the nose, so the branch's
            // paved gore still lies beside the start of its next road.
            const double nose = onOther[onOther.size() - 6];
            double along = atStart ? nose - otherS : otherS - nose;
            // The distance is wrapped into the range from zero to a lap. On a 5000 m loop, a start
            // at 4990 and a nose at 40 give -4950, which becomes 50.
            if (other.design->closed) along = std::fmod(std::fmod(along, other.plan->length()) + other.plan->length(), other.plan->length());
            gore.main = std::max(along, section.gore);
            return gore;
        }
    }
    throw DesignError("route " + branch.design->name + " never comes clear of " + other.design->name);
}

// The width of the branch's facing shoulder d metres from its attached end. It takes up whatever
// gap the other shoulder leaves, plus the overlap, and is not less than the ordinary shoulder.
double Network::Gore::shoulderAt(double d, double shoulder, double otherShoulder) const {
    const double at = std::clamp(d, 0.0, static_cast<double>(between.size() - 1));
    // Stopping one short of the last sample leaves a right-hand neighbour to interpolate with; at
    // the far end the fraction is then 1.
    const std::size_t i = std::min(static_cast<std::size_t>(at), between.size() - 2);
    const double room = between[i] + (between[i + 1] - between[i]) * (at - static_cast<double>(i));
    return std::max(shoulder, room - otherShoulder + overlap);
}

// Turns the sampled gap into width polynomials for the connecting road. Positions count from that
// road's start, so for a merge, where the samples run backwards from the attached end, they are
// mirrored.
std::vector<WidthPiece> Network::goreShoulder(const Gore& gore, bool atStart, double shoulder, double otherShoulder) {
    // Cubic pieces through the widths every few metres, with slopes from their neighbours.
    constexpr int step = 5;
    const int last = static_cast<int>(gore.between.size()) - 1;
    std::vector<double> at, widths;
    // The step is shortened at the end so the last sample is included: a 32 m gore is taken at 0,
    // 5 and so on to 30, then 32.
    for (int d = 0;; d = std::min(d + step, last)) {
        at.push_back(atStart ? d : last - d);
        widths.push_back(gore.shoulderAt(d, shoulder, otherShoulder));
        if (d == last) break;
    }
    if (!atStart) {
        // Pieces must run in increasing position, and mirroring has put them in the opposite
        // order.
        std::reverse(at.begin(), at.end());
        std::reverse(widths.begin(), widths.end());
    }
    const std::size_t n = at.size();
    auto slope = [&](std::size_t i) {
        // The slope is taken across both neighbours, or across one interval at the two ends.
        const std::size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, n - 1);
        return (widths[b] - widths[a]) / (at[b] - at[a]);
    };
    std::vector<WidthPiece> pieces;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = at[i + 1] - at[i], rise = (widths[i + 1] - widths[i]) / h;
        const double m0 = slope(i), m1 = slope(i + 1);
        // The cubic that meets both widths and both slopes. Neighbouring pieces use the same slope
        // where they touch, so the edge of the paving has no kink there.
        pieces.push_back({at[i], widths[i], m0, (3 * rise - 2 * m0 - m1) / h, (m0 + m1 - 2 * rise) / (h * h)});
    }
    return pieces;
}

// Splits a route into ordinary roads and the connecting roads of its junctions, and writes a road
// for each piece. A route's own events and those it left on other routes as a branch both give
// spans to cut.
void Network::cut(Route& route, const Template& section) {
    const RouteDesign& r = *route.design;
    const double length = route.plan->length();
    struct Span {
        double from, to;
        std::string junction;
    };
    std::vector<Span> spans;
    // The junctions of the branches that leave or join this route; their ids are made here,
    // where the route they leave is cut, and found again by the branch.
    for (Event& e : route.events) {
        // The loop takes events by reference so the new id stays on the route, where the branch's
        // own cut and the linking stage look it up.
        if (e.junction.empty()) e.junction = nextId();
        // A diverge's junction runs onward from the attachment; a merge's ends at it. With a 50 m
        // gore at s 1000 they cover 1000 to 1050 and 950 to 1000.
        if (e.kind == Event::Kind::Diverge) spans.push_back({e.s, e.s + e.mainGore, e.junction});
        else spans.push_back({e.s - e.mainGore, e.s, e.junction});
    }
    for (const Attachment* a : {r.from ? &*r.from : nullptr, r.to ? &*r.to : nullptr}) {
        if (!a) continue;
        for (const Event& e : routes_.at(a->route).events)
            if (e.branch == r.name && (e.kind == Event::Kind::Diverge) == (a == &*r.from)) {
                // The kind was compared as well as the name because a branch may leave and join
                // the same route, which then holds two of its events.
                if (e.junction.empty()) throw DesignError("route " + r.name + " is cut before " + a->route);
                if (e.kind == Event::Kind::Diverge) spans.push_back({0, e.branchGore, e.junction});
                else spans.push_back({length - e.branchGore, length, e.junction});
            }
    }
    // The gaps below are read off between neighbours, so the spans must be in order along the
    // route.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    for (std::size_t i = 0; i + 1 < spans.size(); ++i)
        if (spans[i].to > spans[i + 1].from - 1)
            throw DesignError("route " + r.name + ": two junctions overlap near s " + std::to_string(spans[i].to));

    // The pieces between the junctions, and the junctions' own.
    std::vector<Route::Piece> pieces;
    if (spans.empty()) {
        pieces.push_back({0, length, "", "", {}, {}});
    } else {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            pieces.push_back({spans[i].from, spans[i].to, "", spans[i].junction, {}, {}});
            const bool last = i + 1 == spans.size();
            const double gapFrom = spans[i].to;
            // On a loop the last gap runs on through the start as one road. With junctions at 100
            // to 150 and 3000 to 3050 on a 5000 m loop, it is the piece from 3050 to 5100.
            const double gapTo = last ? (r.closed ? spans[0].from + length : length) : spans[i + 1].from;
            if (gapTo - gapFrom > 1e-6) pieces.push_back({gapFrom, gapTo, "", "", {}, {}});
        }
        // An open route may also have road before its first junction. It goes to the front,
        // because linking takes neighbours in this list to be neighbours on the road.
        if (!r.closed && spans[0].from > 1e-6) pieces.insert(pieces.begin(), {0, spans[0].from, "", "", {}, {}});
    }
    for (Route::Piece& piece : pieces) {
        RoadOut road;
        road.id = nextId();
        road.name = r.name + (piece.junction.empty() ? "" : " (junction)");
        // OpenDRIVE writes -1 for a road that belongs to no junction.
        road.junction = piece.junction.empty() ? "-1" : piece.junction;
        road.length = piece.to - piece.from;
        road.speed = r.speed;
        road.plan = planOver(*route.plan, piece.from, piece.to);
        road.elevation = elevationOver(*route.profile, piece.from, piece.to, length, r.closed);
        // This also records the lane layouts at the two ends of the piece, so the pieces are
        // copied to the route after the loop.
        laneSections(route, road, piece, !piece.junction.empty(), section);
        piece.road = road.id;
        roads_.push_back(std::move(road));
    }
    route.pieces = pieces;
}

void Network::laneSections(const Route& route, RoadOut& road, Route::Piece& piece, bool connecting,
                           const Template& section) const {
    // Divides one road into sections of constant lane count and writes their lanes, widths and
    // links within the road. Links across its ends are left to link(), which needs the
    // neighbouring pieces.
    const RouteDesign& r = *route.design;
    const double from = piece.from, to = piece.to;
    const double length = route.plan->length();
    const double w = section.laneWidth;
    std::vector<AuxiliaryLanes> aux;
    // A connecting road has no extra lanes: a deceleration lane ends where the junction begins and
    // an acceleration lane starts where it ends. Such a road therefore has a single section.
    if (!connecting) {
        for (const Event& e : route.events) {
            // Each lane a branch brings widens (or narrows) over a taper of its own, so lanes
            // nearer the edge bend no more sharply than the first.
            const double taper = section.taper * e.lanes;
            if (e.kind == Event::Kind::Diverge) {
                const double full = e.s - section.auxiliary;
                // With the default lengths, a one-lane diverge at s 1000 opens at 700, is full
                // from 800 and ends at 1000.
                aux.push_back({full - taper, full, e.s, e.s, e.lanes, e.left});
            } else {
                // A one-lane merge at s 1000 is full at once, starts to narrow at 1200 and is gone
                // at 1300.
                aux.push_back({e.s, e.s, e.s + section.auxiliary, e.s + section.auxiliary + taper, e.lanes, e.left});
            }
        }
        // Round a loop the lanes near its start are those near its end, a lap before or after.
        if (r.closed) {
            // The count is taken before the list grows, so the copies are not copied again.
            const std::size_t n = aux.size();
            for (std::size_t i = 0; i < n; ++i)
                for (double lap : {-length, length})
                    aux.push_back({aux[i].start + lap, aux[i].full + lap, aux[i].narrow + lap, aux[i].end + lap,
                                   aux[i].lanes, aux[i].left});
        }
        // An acceleration lane that runs into the next deceleration lane on its side becomes one
        // lane between them.
        std::sort(aux.begin(), aux.end(), [](const AuxiliaryLanes& a, const AuxiliaryLanes& b) { return a.start < b.start; });
        for (std::size_t i = 0; i < aux.size(); ++i)
            for (std::size_t j = i + 1; j < aux.size();) {
                // Sorting by start lets the earlier stretch absorb later ones. After a removal j
                // stays put, since the next stretch has moved into its place.
                if (aux[j].left == aux[i].left && aux[i].end > aux[j].start) {
                    if (aux[i].lanes != aux[j].lanes)
                        throw DesignError("route " + r.name + ": extra lanes of different counts overlap near s " +
                                          std::to_string(aux[j].start) + " (" + std::to_string(aux[i].lanes) + " lanes from s " +
                                          std::to_string(aux[i].start) + " to " + std::to_string(aux[i].end) + ", " +
                                          std::to_string(aux[j].lanes) + " from s " + std::to_string(aux[j].start) + " to " +
                                          std::to_string(aux[j].end) + ")");
                    // The joined stretch opens like the first and closes like the second. An
                    // acceleration lane over 1000 to 1300 and a deceleration lane over 1250 to
                    // 1650 become one lane at full width from 1000 to 1650.
                    aux[i] = {aux[i].start, aux[i].full, aux[j].narrow, aux[j].end, aux[i].lanes, aux[i].left};
                    aux.erase(aux.begin() + static_cast<std::ptrdiff_t>(j));
                } else {
                    ++j;
                }
            }
    }
    // Sections begin wherever an extra lane starts, reaches full width, starts to narrow or ends.
    std::set<double> cuts{from};
    // The set sorts the cuts and merges equal ones, such as the start and full marks of an
    // acceleration lane. Marks at the road's very ends are left out, as they would make sections
    // with no length.
    for (const AuxiliaryLanes& a : aux)
        for (double s : {a.start, a.full, a.narrow, a.end})
            if (s > from + 1e-6 && s < to - 1e-6) cuts.insert(s);
    std::vector<double> starts(cuts.begin(), cuts.end());

    struct Span {
        double a, b;
        const AuxiliaryLanes* left = nullptr;
        const AuxiliaryLanes* right = nullptr;
        Layout layout;
    };
    std::vector<Span> spans;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        Span sp{starts[k], k + 1 < starts.size() ? starts[k + 1] : to, nullptr, nullptr, {}};
        // The middle of a section is well away from its cuts, so rounding at an edge cannot pick
        // the wrong stretch. Overlaps on one side were joined above, leaving at most one stretch a
        // side.
        const double middle = (sp.a + sp.b) / 2;
        for (const AuxiliaryLanes& x : aux)
            if (middle > x.start && middle < x.end) (x.left ? sp.left : sp.right) = &x;
        sp.layout = {sp.left ? sp.left->lanes : 0, r.lanes, sp.right ? sp.right->lanes : 0};
        spans.push_back(sp);
    }

    road.sections.clear();
    road.laneOffset.clear();
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const Span& sp = spans[k];
        const Layout& here = sp.layout;
        // Null at the road's first section, and after is null at its last, so lanes there get no
        // link yet.
        const Layout* before = k > 0 ? &spans[k - 1].layout : nullptr;
        const Layout* after = k + 1 < spans.size() ? &spans[k + 1].layout : nullptr;
        SectionOut sec;
        sec.s = sp.a - from;
        // The branch's shoulder beside the route it leaves or joins paves the gore between them.
        const Gore* gore = !connecting ? nullptr
                           : from < 1e-9 && route.startGore ? &*route.startGore
                           : to > length - 1e-9 && route.endGore ? &*route.endGore : nullptr;
        // Tells the start gore from the end one, which decides whether the widths are mirrored.
        // Without a gore the value is not used.
        const bool atStart = gore == (route.startGore ? &*route.startGore : nullptr);
        auto shoulderOf = [&](bool leftSide, double width, double otherWidth) -> std::vector<WidthPiece> {
            // The paved gore goes on the shoulder facing the other route: the left one for a
            // branch on the right, and the other way round.
            if (gore && gore->left != leftSide) return goreShoulder(*gore, atStart, width, otherWidth);
            return {{0, width, 0, 0, 0}};
        };
        sec.left.push_back({1, "shoulder", shoulderOf(true, section.leftShoulder, section.rightShoulder), "none", {}, {}});
        // Extra lanes on the median side come first, then the route's own, then those on the kerb side.
        for (int j = 1; j <= here.left; ++j) {
            const int id = -j;
            LaneOut lane{id, "driving", {auxiliaryWidth(*sp.left, sp.a, w)}, "broken", {}, {}};
            // A lane that opens at this section has nothing before it, even if another stretch on
            // the same side ended there; the position test rules that out. The successor is tested
            // in the same way at the far end.
            if (before && before->left >= j && sp.a > sp.left->start + 1e-6) lane.predecessor = id;
            if (after && after->left >= j && sp.b < sp.left->end - 1e-6) lane.successor = id;
            sec.right.push_back(lane);
        }
        for (int i = 1; i <= here.own; ++i) {
            LaneOut lane{here.ownId(i), r.ramp ? "connectingRamp" : "driving", {{0, w, 0, 0, 0}}, i == here.own && here.right == 0 ? "solid" : "broken", {}, {}};
            // Lane numbers shift when lanes appear on the median side, so the same lane is looked
            // up in the neighbouring section's own layout instead of reusing its id.
            if (before) lane.predecessor = before->ownId(i);
            if (after) lane.successor = after->ownId(i);
            sec.right.push_back(lane);
        }
        for (int j = 1; j <= here.right; ++j) {
            // Ids count outwards from the centre line. With one median lane, two own lanes and one
            // kerb lane, the kerb lane is -4 and the shoulder -5.
            const int id = -(here.left + here.own + j);
            LaneOut lane{id, "driving", {auxiliaryWidth(*sp.right, sp.a, w)}, j == here.right ? "solid" : "broken", {}, {}};
            if (before && before->right >= j && sp.a > sp.right->start + 1e-6)
                lane.predecessor = -(before->left + before->own + j);
            if (after && after->right >= j && sp.b < sp.right->end - 1e-6) lane.successor = -(after->left + after->own + j);
            sec.right.push_back(lane);
        }
        const int shoulder = -(here.left + here.own + here.right + 1);
        sec.right.push_back({shoulder, "shoulder", shoulderOf(false, section.rightShoulder, section.leftShoulder), "none", {}, {}});
        road.sections.push_back(std::move(sec));
        // Lanes added on the median side push the centre line out so the route's own lanes stay put.
        const bool offsetBefore = before && before->left > 0;
        if (here.left > 0) {
            WidthPiece o = auxiliaryWidth(*sp.left, sp.a, w);
            for (double* c : {&o.a, &o.b, &o.c, &o.d}) *c *= here.left;
            // Lane widths count from the section's start but lane offsets from the road's, so the
            // piece is moved.
            o.s = sp.a - from;
            road.laneOffset.push_back(o);
        } else if (offsetBefore) {
            // An offset holds until the next entry, so a zero must be written once the median
            // lanes have ended.
            road.laneOffset.push_back({sp.a - from, 0, 0, 0, 0});
        }
    }
    piece.first = spans.front().layout;
    piece.last = spans.back().layout;
}

// Joins the roads end to end, then describes the junctions. The first pass walks the pieces of
// each route; the second goes through the events and sets both connecting roads of each junction,
// replacing the links the first pass gave them.
void Network::link() {
    auto road = [&](const std::string& id) -> RoadOut& {
        // The id must be that of an existing road, as the result is used without a check.
        // References stay valid because no road is added during linking.
        return *std::find_if(roads_.begin(), roads_.end(), [&](const RoadOut& r) { return r.id == id; });
    };
    for (const std::string& name : order_) {
        const Route& route = routes_.at(name);
        const std::size_t n = route.pieces.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Route::Piece& piece = route.pieces[i];
            const bool hasNext = i + 1 < n || route.design->closed;
            const bool hasPrev = i > 0 || route.design->closed;
            // The index wraps round for a loop. On an open route the flags above keep the wrapped
            // neighbour from being used.
            const Route::Piece& next = route.pieces[(i + 1) % n];
            const Route::Piece& prev = route.pieces[(i + n - 1) % n];
            RoadOut& out = road(piece.road);
            // Round a loop with no junction on it, the road runs on into itself lane by lane.
            if (n == 1 && route.design->closed) {
                out.successor = LinkOut{"road", out.id, "start"};
                out.predecessor = LinkOut{"road", out.id, "end"};
                // Lanes keep their ids across the seam, as the road meets itself with the same
                // layout.
                for (LaneOut& l : out.sections.front().right)
                    if (l.type != "shoulder") l.predecessor = l.id;
                for (LaneOut& l : out.sections.back().right)
                    if (l.type != "shoulder") l.successor = l.id;
                continue;
            }
            if (piece.junction.empty()) {
                // Between junctions a road meets the junction's connecting roads, or itself round a loop.
                if (hasNext) out.successor = next.junction.empty() ? LinkOut{"road", next.road, "start"} : LinkOut{"junction", next.junction, ""};
                if (hasPrev) out.predecessor = prev.junction.empty() ? LinkOut{"road", prev.road, "end"} : LinkOut{"junction", prev.junction, ""};
            } else {
                if (hasNext && next.junction.empty()) out.successor = LinkOut{"road", next.road, "start"};
                if (hasPrev && prev.junction.empty()) out.predecessor = LinkOut{"road", prev.road, "end"};
            }
        }
    }
    // The junctions: what comes into each, through which connecting road, lane by lane.
    for (const std::string& name : order_) {
        const Route& route = routes_.at(name);
        for (const Event& e : route.events) {
            const Route& branch = routes_.at(e.branch);
            auto pieceIn = [&](const Route& of, const std::string& junction) {
                const auto it = std::find_if(of.pieces.begin(), of.pieces.end(),
                                             [&](const Route::Piece& p) { return p.junction == junction; });
                return static_cast<std::size_t>(it - of.pieces.begin());
            };
            // Both routes hold a piece with this junction's id, because cutting gave the route and
            // the branch a span for the same event.
            const std::size_t mi = pieceIn(route, e.junction), bi = pieceIn(branch, e.junction);
            const std::size_t mn = route.pieces.size();
            // On a loop with one junction, the road before it and the road after it are the same
            // piece.
            const Route::Piece& mainBefore = route.pieces[(mi + mn - 1) % mn];
            const Route::Piece& mainAfter = route.pieces[(mi + 1) % mn];
            // Where the branch's lanes sit among the lanes of the road beside the junction.
            auto branchLaneId = [&](const Layout& beside, int j) {
                // Beside the junction the branch's lanes are the extra lanes of the other route.
                // Next to three own lanes and no median lanes, a kerb-side branch's first lane is
                // -4; on the median side it is -1.
                return e.left ? -j : -(beside.left + beside.own + j);
            };
            JunctionOut junction{e.junction, route.design->name + " / " + branch.design->name, {}};
            RoadOut& mainConnecting = road(route.pieces[mi].road);
            RoadOut& branchConnecting = road(branch.pieces[bi].road);
            mainConnecting.predecessor = LinkOut{"road", mainBefore.road, "end"};
            mainConnecting.successor = LinkOut{"road", mainAfter.road, "start"};
            std::vector<std::pair<int, int>> mainLinks, branchLinks;
            for (LaneOut& l : mainConnecting.sections.front().right) {
                if (l.type == "shoulder") continue;
                // A connecting road has no extra lanes, so lane -2 is the route's own second lane,
                // whatever number it has on the roads at either end.
                const int i = -l.id;
                l.predecessor = mainBefore.last.ownId(i);
                l.successor = mainAfter.first.ownId(i);
                mainLinks.push_back({mainBefore.last.ownId(i), l.id});
            }
            junction.connections.push_back({mainBefore.road, mainConnecting.id, mainLinks});
            // At a diverge both connections come from the road before the junction, one carrying
            // on and one leaving. At a merge they come from two different roads and lead to the
            // same one.
            if (e.kind == Event::Kind::Diverge) {
                const Route::Piece& branchAfter = branch.pieces[bi + 1];
                branchConnecting.predecessor = LinkOut{"road", mainBefore.road, "end"};
                branchConnecting.successor = LinkOut{"road", branchAfter.road, "start"};
                for (LaneOut& l : branchConnecting.sections.front().right) {
                    if (l.type == "shoulder") continue;
                    const int j = -l.id;
                    l.predecessor = branchLaneId(mainBefore.last, j);
                    l.successor = branchAfter.first.ownId(j);
                    branchLinks.push_back({branchLaneId(mainBefore.last, j), l.id});
                }
                junction.connections.push_back({mainBefore.road, branchConnecting.id, branchLinks});
            } else {
                // There is a piece before this one because the branch was required to have clear
                // road outside its gores.
                const Route::Piece& branchBefore = branch.pieces[bi - 1];
                branchConnecting.predecessor = LinkOut{"road", branchBefore.road, "end"};
                branchConnecting.successor = LinkOut{"road", mainAfter.road, "start"};
                for (LaneOut& l : branchConnecting.sections.front().right) {
                    if (l.type == "shoulder") continue;
                    const int j = -l.id;
                    l.predecessor = branchBefore.last.ownId(j);
                    l.successor = branchLaneId(mainAfter.first, j);
                    branchLinks.push_back({branchBefore.last.ownId(j), l.id});
                }
                junction.connections.push_back({branchBefore.road, branchConnecting.id, branchLinks});
            }
            junctions_.push_back(std::move(junction));
        }
    }
    std::sort(junctions_.begin(), junctions_.end(), [](const JunctionOut& a, const JunctionOut& b) {
        // Compared as numbers, since as text "10" would come before "9".
        return std::stoi(a.id) < std::stoi(b.id);
    });
}

// Puts a sign ahead of each diverge. It runs last because the sign's sideways place depends on the
// lane widths and offsets already written to the road.
void Network::sign(const Template& section) {
    auto road = [&](const std::string& id) -> RoadOut& {
        return *std::find_if(roads_.begin(), roads_.end(), [&](const RoadOut& r) { return r.id == id; });
    };
    // A polynomial piece list's value at s: the last piece starting at or before it.
    auto valueAt = [](const std::vector<WidthPiece>& pieces, double s) {
        const WidthPiece* p = nullptr;
        for (const WidthPiece& w : pieces)
            if (w.s <= s + 1e-9) p = &w;
        // Before the first piece the value is zero, which suits a road whose centre line has not
        // been moved yet.
        if (!p) return 0.0;
        const double ds = s - p->s;
        return p->a + p->b * ds + p->c * ds * ds + p->d * ds * ds * ds;
    };
    for (const std::string& name : order_) {
        const Route& route = routes_.at(name);
        const double length = route.plan->length();
        for (const Event& e : route.events) {
            if (e.kind != Event::Kind::Diverge) continue;
            // Well before the deceleration lane opens, on a road between junctions.
            double want = e.s - section.auxiliary - section.taper * e.lanes - 200;
            if (route.design->closed) want = std::fmod(std::fmod(want, length) + length, length);
            const Route::Piece* at = nullptr;
            double s = 0;
            for (const Route::Piece& p : route.pieces)
                for (double lap : {0.0, length})  // a piece round a loop's start runs past its length
                    if (p.junction.empty() && want + lap >= p.from + 20 && want + lap <= p.to - 20) {
                        at = &p;
                        s = want + lap - p.from;
                    }
            if (!at) throw DesignError("route " + name + ": no room for a sign before the way off to " + e.branch);
            RoadOut& r = road(at->road);
            const SectionOut* sec = &r.sections.front();
            for (const SectionOut& x : r.sections)
                if (x.s <= s + 1e-9) sec = &x;
            // On the shoulder on the side the branch leaves by.
            double t;
            if (e.left) {
                // Sideways positions are positive to the left of the reference line, so this is
                // the middle of the left shoulder, beyond any median lanes.
                t = valueAt(r.laneOffset, s) + section.leftShoulder / 2;
            } else {
                double lanes = 0;
                for (const LaneOut& l : sec->right)
                    if (l.type != "shoulder") lanes += valueAt(l.width, s - sec->s);
                // Lanes run to the right from the offset line. Two 3.5 m lanes and a 2.5 m
                // shoulder with no offset put the sign at -8.25.
                t = valueAt(r.laneOffset, s) - lanes - section.rightShoulder / 2;
            }
            const std::string off = routes_.at(e.branch).design->signedAs;
            // The arrow stands on the side the branch leaves by. A second line with an upward
            // arrow names the route's own course, if it has one.
            std::string text = e.left ? "\u2196 " + off : off + " \u2197";
            if (!route.design->signedAs.empty()) text += "\n" + route.design->signedAs + " \u2191";
            r.signs.push_back({s, t, text});
        }
    }
}

}  // namespace freerun::roadgen
