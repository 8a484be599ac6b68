#include "platform/world/DeckBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/world/BarrierLayout.h"
#include "platform/world/LaneKinds.h"
#include "platform/world/MarkPainter.h"
#include "platform/world/OpenDriveNetwork.h"
#include "platform/world/RoadMeshWriter.h"
#include "platform/world/SectionRows.h"
#include "platform/world/SignLayout.h"

namespace freerun {

namespace {

constexpr Color asphalt{0.16f, 0.16f, 0.18f, 1};
constexpr Color shoulderAsphalt{0.25f, 0.25f, 0.26f, 1};
constexpr Color borderConcrete{0.42f, 0.42f, 0.4f, 1};
constexpr Color slabConcrete{0.58f, 0.58f, 0.56f, 1};
constexpr Color pillarConcrete{0.52f, 0.52f, 0.5f, 1};
constexpr Color railSteel{0.62f, 0.64f, 0.66f, 1};
// Marks are a hand's width across: from this far away (the nearest of a piece's marks a good
// hundred metres nearer) they are a fraction of a pixel, and drawn they only sparkle.
constexpr float marksReach = 400;
// A piece seen from afar is drawn from fewer of its stations, at most `step` apart and turning by
// at most `turn` from one to the next: the chords stray from the curve by a few hundredths of their
// step, under a pixel from `from` (the width a pixel spans there, in a view 60° high, is about
// 1/600 of the distance).
struct Distance {
    float from;
    double step, turn;
};
constexpr Distance distances[] = {{150, 16, 0.04}, {450, 48, 0.12}};
// A lane narrower than this at both ends of a stretch has no deck there.
constexpr double noWidth = 1e-3;
constexpr double sameS = 1e-6;

Color deckColor(const std::string& type) {
    if (type == "shoulder") return shoulderAsphalt;
    if (type == "border") return borderConcrete;
    return asphalt;
}

bool decked(const SectionRows& rows, long strip) {
    return strip >= 0 && strip < static_cast<long>(rows.strips()) &&
           LaneKinds::decked(rows.lane(static_cast<std::size_t>(strip)).record.type);
}

/// Calls `quad(strip, i, j)` for each stretch of deck from station `stations[k]` = i to
/// `stations[k + 1]` = j with both in [from, to].
template <typename Quad>
void eachDeckQuad(const SectionRows& rows, const std::vector<std::size_t>& stations, double from, double to, Quad&& quad) {
    for (std::size_t strip = 0; strip < rows.strips(); ++strip) {
        if (!LaneKinds::decked(rows.lane(strip).record.type)) continue;
        for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
            const std::size_t i = stations[k], j = stations[k + 1];
            if (rows.s(i) < from - sameS || rows.s(j) > to + sameS) continue;
            const double here = rows.t(i, strip + 1) - rows.t(i, strip), next = rows.t(j, strip + 1) - rows.t(j, strip);
            if (here < noWidth && next < noWidth) continue;
            quad(strip, i, j);
        }
    }
}

/// Every station of `rows`.
std::vector<std::size_t> allStations(const SectionRows& rows) {
    std::vector<std::size_t> stations(rows.stations());
    for (std::size_t i = 0; i < stations.size(); ++i) stations[i] = i;
    return stations;
}

/// Of `stations` (a nearer view's), those a view from `far` needs: the section's ends, the
/// pieces' ends at `from` and `to`, and between them one wherever the road has run `far.step` or
/// turned, climbed or banked by `far.turn` since the last one kept. A lane that narrows to nothing
/// between two kept stations then tapers over the whole stretch, which from that far looks the same.
std::vector<std::size_t> distantStations(const SectionRows& rows, const std::vector<std::size_t>& stations, double from,
                                         double to, const Distance& far) {
    std::vector<std::size_t> kept;
    auto mustKeep = [&](std::size_t i) {
        return i == 0 || i + 1 == rows.stations() || std::abs(rows.s(i) - from) < sameS || std::abs(rows.s(i) - to) < sameS;
    };
    auto turned = [&](std::size_t a, std::size_t b) {
        const OpenDriveRoad::Frame &fa = rows.frame(a), &fb = rows.frame(b);
        return std::min(Vec3d::dot(fa.forward, fb.forward), Vec3d::dot(fa.up, fb.up)) < std::cos(far.turn);
    };
    for (std::size_t k = 0; k < stations.size(); ++k) {
        const std::size_t i = stations[k];
        if (kept.empty() || k + 1 == stations.size() || mustKeep(i)) {
            kept.push_back(i);
            continue;
        }
        const std::size_t next = stations[k + 1];
        if (rows.s(next) - rows.s(kept.back()) > far.step + sameS || turned(kept.back(), next)) kept.push_back(i);
    }
    return kept;
}

/// The road's s where its pieces meet: at stations, so that no edge of any piece runs longer
/// than the limit.
std::vector<double> pieceCuts(const std::vector<SectionRows>& sections, double length) {
    std::vector<double> cuts{0};
    double run = 0;
    for (const SectionRows& rows : sections)
        for (std::size_t i = 1; i < rows.stations(); ++i) {
            double step = 0;
            for (std::size_t e = 0; e < rows.edges(); ++e)
                step = std::max(step, (rows.point(i, e) - rows.point(i - 1, e)).magnitude());
            if (run > 0 && run + step > DeckBuilder::maxPieceLength && rows.s(i - 1) > cuts.back() + sameS) {
                cuts.push_back(rows.s(i - 1));
                run = 0;
            }
            run += step;
        }
    if (length > cuts.back() + sameS) cuts.push_back(length);
    else cuts.back() = std::max(cuts.back(), length);
    if (cuts.size() == 1) cuts.push_back(length);
    return cuts;
}

/// Everything of one road the pieces are cut from.
struct RoadParts {
    std::vector<SectionRows> sections;
    std::vector<BarrierLayout::Run> barriers;
    std::vector<PillarLayout::Column> columns;
    std::vector<ObjectBarriers::Segment> rails;
    std::vector<SignLayout::Sign> signs;
};

/// Where the deck's collision goes; none for a mesh only drawn.
struct DeckSolid {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
};

/// The decks and slabs of one section between s = `from` and s = `to`, from station to station
/// of `stations`, and their collision on `solid` if there is one.
void buildDecks(const SectionRows& rows, const std::vector<std::size_t>& stations, double from, double to,
                RoadMeshWriter& out, DeckSolid* solid) {
    std::vector<std::uint32_t> top(rows.stations() * 2), bottom(rows.stations() * 2);
    std::vector<int> solidIndex(rows.stations() * 2);
    std::size_t drawnStrip = static_cast<std::size_t>(-1);
    std::vector<bool> made(rows.stations());
    auto rowOf = [&](std::size_t strip, std::size_t i) {
        if (made[i]) return;
        made[i] = true;
        const OpenDriveRoad::Frame& f = rows.frame(i);
        const Vec3 up = f.up.toFloat();
        const Color color = deckColor(rows.lane(strip).record.type);
        for (std::size_t side = 0; side < 2; ++side) {
            const Vec3 p = rows.point(i, strip + side).toFloat();
            const Vec2 st{static_cast<float>(rows.s(i)), static_cast<float>(rows.t(i, strip + side))};
            top[2 * i + side] = out.vertex(p, up, color, st);
            bottom[2 * i + side] = out.vertex(p - up * DeckBuilder::slabDepth, -up, slabConcrete, st);
            if (!solid) continue;
            solidIndex[2 * i + side] = static_cast<int>(solid->vertices.size());
            solid->vertices.push_back(p);
        }
    };
    eachDeckQuad(rows, stations, from, to, [&](std::size_t strip, std::size_t i, std::size_t j) {
        if (strip != drawnStrip) {
            std::fill(made.begin(), made.end(), false);
            drawnStrip = strip;
        }
        rowOf(strip, i);
        rowOf(strip, j);
        const Vec3 up = (rows.frame(i).up + rows.frame(j).up).toFloat();
        const std::size_t a = 2 * i, b = 2 * i + 1, c = 2 * j + 1, d = 2 * j;
        out.quad(top[a], top[b], top[c], top[d], up);
        out.quad(bottom[a], bottom[b], bottom[c], bottom[d], -up);
        // The same diagonal as the deck index takes, so heights read from either agree.
        if (solid)
            solid->triangles.insert(solid->triangles.end(), {solidIndex[a], solidIndex[b], solidIndex[c], solidIndex[a],
                                                             solidIndex[c], solidIndex[d]});
    });
    // The slab's sides, wherever the deck ends.
    for (std::size_t edge = 0; edge < rows.edges(); ++edge) {
        const bool right = decked(rows, static_cast<long>(edge) - 1), left = decked(rows, static_cast<long>(edge));
        if (right == left) continue;
        const double outwards = right ? 1 : -1;
        std::uint32_t previousTop = 0, previousLow = 0;
        bool first = true;
        for (std::size_t i : stations) {
            if (rows.s(i) < from - sameS || rows.s(i) > to + sameS) continue;
            const OpenDriveRoad::Frame& f = rows.frame(i);
            const Vec3 normal = (f.left * outwards).toFloat(), up = f.up.toFloat();
            const Vec3 p = rows.point(i, edge).toFloat();
            const Vec2 st{static_cast<float>(rows.s(i)), static_cast<float>(rows.t(i, edge))};
            const std::uint32_t high = out.vertex(p, normal, slabConcrete, st);
            const std::uint32_t low = out.vertex(p - up * DeckBuilder::slabDepth, normal, slabConcrete, st);
            if (!first) out.quad(previousTop, high, low, previousLow, normal);
            first = false;
            previousTop = high;
            previousLow = low;
        }
    }
}

/// `run` with only the places along it that `stations` of its section keep, and its ends.
BarrierLayout::Run thinnedRun(const BarrierLayout::Run& run, const SectionRows& rows, const std::vector<std::size_t>& stations) {
    BarrierLayout::Run thinned = run;
    thinned.s.clear();
    std::size_t k = 0;
    for (std::size_t n = 0; n < run.s.size(); ++n) {
        const double s = run.s[n];
        while (k < stations.size() && rows.s(stations[k]) < s - sameS) ++k;
        const bool kept = k < stations.size() && std::abs(rows.s(stations[k]) - s) < sameS;
        if (n == 0 || n + 1 == run.s.size() || kept) thinned.s.push_back(s);
    }
    return thinned;
}

/// Draws the piece of a road between s = `from` and s = `to`: its decks from station to station
/// of `stations` (each section's; none for a section outside the piece), its barriers, pillars,
/// signs and rails; with
/// `solid`, its deck collision there, the boxes it is solid with on `boxes` and those of its
/// barriers and rails, as road `road`'s, on `barriers`.
void drawPiece(const RoadParts& parts, double from, double to, bool last,
               const std::vector<std::vector<std::size_t>>& stations, RoadMeshWriter& out,
               Mesh* marks, DeckSolid* solid, std::vector<OrientedBox>& boxes, std::size_t road,
               std::vector<DeckBuilder::BarrierBox>* barriers) {
    for (std::size_t k = 0; k < parts.sections.size(); ++k) {
        if (stations[k].empty()) continue;
        const SectionRows& rows = parts.sections[k];
        const auto& section = rows.section();
        buildDecks(rows, stations[k], from, to, out, solid);
        if (marks) MarkPainter::paint(rows, std::max(from, section.start), std::min(to, section.end), *marks);
    }
    for (const BarrierLayout::Run& run : parts.barriers) {
        const SectionRows& rows = parts.sections[run.section];
        if (stations[run.section].empty()) continue;
        BarrierLayout::build(thinnedRun(run, rows, stations[run.section]), rows, from, to, out, boxes);
    }
    if (barriers)
        for (const OrientedBox& box : boxes) barriers->push_back({road, box, ""});
    auto inPiece = [&](double s) { return s >= from && (s < to || (last && s <= to)); };
    for (const PillarLayout::Column& column : parts.columns)
        if (inPiece(column.s)) {
            boxes.push_back(PillarLayout::box(column));
            out.box(boxes.back(), pillarConcrete, {static_cast<float>(column.s), 0});
        }
    for (const SignLayout::Sign& sign : parts.signs)
        if (inPiece(sign.s)) SignLayout::build(sign, out);
    for (const ObjectBarriers::Segment& rail : parts.rails)
        if (inPiece(rail.s)) {
            boxes.push_back(rail.box);
            if (barriers) barriers->push_back({road, rail.box, rail.object});
            out.box(rail.box, railSteel, {static_cast<float>(rail.s), 0});
        }
}

/// One piece of a road; its barrier and rail boxes go on `barriers` too.
DeckBuilder::Piece buildPiece(std::size_t road, const OpenDriveRoad& record, const RoadParts& parts, int index,
                              double from, double to, bool last, std::vector<DeckBuilder::BarrierBox>& barriers) {
    DeckBuilder::Piece piece;
    piece.road = road;
    piece.roadId = record.id();
    piece.index = index;
    piece.start = from;
    piece.end = to;
    auto mesh = std::make_shared<Mesh>();
    auto marks = std::make_shared<Mesh>();
    marks->decal = true;
    DeckSolid solid;
    std::vector<OrientedBox> boxes;
    // Only the sections the piece takes in have stations to draw from.
    std::vector<std::vector<std::size_t>> stations;
    for (const SectionRows& rows : parts.sections) {
        const bool inside = rows.section().end >= from + sameS && rows.section().start <= to - sameS;
        stations.push_back(inside ? allStations(rows) : std::vector<std::size_t>{});
    }
    {
        RoadMeshWriter out(*mesh);
        drawPiece(parts, from, to, last, stations, out, marks.get(), &solid, boxes, road, &barriers);
    }
    piece.decks = PreparedMesh::build(solid.vertices, solid.triangles);
    piece.solids = PreparedBoxes::build(boxes);
    // Each coarser version hangs on the one before, the farthest last.
    mesh->fitBounds();
    Mesh* nearer = mesh.get();
    for (const Distance& far : distances) {
        for (std::size_t k = 0; k < stations.size(); ++k)
            if (!stations[k].empty()) stations[k] = distantStations(parts.sections[k], stations[k], from, to, far);
        auto distant = std::make_shared<Mesh>();
        {
            RoadMeshWriter out(*distant);
            std::vector<OrientedBox> unused;
            drawPiece(parts, from, to, last, stations, out, nullptr, nullptr, unused, road, nullptr);
        }
        distant->fitBounds();
        nearer->coarserFrom = far.from;
        nearer->coarser = distant;
        nearer = distant.get();
    }
    marks->fitBounds();
    marks->coarser = std::make_shared<Mesh>();
    marks->coarserFrom = marksReach;
    piece.mesh = std::move(mesh);
    piece.marks = std::move(marks);
    return piece;
}

}  // namespace

