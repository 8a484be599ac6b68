/*
 * Finds the piece holding at s by binary search, which relies on ascending starts, and evaluates
 * its cubic or derivative at the distance into it.
 */
#include "platform/world/PiecewiseCubic.h"

#include <algorithm>

namespace freerun {

const PiecewiseCubic::Piece* PiecewiseCubic::pieceAt(double s, double& ds) const {
    if (pieces_.empty()) return nullptr;
    auto after = std::upper_bound(pieces_.begin(), pieces_.end(), s,
                                  [](double at, const Piece& p) { return at < p.start; });
    const Piece& piece = after == pieces_.begin() ? pieces_.front() : *(after - 1);
    // Clamping yields the constant a ahead of the first piece.
    ds = std::max(0.0, s - piece.start);
    return &piece;
}

double PiecewiseCubic::value(double s) const {
    double ds = 0;
    const Piece* p = pieceAt(s, ds);
    if (!p) return 0;
    return p->a + ds * (p->b + ds * (p->c + ds * p->d));
}

double PiecewiseCubic::slope(double s) const {
    double ds = 0;
    const Piece* p = pieceAt(s, ds);
    // Without this test, the clamped distance would give b there.
    if (!p || s < p->start) return 0;
    return p->b + ds * (2 * p->c + ds * 3 * p->d);
}

}  // namespace freerun
