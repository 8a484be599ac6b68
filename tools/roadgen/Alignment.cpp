/*
 * Turns corner points into a chain of lines, clothoids and arcs, and answers for pose and
 * curvature at any distance along it. The constructor works in order: it sizes the curve at each
 * corner, checks that the legs can hold them, then appends the elements, each starting at the pose
 * where the last one ended. `elements_` and `geometry_` grow together and match index for index,
 * which every reader relies on. A design that cannot be built throws DesignError with the place in
 * its message.
 */
#include "tools/roadgen/Alignment.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "platform/world/ArcGeometry.h"
#include "platform/world/LineGeometry.h"
#include "platform/world/SpiralGeometry.h"

namespace freerun::roadgen {

namespace {

constexpr double pi = std::numbers::pi;
// A tangent shorter than this between two curves is taken as none.
constexpr double touching = 1e-6;

// Brings a change of heading into -pi to pi: from 170 to -170 degrees is -340, which becomes a
// left turn of 20.
double wrapped(double angle) { return std::remainder(angle, 2 * pi); }

// The measurements of one corner's curve; all zero for a point that has none, so it takes nothing
// from its legs.
struct Rounding {
    double tangent = 0;  // from the point of intersection to where the first clothoid starts
    double arc = 0;      // the arc's length between the clothoids
    double turn = 0;     // signed deflection, radians
};

/// The clothoid, arc, clothoid that turns `deflection` with `radius` and `transition`.
Rounding rounding(double deflection, double radius, double transition, const std::string& where) {
    Rounding r;
    r.turn = deflection;
    const double delta = std::abs(deflection);
    if (delta < 1e-12) return r;
    if (radius <= 0) throw DesignError(where + ": a turn of " + std::to_string(delta * 180 / pi) + " degrees needs a radius");
    // A clothoid turns half as much as an arc of its length: 100 m into a radius of 500 turns 0.1
    // rad. Two of them need a corner of at least 0.2 rad, about 11.5 degrees; at exactly that, no
    // arc is left between them.
    const double spiralTurn = transition / (2 * radius);
    if (2 * spiralTurn > delta + 1e-12) {
        std::ostringstream m;
        m << where << ": transitions of " << transition << " m turn more than the " << delta * 180 / pi
          << " degrees of the whole curve";
        throw DesignError(m.str());
    }
    // The clothoid's end in its own frame, by the same integration the game's reader uses.
    double xs = 0, ys = 0;
    if (transition > 0) {
        SpiralGeometry spiral(0, transition, {0, 0, 0}, 0, 1 / radius);
        const PlanPose end = spiral.poseAt(transition);
        xs = end.x;
        ys = end.y;
    }
    // `shift` is how far the clothoid pushes the arc inwards, `k` how far along the tangent the
    // shifted arc's own start would lie. For radius 500 and transition 100 they are about 0.83 and
    // 49.98, so a right angle takes 550.8 m of each leg and leaves an arc of 685.4 m. Without a
    // transition both are 0 and the tangent is the plain radius * tan(delta / 2).
    const double shift = ys - radius * (1 - std::cos(spiralTurn));
    const double k = xs - radius * std::sin(spiralTurn);
    r.tangent = (radius + shift) * std::tan(delta / 2) + k;
    r.arc = radius * (delta - 2 * spiralTurn);
    return r;
}

}  // namespace

Alignment::Alignment(std::string route, const std::vector<IntersectionPoint>& points, bool closed)
    : route_(std::move(route)), closed_(closed) {
    const std::size_t n = points.size();
    if (n < (closed ? 3u : 2u)) throw DesignError(route_ + ": too few points of intersection");
    auto direction = [&](std::size_t from, std::size_t to) {
        return std::atan2(points[to].y - points[from].y, points[to].x - points[from].x);
    };
    auto distance = [&](std::size_t from, std::size_t to) {
        return std::hypot(points[to].x - points[from].x, points[to].y - points[from].y);
    };
    auto where = [&](std::size_t i) {
        std::ostringstream m;
        m << route_ << ", point " << i << " (" << points[i].x << ", " << points[i].y << ")";
        return m.str();
    };
    // The curve at each point that has one.
    std::vector<Rounding> round(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The ends of an open plan have no turn and keep an empty Rounding.
        if (!closed && (i == 0 || i == n - 1)) continue;
        // Adding n before the subtraction keeps the unsigned index from wrapping at point 0.
        const std::size_t before = (i + n - 1) % n, after = (i + 1) % n;
        round[i] = rounding(wrapped(direction(i, after) - direction(before, i)), points[i].radius, points[i].transition,
                            where(i));
    }
    // Every tangent must hold the curves at both its ends.
    const std::size_t legs = closed ? n : n - 1;
    std::vector<double> straight(legs);
    for (std::size_t i = 0; i < legs; ++i) {
        const std::size_t next = (i + 1) % n;
        // What the two curves leave of the leg: 1000 m between tangents of 550.8 and 400 leaves
        // 49.2. A shortfall within `touching` passes as curves that meet, and no line is added for
        // it.
        straight[i] = distance(i, next) - round[i].tangent - round[next].tangent;
        if (straight[i] < -touching) {
            std::ostringstream m;
            m << where(i) << ": its curve and the next one need " << round[i].tangent + round[next].tangent << " m of the "
              << distance(i, next) << " m between them";
            throw DesignError(m.str());
        }
    }

    // A closed plan starts halfway along its last tangent; an open one at its first point.
    const std::size_t last = n - 1;
    // The seam so falls between two curves, never inside one. Half of that straight is added first
    // and the other half after the last curve.
    if (closed) {
        const double a = direction(last, 0);
        const double along = round[last].tangent + straight[last] / 2;
        end_ = {points[last].x + along * std::cos(a), points[last].y + along * std::sin(a), a};
    } else {
        end_ = {points[0].x, points[0].y, direction(0, 1)};
    }
    auto rounded = [&](std::size_t i) {
        const Rounding& r = round[i];
        if (r.turn == 0) return;
        // Positive curvature turns left, like the deflection. The clothoids run from 0 to this and
        // back, so curvature jumps only at corners without a transition.
        const double curvature = (r.turn > 0 ? 1 : -1) / points[i].radius;
        if (points[i].transition > 0) add(PlanElement::Kind::Spiral, points[i].transition, 0, curvature);
        if (r.arc > touching) add(PlanElement::Kind::Arc, r.arc, curvature, curvature);
        if (points[i].transition > 0) add(PlanElement::Kind::Spiral, points[i].transition, curvature, 0);
    };
    if (closed) {
        if (straight[last] / 2 > touching) add(PlanElement::Kind::Line, straight[last] / 2, 0, 0);
        for (std::size_t i = 0; i < n; ++i) {
            rounded(i);
            const double leg = i == last ? straight[last] / 2 : straight[i];
            if (leg > touching) add(PlanElement::Kind::Line, leg, 0, 0);
        }
    } else {
        for (std::size_t i = 0; i < legs; ++i) {
            // Does nothing at point 0, which has no turn; the last point is never reached, as
            // there is one leg fewer than points.
            rounded(i);
            if (straight[i] > touching) add(PlanElement::Kind::Line, straight[i], 0, 0);
        }
    }
}

// The element takes the running length and end pose before either moves on. The new end is read
// from the geometry itself, so the next element joins exactly; poseAt counts from the element's
// own start.
void Alignment::add(PlanElement::Kind kind, double length, double curvStart, double curvEnd) {
    PlanElement e{kind, length_, length, end_, curvStart, curvEnd};
    geometry_.push_back(geometryOf(e));
    elements_.push_back(e);
    length_ += length;
    end_ = geometry_.back()->poseAt(length);
}

std::unique_ptr<PlanGeometry> Alignment::geometryOf(const PlanElement& e) const {
    switch (e.kind) {
        case PlanElement::Kind::Line: return std::make_unique<LineGeometry>(e.s, e.length, e.from);
        case PlanElement::Kind::Arc: return std::make_unique<ArcGeometry>(e.s, e.length, e.from, e.curvStart);
        case PlanElement::Kind::Spiral:
            return std::make_unique<SpiralGeometry>(e.s, e.length, e.from, e.curvStart, e.curvEnd);
    }
    return nullptr;
}

PlanPose Alignment::pose(double s) const {
    // The first fmod keeps the sign of `s`, so a length is added and taken off again: on a lap of
    // 1000, -30 becomes 970 and 1030 becomes 30.
    if (closed_) s = std::fmod(std::fmod(s, length_) + length_, length_);
    // At a joint the later element answers. Off either end of an open plan the clamp holds the
    // pose at that end.
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (s < elements_[i].s + elements_[i].length || i + 1 == elements_.size())
            return geometry_[i]->poseAt(std::clamp(s - elements_[i].s, 0.0, elements_[i].length));
    return end_;
}

double Alignment::curvature(double s) const {
    if (closed_) s = std::fmod(std::fmod(s, length_) + length_, length_);
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (s < elements_[i].s + elements_[i].length || i + 1 == elements_.size())
            return geometry_[i]->curvatureAt(std::clamp(s - elements_[i].s, 0.0, elements_[i].length));
    return 0;
}

// Finds the nearest point within the given stretch only. On a closed plan the stretch may run over
// the seam, such as 980 to 1020 on a lap of 1000, and the result is wrapped back into the lap; on
// an open one it is cut to the plan.
double Alignment::project(double x, double y, double from, double to) const {
    if (!closed_) {
        from = std::max(0.0, from);
        to = std::min(length_, to);
    }
    // A coarse walk finds the stretch, a golden-section search the point.
    constexpr double step = 2;
    auto d2 = [&](double s) {
        const PlanPose p = pose(s);
        return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
    };
    double best = from, bestD2 = 1e300;
    for (double s = from; s <= to; s += step) {
        const double d = d2(s);
        if (d < bestD2) {
            bestD2 = d;
            best = s;
        }
    }
    // The nearest point is looked for within one step either side of the best sample, kept inside
    // the stretch.
    double lo = std::max(from, best - step), hi = std::min(to, best + step);
    // Each round keeps 0.618 of the bracket, so 60 of them shrink its 4 m to around 1e-12.
    for (int i = 0; i < 60; ++i) {
        const double a = lo + (hi - lo) * 0.382, b = lo + (hi - lo) * 0.618;
        if (d2(a) < d2(b)) hi = b;
        else lo = a;
    }
    const double s = (lo + hi) / 2;
    return closed_ ? std::fmod(std::fmod(s, length_) + length_, length_) : s;
}

// Distances are not wrapped here, so `from` and `to` must lie within one lap. The pieces count `s`
// from `from`: an element over 100 to 300, cut from 150 to 250, starts at 0, is 100 long and takes
// its pose 50 m into the original.
std::vector<PlanElement> Alignment::piece(double from, double to) const {
    std::vector<PlanElement> out;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const PlanElement& e = elements_[i];
        const double a = std::max(from, e.s), b = std::min(to, e.s + e.length);
        // Elements wholly outside give a negative length and are passed over by the same test as
        // slivers.
        if (b - a <= touching) continue;
        PlanElement cut = e;
        cut.s = a - from;
        cut.length = b - a;
        cut.from = geometry_[i]->poseAt(a - e.s);
        cut.curvStart = geometry_[i]->curvatureAt(a - e.s);
        cut.curvEnd = geometry_[i]->curvatureAt(b - e.s);
        // A slice of clothoid too short or gentle to change curvature is an arc, which is
        // described by its starting curvature alone.
        if (cut.kind == PlanElement::Kind::Spiral && std::abs(cut.curvEnd - cut.curvStart) < 1e-12)
            cut.kind = PlanElement::Kind::Arc;
        out.push_back(cut);
    }
    return out;
}

}  // namespace freerun::roadgen
