/*
 * Turns grade points into quadratic height pieces along a road and answers height, grade and
 * extremes from them. The constructor sorts the points, makes them span the road, refuses
 * overlapping curves and lays straights and parabolas in turn. The queries read just the finished
 * pieces, relying on their order by s.
 */
#include "tools/roadgen/Profile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "tools/roadgen/Alignment.h"

namespace freerun::roadgen {

Profile::Profile(std::string route, std::vector<GradePoint> points, double length, bool closed)
    : length_(length), closed_(closed) {
    std::sort(points.begin(), points.end(), [](const GradePoint& a, const GradePoint& b) { return a.s < b.s; });
    if (points.empty()) throw DesignError(route + ": a profile needs a point");
    if (points.size() == 1) {
        pieces_.push_back({0, points[0].z, 0, 0});
        return;
    }
    // A closed road's points repeat a lap before and after, so curves near its start wrap round.
    std::vector<GradePoint> run;
    if (closed) {
        for (int lap = -1; lap <= 1; ++lap)
            for (GradePoint p : points) {
                p.s += lap * length;
                run.push_back(p);
            }
    } else {
        run = points;
        // An end point has a grade on one side only, so a curve there would have nothing to join.
        run.front().curve = 0;
        run.back().curve = 0;
        if (run.front().s > 0) run.insert(run.begin(), {0, run.front().z, 0});
        if (run.back().s < length) run.push_back({length, run.back().z, 0});
    }
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        // A curve takes half its length on either side of its point: points 100 m apart with
        // curves of 120 m and 60 m leave 10 m of straight.
        const double room = run[i + 1].s - run[i].s - (run[i].curve + run[i + 1].curve) / 2;
        if (room < -1e-9) {
            std::ostringstream m;
            m << route << ": the vertical curves at s " << run[i].s << " (" << run[i].curve << " m long) and "
              << run[i + 1].s << " (" << run[i + 1].curve << " m) overlap";
            throw DesignError(m.str());
        }
    }
    auto gradeAfter = [&](std::size_t i) { return (run[i + 1].z - run[i].z) / (run[i + 1].s - run[i].s); };
    std::vector<ElevationPiece> all;
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        const double g = gradeAfter(i);
        const double start = run[i].s + run[i].curve / 2;
        all.push_back({start, run[i].z + g * run[i].curve / 2, g, 0});
        if (i + 2 < run.size() && run[i + 1].curve > 0) {
            const double g2 = gradeAfter(i + 1), l = run[i + 1].curve;
            const double from = run[i + 1].s - l / 2;
            // Grades of 2% and -2% meeting at s 100, z 2, over 40 m give a curve from s 80 with a
            // 1.6, b 0.02, c -0.0005; it ends at 1.6, where the next straight begins.
            all.push_back({from, run[i + 1].z - g * l / 2, g, (g2 - g) / (2 * l)});
        }
    }
    // Keep what covers [0, length), the first piece moved to start at 0.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const double end = i + 1 < all.size() ? all[i + 1].s : std::numeric_limits<double>::infinity();
        if (end <= 0 || all[i].s >= length || end - all[i].s <= 1e-9) continue;
        ElevationPiece p = all[i];
        if (p.s < 0) {
            // Re-expands the polynomial about s 0, keeping its height and grade there.
            const double ds = -p.s;
            p = {0, p.a + p.b * ds + p.c * ds * ds, p.b + 2 * p.c * ds, p.c};
        }
        pieces_.push_back(p);
    }
}

const ElevationPiece& Profile::pieceAt(double s) const {
    // Adding a lap brings negative s into range: -10 on a 1000 m lap becomes 990.
    if (closed_) s = std::fmod(std::fmod(s, length_) + length_, length_);
    auto it = std::upper_bound(pieces_.begin(), pieces_.end(), s, [](double v, const ElevationPiece& p) { return v < p.s; });
    return it == pieces_.begin() ? pieces_.front() : *(it - 1);
}

double Profile::elevation(double s) const {
    // pieceAt wraps its own copy, but ds needs the wrapped s too.
    if (closed_) s = std::fmod(std::fmod(s, length_) + length_, length_);
    const ElevationPiece& p = pieceAt(s);
    const double ds = s - p.s;
    return p.a + p.b * ds + p.c * ds * ds;
}

double Profile::grade(double s) const {
    if (closed_) s = std::fmod(std::fmod(s, length_) + length_, length_);
    const ElevationPiece& p = pieceAt(s);
    return p.b + 2 * p.c * (s - p.s);
}

double Profile::steepestGrade() const {
    double steepest = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const double end = i + 1 < pieces_.size() ? pieces_[i + 1].s : length_;
        // Grade is linear within a piece, so its steepest value lies at one end.
        steepest = std::max({steepest, std::abs(pieces_[i].b), std::abs(pieces_[i].b + 2 * pieces_[i].c * (end - pieces_[i].s))});
    }
    return steepest;
}

double Profile::tightestVerticalRadius() const {
    // Stays infinite when no piece curves; a c of -0.0005 gives 1000 m.
    double tightest = std::numeric_limits<double>::infinity();
    for (const ElevationPiece& p : pieces_)
        if (p.c != 0) tightest = std::min(tightest, 1 / (2 * std::abs(p.c)));
    return tightest;
}

}  // namespace freerun::roadgen
