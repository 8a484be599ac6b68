#pragma once

#include <vector>

namespace freerun {

/// A function of s made of cubics, each valid from its start to the next one's: the one shape of
/// a road's elevation, superelevation, lane offset and every lane width. Each piece is
/// a + b·ds + c·ds² + d·ds³ with ds measured from the piece's start.
class PiecewiseCubic {
public:
    struct Piece {
        double start = 0;
        double a = 0, b = 0, c = 0, d = 0;
    };

    /// Adds a piece; pieces come in ascending order of start, and of two with the same start the
    /// later one holds.
    void add(Piece piece) { pieces_.push_back(piece); }

    /// The value at s: zero with no pieces, the first piece's starting value before it starts.
    double value(double s) const;
    /// The derivative in s, zero where `value` is held constant.
    double slope(double s) const;

    bool empty() const { return pieces_.empty(); }
    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    /// The piece that holds at s and how far into it s lies; null with no pieces.
    const Piece* pieceAt(double s, double& ds) const;

    std::vector<Piece> pieces_;
};

}  // namespace freerun
