#pragma once

#include <string>
#include <vector>

namespace freerun::roadgen {

/// A point of intersection of two grades in a road's vertical profile, and the length of the
/// parabolic curve that rounds it (none at the ends of an open road).
struct GradePoint {
    double s = 0, z = 0;
    double curve = 0;
};

/// One polynomial of the elevation as OpenDRIVE writes it: z = a + b ds + c ds² from `s` on.
struct ElevationPiece {
    double s = 0, a = 0, b = 0, c = 0;
};

/// A vertical profile laid out as designers do: straight grades between the points, each point
/// rounded by a parabola, so the grade never jumps. A closed road's profile runs round to its
/// start, which it must meet again.
class Profile {
public:
    /// Throws DesignError where a curve overlaps its neighbours or the points are out of order.
    Profile(std::string route, std::vector<GradePoint> points, double length, bool closed);

    double elevation(double s) const;
    double grade(double s) const;
    /// The pieces over [0, length).
    const std::vector<ElevationPiece>& pieces() const { return pieces_; }
    /// The steepest grade anywhere and the smallest crest or sag radius.
    double steepestGrade() const;
    double tightestVerticalRadius() const;

private:
    const ElevationPiece& pieceAt(double s) const;

    double length_;
    bool closed_;
    std::vector<ElevationPiece> pieces_;
};

}  // namespace freerun::roadgen