DeckBuilder::Result DeckBuilder::build(const OpenDriveNetwork& network) {
    const auto& roads = network.roads();
    std::vector<RoadParts> parts(roads.size());
    auto decks = std::make_shared<DeckIndex>();
    for (std::size_t r = 0; r < roads.size(); ++r) {
        for (std::size_t k = 0; k < roads[r].sections().size(); ++k) parts[r].sections.emplace_back(roads[r], k);
        for (const SectionRows& rows : parts[r].sections)
            eachDeckQuad(rows, allStations(rows), rows.section().start, rows.section().end,
                         [&](std::size_t strip, std::size_t i, std::size_t j) {
                const DeckIndex::Owner owner{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(rows.sectionIndex()),
                                             rows.lane(strip).record.id, LaneKinds::driven(rows.lane(strip).record.type)};
                const Vec3 a = rows.point(i, strip).toFloat(), b = rows.point(i, strip + 1).toFloat(),
                           c = rows.point(j, strip + 1).toFloat(), d = rows.point(j, strip).toFloat();
                decks->add({a, b, c, owner});
                decks->add({a, c, d, owner});
            });
    }
    decks->finish();

    Result result;
    for (std::size_t r = 0; r < roads.size(); ++r) {
        RoadParts& road = parts[r];
        road.barriers = BarrierLayout::lay(road.sections, *decks);
        road.columns = PillarLayout::lay(r, road.sections, *decks, slabDepth);
        for (const PillarLayout::Column& pole : PillarLayout::poles(r, roads[r])) road.columns.push_back(pole);
        road.signs = SignLayout::lay(r, roads[r]);
        for (const SignLayout::Sign& sign : road.signs) road.columns.push_back(SignLayout::pole(sign));
        road.rails = ObjectBarriers::lay(roads[r]);
        const std::vector<double> cuts = pieceCuts(road.sections, roads[r].length());
        for (std::size_t p = 0; p + 1 < cuts.size(); ++p)
            result.pieces.push_back(buildPiece(r, roads[r], road, static_cast<int>(p), cuts[p], cuts[p + 1],
                                               p + 2 == cuts.size(), result.barriers));
        for (const auto& column : road.columns) result.columns.push_back(column);
        for (const BarrierLayout::Run& run : road.barriers)
            for (const auto& lamp : BarrierLayout::lamps(r, run, road.sections[run.section], roadLampSpacing))
                result.lamps.push_back(lamp);
    }
    result.decks = std::move(decks);
    return result;
}

}  // namespace freerun
