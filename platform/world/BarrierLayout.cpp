/*
 * Finds where a road needs barriers and turns them into lamps, mesh and solid boxes. lay() takes
 * the edges with deck on one side only, tests each at its section's stations and joins
 * neighbouring stations that want a barrier into a Run. lamps() and build() turn the Run's s
 * values back into points through the same placeAt(), so they must be given the rows of the
 * section it was laid from. Nothing is kept between calls.
 */
#include "platform/world/BarrierLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/world/LaneKinds.h"

namespace freerun {

namespace {

// Points past the edge where another deck going on keeps the barrier away: from just past the
// edge to just past the back of its solid.
constexpr double probes[] = {0.05, 0.3, 0.6, 0.9, 1.2, 1.35};
// A deck there counts as going on if it lies this much below or above the edge.
constexpr float goesOnBelow = 1.0f, goesOnAbove = 1.5f;
// Where a car going over the edge would land.
constexpr double fallAt = 0.5;
// Halvings of the gap between two stations where a barrier starts or stops: about 1.5 cm.
constexpr int refineSteps = 8;
// Measured along s; a shorter run is dropped.
constexpr double shortestRun = 0.5;
// Boxes reach a little past their row on either side, so the rail is closed round bends.
constexpr float boxOverlap = 0.05f;
// How far an end piece stands out from the rail, which keeps the faces of the two from lying in
// one plane.
constexpr float endPieceMargin = 0.02f;

constexpr Color concrete{0.74f, 0.74f, 0.71f, 1};
constexpr Color endPieceYellow{0.95f, 0.78f, 0.1f, 1};

/// A point on the edge and the level direction out over it, away from the deck.
struct EdgePlace {
    double s = 0, t = 0;
    Vec3 point, out;
};

// `outwards` is +1 towards +t and −1 towards −t. The point follows the road's sideways slope
// through f.left, while `out` is flattened, so whatever is offset along it stays level.
EdgePlace placeAt(const SectionRows& rows, std::size_t edge, int outwards, double s) {
    const OpenDriveRoad::Frame f = rows.road().frame(s);
    const double t = rows.tAt(edge, s);
    const Vec3d out = Vec3d{f.left.x, 0, f.left.z}.normalized() * outwards;
    return {s, t, (f.point + f.left * t).toFloat(), out.toFloat()};
}

// The strip is signed because the one before edge 0 is −1; a strip outside the section counts as
// undecked, which makes the outermost edges of the deck count as open.
bool decked(const SectionRows& rows, long strip) {
    return strip >= 0 && strip < static_cast<long>(rows.strips()) &&
           LaneKinds::decked(rows.lane(static_cast<std::size_t>(strip)).record.type);
}

/// Whether a barrier belongs at s on the edge: nothing goes on past it and the drop is high.
bool wanted(const SectionRows& rows, const DeckIndex& decks, std::size_t edge, int outwards, double s) {
    const EdgePlace at = placeAt(rows, edge, outwards, s);
    for (double d : probes) {
        const Vec3 q = at.point + at.out * static_cast<float>(d);
        bool goesOn = false;
        // For an edge at height 10, any surface between 9 and 11.5 at one of the probes means no
        // barrier; a road crossing at 6 does not count as going on.
        decks.visitAt(q.x, q.z, [&](const DeckIndex::Surface& surface) {
            goesOn = goesOn || (surface.height > at.point.y - goesOnBelow && surface.height < at.point.y + goesOnAbove);
        });
        if (goesOn) return false;
    }
    const Vec3 fall = at.point + at.out * static_cast<float>(fallAt);
    // Where nothing is found below, the fall ends on the ground. An edge at 10 over a deck at 6
    // drops 4 and wants a barrier; over a deck at 8 it drops 2 and does not.
    const float below =
        std::max(DeckIndex::groundHeight, decks.highestBelow(fall.x, fall.z, at.point.y - goesOnBelow).value_or(DeckIndex::groundHeight));
    return at.point.y - below > BarrierLayout::elevatedHeight;
}

/// Where between `a` (where `wantedAtA` holds) and `b` (where it does not) the barrier starts or
/// stops: the end of the stretch that wants one.
double refine(const SectionRows& rows, const DeckIndex& decks, std::size_t edge, int outwards, double a, double b) {
    // `yes` stays a place that wants a barrier and `no` one that does not, so b may lie before or
    // after a. Eight halvings shrink a gap of 4 m to about 1.6 cm, and returning `yes` keeps the
    // end on the side that wants one.
    double yes = a, no = b;
    for (int i = 0; i < refineSteps; ++i) {
        const double mid = 0.5 * (yes + no);
        (wanted(rows, decks, edge, outwards, mid) ? yes : no) = mid;
    }
    return yes;
}

void layEdge(const SectionRows& rows, const DeckIndex& decks, std::size_t edge, int outwards,
             std::vector<BarrierLayout::Run>& runs) {
    const std::size_t n = rows.stations();
    std::vector<bool> wants(n);
    for (std::size_t i = 0; i < n; ++i) wants[i] = wanted(rows, decks, edge, outwards, rows.s(i));
    for (std::size_t i = 0; i < n;) {
        if (!wants[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < n && wants[j + 1]) ++j;
        BarrierLayout::Run run;
        run.section = rows.sectionIndex();
        run.edge = edge;
        run.outwards = outwards;
        // A run that reaches the first or last station ends with the rows, not at a gap, and gets
        // no end piece there. With five stations of which 1 and 2 want a barrier, i = 1 and j = 2:
        // the start is sought between 0 and 1, the end between 2 and 3, and both get pieces.
        run.startPiece = i > 0;
        run.endPiece = j + 1 < n;
        const double start = run.startPiece ? refine(rows, decks, edge, outwards, rows.s(i), rows.s(i - 1)) : rows.s(i);
        const double end = run.endPiece ? refine(rows, decks, edge, outwards, rows.s(j), rows.s(j + 1)) : rows.s(j);
        run.s.push_back(start);
        // Stations that coincide with a refined end are left out, or the run would hold the same
        // place twice.
        for (std::size_t k = i; k <= j; ++k)
            if (rows.s(k) > start + 1e-6 && rows.s(k) < end - 1e-6) run.s.push_back(rows.s(k));
        run.s.push_back(end);
        if (end - start >= shortestRun) runs.push_back(std::move(run));
        i = j + 1;
    }
}

// In degrees: 0 along +z, 90 along +x.
float yawOf(Vec3 along) { return std::atan2(along.x, along.z) * 180 / std::numbers::pi_v<float>; }
// Negative when climbing. `along` must not be zero; the clamp keeps rounding from pushing the asin
// out of its domain.
float pitchOf(Vec3 along) {
    return -std::asin(std::clamp(along.y / along.magnitude(), -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
}

/// A closed box between two places on the edge, `grow` larger all round (the end pieces).
void drawBlock(const EdgePlace& a, const EdgePlace& b, float grow, Color color, RoadMeshWriter& out) {
    const Vec3 up{0, 1, 0};
    const Vec3 along = (b.point - a.point).normalized();
    const Vec3 outward = (a.out + b.out).normalized();
    const Vec3 start = a.point - along * grow - outward * grow, end = b.point + along * grow - outward * grow;
    const float depth = BarrierLayout::thickness + 2 * grow;
    const Vec3 low = up * -(BarrierLayout::foot + grow), high = up * (BarrierLayout::height + grow);
    // Corners 0 to 3 are at the start and 4 to 7 at the end, each four in the order inner low,
    // inner high, outer high, outer low.
    const Vec3 c[8] = {start + low, start + high, start + high + outward * depth, start + low + outward * depth,
                       end + low,   end + high,   end + high + outward * depth,   end + low + outward * depth};
    const Vec2 st{static_cast<float>(a.s), static_cast<float>(a.t)};
    out.face(c[0], c[1], c[5], c[4], -outward, color, st);
    out.face(c[1], c[2], c[6], c[5], up, color, st);
    out.face(c[2], c[3], c[7], c[6], outward, color, st);
    out.face(c[0], c[1], c[2], c[3], -along, color, st);
    out.face(c[4], c[5], c[6], c[7], along, color, st);
}

}  // namespace

std::vector<BarrierLayout::Run> BarrierLayout::lay(const std::vector<SectionRows>& sections, const DeckIndex& decks) {
    std::vector<Run> runs;
    for (const SectionRows& rows : sections) {
        for (std::size_t edge = 0; edge < rows.edges(); ++edge) {
            // Edge k lies between strip k − 1 on its right and strip k on its left. With two
            // decked strips, edge 0 gets −1, edge 1 has deck on both sides and is passed over, and
            // edge 2 gets +1.
            const bool right = decked(rows, static_cast<long>(edge) - 1), left = decked(rows, static_cast<long>(edge));
            if (right != left) layEdge(rows, decks, edge, right ? 1 : -1, runs);
        }
    }
    return runs;
}

std::vector<BarrierLayout::Lamp> BarrierLayout::lamps(std::size_t road, const Run& run, const SectionRows& rows,
                                                      double spacing) {
    std::vector<Lamp> out;
    // A spacing of zero or less would never carry the loop below past the end of the run.
    if (run.s.size() < 2 || spacing <= 0) return out;
    // Counted from the road's start and not the run's, so lamps on separate runs keep in step: a
    // run from 47 to 130 with spacing 40 gets lamps at 80 and 120.
    for (double s = std::ceil(run.s.front() / spacing) * spacing; s <= run.s.back(); s += spacing) {
        const EdgePlace at = placeAt(rows, run.edge, run.outwards, s);
        out.push_back({road, s, at.point + at.out * (thickness * 0.5f) + Vec3{0, height, 0}, at.out});
    }
    return out;
}

void BarrierLayout::build(const Run& run, const SectionRows& rows, double from, double to, RoadMeshWriter& out,
                          std::vector<OrientedBox>& boxes) {
    std::vector<EdgePlace> places;
    // Only the run's own places are used and nothing is interpolated at `from` or `to`, so two
    // parts meet where their cut falls on such a place; both then take it.
    for (double s : run.s)
        if (s >= from - 1e-6 && s <= to + 1e-6) places.push_back(placeAt(rows, run.edge, run.outwards, s));
    if (places.size() < 2) return;

    const Vec3 up{0, 1, 0};
    // The inner face, the top and the outer face as strips along the rail.
    struct Face {
        // Offsets from the edge, outwards and up, of the strip's two long sides, and the normal in
        // the same terms. The faces share no vertices, so each keeps its own normal and the
        // corners stay sharp.
        float fromOut, fromUp, toOut, toUp;
        float normalOut, normalUp;
    };
    static constexpr Face faces[] = {{0, -foot, 0, height, -1, 0},
                                     {0, height, thickness, height, 0, 1},
                                     {thickness, height, thickness, -foot, 1, 0}};
    for (const Face& face : faces) {
        std::uint32_t previousA = 0, previousB = 0;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const EdgePlace& p = places[i];
            const Vec3 normal = p.out * face.normalOut + up * face.normalUp;
            const auto s = static_cast<float>(p.s);
            // Moving outwards raises t where `outwards` is +1 and lowers it where it is −1.
            const float t = static_cast<float>(p.t) + static_cast<float>(run.outwards) * face.toOut;
            const std::uint32_t a = out.vertex(p.point + p.out * face.fromOut + up * face.fromUp, normal, concrete,
                                               {s, static_cast<float>(p.t) + static_cast<float>(run.outwards) * face.fromOut});
            const std::uint32_t b = out.vertex(p.point + p.out * face.toOut + up * face.toUp, normal, concrete, {s, t});
            if (i > 0) out.quad(previousA, a, b, previousB, normal);
            previousA = a;
            previousB = b;
        }
    }
    auto cap = [&](const EdgePlace& p, Vec3 facing) {
        out.face(p.point - up * foot, p.point + up * height, p.point + p.out * thickness + up * height,
                 p.point + p.out * thickness - up * foot, facing, concrete, {static_cast<float>(p.s), static_cast<float>(p.t)});
    };
    // A part closes the rail only where it holds the run's own end; a cut in the middle stays open
    // for the next part.
    const bool hasStart = std::abs(places.front().s - run.s.front()) < 1e-6;
    const bool hasEnd = std::abs(places.back().s - run.s.back()) < 1e-6;
    if (hasStart) cap(places.front(), (places.front().point - places[1].point).normalized());
    if (hasEnd) cap(places.back(), (places.back().point - places[places.size() - 2].point).normalized());
    // A run shorter than an end piece gets one as long as itself, so the piece never reaches past
    // the run's other end.
    const double pieceLength = std::min<double>(endPieceLength, run.s.back() - run.s.front());
    if (hasStart && run.startPiece)
        drawBlock(places.front(), placeAt(rows, run.edge, run.outwards, run.s.front() + pieceLength), endPieceMargin,
                  endPieceYellow, out);
    if (hasEnd && run.endPiece)
        drawBlock(placeAt(rows, run.edge, run.outwards, run.s.back() - pieceLength), places.back(), endPieceMargin,
                  endPieceYellow, out);

    for (std::size_t i = 0; i + 1 < places.size(); ++i) {
        const EdgePlace& a = places[i];
        const EdgePlace& b = places[i + 1];
        const Vec3 along = b.point - a.point;
        const float length = along.magnitude();
        // Too short to give a direction for the angles below.
        if (length < 1e-3f) continue;
        const Quat turn = Quat::euler({pitchOf(along), yawOf(along), 0});
        const Vec3 right = turn * Vec3{1, 0, 0}, boxUp = turn * Vec3{0, 1, 0};
        // The box's own x axis may point towards the deck or away from it; the sign turns the
        // offset outwards.
        const float side = Vec3::dot(a.out + b.out, right) > 0 ? 1.0f : -1.0f;
        OrientedBox box;
        box.rotation = turn;
        // The inner side lies on the edge and the solid reaches 1.2 outwards, past the 0.4 that
        // shows. In height the centre is at (1.1 − 0.6) / 2 = 0.25 with a half size of 0.85, which
        // spans −0.6 to 1.1 as the drawn rail does.
        box.centre = (a.point + b.point) * 0.5f + right * (side * solidDepth / 2) + boxUp * ((height - foot) / 2);
        box.halfSize = {solidDepth / 2, (height + foot) / 2, length / 2 + boxOverlap};
        boxes.push_back(box);
    }
}

}  // namespace freerun
