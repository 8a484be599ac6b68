/*
 * Builds a smooth curve through a list of waypoints, measures it into a table of distances, and
 * answers where the track is and which way it runs at a given distance. Length, wrapping and
 * lookups all go through curve(), which rebuilds segments and table together when built_ is false
 * and otherwise returns the cached ones. The waypoints and the loop flag must therefore change
 * through setWaypoints or a field change, the two places that clear built_. World space enters
 * only in positionAt and tangentAt.
 */
#include "platform/cart/CartTrack.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/ContentLimits.h"

namespace freerun {

namespace {

// The table keeps a sample at least every metre of chord, and never fewer than this per segment,
// so that a tight bend between close waypoints is still measured well.
constexpr float sampleSpacing = 1.0f;
constexpr int minSamplesPerSegment = 16;
// A chord beyond 8192 m gets wider spacing: 16384 m is sampled every 2 m.
constexpr int maxSamplesPerSegment = 8192;
// Waypoints closer than this are one point: the curve's knots need distinct neighbours.
constexpr float samePoint = 1e-4f;

// Each metre of track is a sample of its table.
std::optional<std::string> longerThanATrackMayBe(const Value& waypoints) {
    // Malformed values pass without a message, as this check judges length alone.
    if (!waypoints.isArray()) return std::nullopt;
    double length = 0;
    const Value* last = nullptr;
    for (const Value& w : waypoints.asArray()) {
        if (!w.isArray() || w.asArray().size() != 3) return std::nullopt;
        for (const Value& n : w.asArray())
            if (!n.isNumber()) return std::nullopt;
        if (last) {
            double dx = w.asArray()[0].asNumber() - last->asArray()[0].asNumber();
            double dy = w.asArray()[1].asNumber() - last->asArray()[1].asNumber();
            double dz = w.asArray()[2].asNumber() - last->asArray()[2].asNumber();
            length += std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        last = &w;
    }
    // The sum is of straight legs between waypoints, without a looped track's closing leg.
    if (length <= limits::longestTrack) return std::nullopt;
    return "the waypoints run " + std::to_string(static_cast<long long>(length)) + " m, over the " +
           std::to_string(static_cast<long long>(limits::longestTrack)) + " m a track may have";
}

// Gives a at ta and b at tb, which must differ. Outside that span it extrapolates, as the pyramid
// needs: ta 0, tb 2, t 3 gives -0.5a + 1.5b.
Vec3 lerp(Vec3 a, Vec3 b, float ta, float tb, float t) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

// Barry and Goldman's pyramid: three linear blends of the four points, then two, then one, each
// over the knot span where it applies. The derivative follows the same pyramid.
void evaluate(const float knot[4], const Vec3 p[4], float t, Vec3* position, Vec3* tangent) {
    const float t0 = knot[0], t1 = knot[1], t2 = knot[2], t3 = knot[3];
    Vec3 a1 = lerp(p[0], p[1], t0, t1, t), a2 = lerp(p[1], p[2], t1, t2, t), a3 = lerp(p[2], p[3], t2, t3, t);
    Vec3 b1 = lerp(a1, a2, t0, t2, t), b2 = lerp(a2, a3, t1, t3, t);
    if (position) *position = lerp(b1, b2, t1, t2, t);
    if (tangent) {
        // Each blend's derivative is its end points' difference over the span, plus the same blend
        // of their own derivatives. The result is per unit of knot, not per metre, so its
        // magnitude is not 1.
        Vec3 da1 = (p[1] - p[0]) / (t1 - t0), da2 = (p[2] - p[1]) / (t2 - t1), da3 = (p[3] - p[2]) / (t3 - t2);
        Vec3 db1 = (a2 - a1) / (t2 - t0) + lerp(da1, da2, t0, t2, t);
        Vec3 db2 = (a3 - a2) / (t3 - t1) + lerp(da2, da3, t1, t3, t);
        *tangent = (b2 - b1) / (t2 - t1) + lerp(db1, db2, t1, t2, t);
    }
}

}  // namespace

const FieldTable& CartTrack::fields() {
    static const FieldTable table = FieldTable::of<CartTrack>("CartTrack", [](auto& t) {
        t.field("waypoints", &CartTrack::waypoints)
            .range(-limits::worldExtent, limits::worldExtent)
            .check(longerThanATrackMayBe)
            .field("looped", &CartTrack::looped);
    });
    return table;
}

void CartTrack::setWaypoints(std::vector<Vec3> points, bool looped) {
    waypoints = std::move(points);
    this->looped = looped;
    built_ = false;
}

void CartTrack::onFieldChanged(const std::string&) { built_ = false; }

float CartTrack::length() const { return curve().length; }

float CartTrack::wrap(float distance) const {
    const float total = length();
    if (!(total > 0)) return 0;
    if (!looped) return std::clamp(distance, 0.0f, total);
    // fmod keeps the sign: on a 100 m loop, 250 becomes 50, and -30 stays -30 until the total
    // lifts it to 70.
    float d = std::fmod(distance, total);
    if (d < 0) d += total;
    return d >= total ? 0 : d;  // a hair below 0, moved up by `total`, can round to `total` itself
}

const CartTrack::Curve& CartTrack::curve() const {
    if (built_) return curve_;
    // Set before the early return below, so a track with too few points is not rebuilt at each
    // query.
    built_ = true;
    curve_ = {};

    std::vector<Vec3> points;
    for (Vec3 w : waypoints)
        if (points.empty() || (w - points.back()).magnitude() > samePoint) points.push_back(w);
    // A loop closed by repeating its first waypoint would otherwise end in a segment with an empty
    // knot span, and evaluate divides by that span.
    if (looped && points.size() > 1 && (points.back() - points.front()).magnitude() <= samePoint) points.pop_back();
    const int n = static_cast<int>(points.size());
    if (n < 2) return curve_;

    // An open track's ends get mirrored neighbours, so the curve leaves its first waypoint heading
    // for the second and arrives at the last from the one before.
    auto point = [&](int i) {
        // The remainder of a negative index is negative, hence the added n: with 4 points, -1
        // gives 3.
        if (looped) return points[((i % n) + n) % n];
        if (i < 0) return points[0] * 2 - points[1];
        if (i >= n) return points[n - 1] * 2 - points[n - 2];
        return points[i];
    };
    const int count = looped ? n : n - 1;
    for (int i = 0; i < count; ++i) {
        Segment s;
        for (int k = 0; k < 4; ++k) s.p[k] = point(i - 1 + k);
        s.knot[0] = 0;
        // Knots grow by the square root of each distance: gaps of 4, 9 and 1 m give 0, 2, 5, 6.
        // The segment itself runs from knot[1] to knot[2].
        for (int k = 1; k < 4; ++k) s.knot[k] = s.knot[k - 1] + std::sqrt((s.p[k] - s.p[k - 1]).magnitude());
        curve_.segments.push_back(s);
    }

    // Summed in double, so thousands of short steps don't pile up float rounding.
    double total = 0;
    Vec3 last = points[0];
    curve_.samples.push_back({0, 0});
    for (int i = 0; i < count; ++i) {
        const Segment& s = curve_.segments[i];
        const float chord = (s.p[2] - s.p[1]).magnitude();
        const int steps =
            std::clamp(static_cast<int>(std::ceil(chord / sampleSpacing)), minSamplesPerSegment, maxSamplesPerSegment);
        for (int j = 1; j <= steps; ++j) {
            const float f = static_cast<float>(j) / static_cast<float>(steps);
            Vec3 p;
            evaluate(s.knot, s.p, s.knot[1] + f * (s.knot[2] - s.knot[1]), &p, nullptr);
            total += (p - last).magnitude();
            last = p;
            curve_.samples.push_back({static_cast<float>(total), static_cast<float>(i) + f});
        }
    }
    curve_.length = static_cast<float>(total);
    return curve_;
}

bool CartTrack::locate(float distance, Vec3* position, Vec3* tangent) const {
    const Curve& c = curve();
    if (!(c.length > 0)) return false;
    const float d = wrap(distance);
    // Finds the first sample strictly beyond d, so the two distances interpolated between always
    // differ. With samples at 10 m (u 0.5) and 12 m (u 0.75), 11 m gives u 0.625.
    auto after = std::upper_bound(c.samples.begin(), c.samples.end(), d,
                                  [](float value, const Sample& s) { return value < s.distance; });
    float u = c.samples.back().u;
    if (after == c.samples.begin()) {
        u = 0;
    } else if (after != c.samples.end()) {
        const Sample& a = *(after - 1);
        const Sample& b = *after;
        u = a.u + (b.u - a.u) * (d - a.distance) / (b.distance - a.distance);
    }
    // At the very end of an open track u equals the segment count, so the last segment is used
    // with fraction 1.
    const int index = std::min(static_cast<int>(u), static_cast<int>(c.segments.size()) - 1);
    const Segment& s = c.segments[index];
    evaluate(s.knot, s.p, s.knot[1] + (u - static_cast<float>(index)) * (s.knot[2] - s.knot[1]), position, tangent);
    // Where the derivative vanishes, the chord stands in; its ends are distinct because
    // near-duplicates were dropped.
    if (tangent && tangent->magnitude() == 0) *tangent = s.p[2] - s.p[1];
    return true;
}

Vec3 CartTrack::positionAt(float distance) const {
    Vec3 local;
    if (!locate(distance, &local, nullptr)) local = waypoints.empty() ? Vec3{} : waypoints.front();
    return transform().transformPoint(local);
}

Vec3 CartTrack::tangentAt(float distance) const {
    Vec3 local;
    if (!locate(distance, nullptr, &local)) return transform().forward();
    // Scale comes before rotation, as for points, but without the translation. A zero scale can
    // flatten the direction to nothing, and then the object's forward is used.
    Vec3 world = (transform().rotation() * Vec3::scale(transform().lossyScale(), local)).normalized();
    return world.magnitude() > 0 ? world : transform().forward();
}

}  // namespace freerun
