#pragma once

namespace freerun {

/// The integral of `f` over [a, b] by eight-point Gauss–Legendre quadrature: exact for
/// polynomials up to degree 15, and to round-off for the smooth integrands of road curves over
/// pieces that turn less than a few tenths of a radian.
template <typename F>
double integrateGaussLegendre(F&& f, double a, double b) {
    static constexpr double nodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                        0.9602898564975363};
    static constexpr double weights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                          0.1012285362903763};
    const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
    double sum = 0;
    for (int i = 0; i < 4; ++i) sum += weights[i] * (f(mid - half * nodes[i]) + f(mid + half * nodes[i]));
    return sum * half;
}

}  // namespace freerun
