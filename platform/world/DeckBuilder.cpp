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

/// Calls `quad(strip, i)` for each stretch of deck from station i to i + 1 with both in [from, to].
template <typename Quad>
void eachDeckQuad(const SectionRows& rows, double from, double to, Quad&& quad) {
    for (std::size_t strip = 0; strip < rows.strips(); ++strip) {
        if (!LaneKinds::decked(rows.lane(strip).record.type)) continue;
        for (std::size_t i = 0; i + 1 < rows.stations(); ++i) {
            if (rows.s(i) < from - sameS || rows.s(i + 1) > to + sameS) continue;
            const double here = rows.t(i, strip + 1) - rows.t(i, strip), next = rows.t(i + 1, strip + 1) - rows.t(i + 1, strip);
            if (here < noWidth && next < noWidth) continue;
            quad(strip, i);
        }
    }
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

/// The decks, slabs and deck collision of one section between s = `from` and s = `to`.
void buildDecks(const SectionRows& rows, double from, double to, RoadMeshWriter& out, std::vector<Vec3>& solidVertices,
                std::vector<int>& solidTriangles) {
    std::vector<std::uint32_t> top(rows.stations() * 2), bottom(rows.stations() * 2);
    std::vector<int> solid(rows.stations() * 2);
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
            solid[2 * i + side] = static_cast<int>(solidVertices.size());
            solidVertices.push_back(p);
        }
    };
    eachDeckQuad(rows, from, to, [&](std::size_t strip, std::size_t i) {
        if (strip != drawnStrip) {
            std::fill(made.begin(), made.end(), false);
            drawnStrip = strip;
        }
        rowOf(strip, i);
        rowOf(strip, i + 1);
        const Vec3 up = (rows.frame(i).up + rows.frame(i + 1).up).toFloat();
        const std::size_t a = 2 * i, b = 2 * i + 1, c = 2 * i + 3, d = 2 * i + 2;
        out.quad(top[a], top[b], top[c], top[d], up);
        out.quad(bottom[a], bottom[b], bottom[c], bottom[d], -up);
        // The same diagonal as the deck index takes, so heights read from either agree.
        solidTriangles.insert(solidTriangles.end(), {solid[a], solid[b], solid[c], solid[a], solid[c], solid[d]});
    });
    // The slab's sides, wherever the deck ends.
    for (std::size_t edge = 0; edge < rows.edges(); ++edge) {
        const bool right = decked(rows, static_cast<long>(edge) - 1), left = decked(rows, static_cast<long>(edge));
        if (right == left) continue;
        const double outwards = right ? 1 : -1;
        std::uint32_t previousTop = 0, previousLow = 0;
        bool first = true;
        for (std::size_t i = 0; i < rows.stations(); ++i) {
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
    RoadMeshWriter out(*mesh);
    std::vector<Vec3> solidVertices;
    std::vector<int> solidTriangles;
    std::vector<OrientedBox> boxes;
    for (const SectionRows& rows : parts.sections) {
        const auto& section = rows.section();
        if (section.end < from + sameS || section.start > to - sameS) continue;
        buildDecks(rows, from, to, out, solidVertices, solidTriangles);
        MarkPainter::paint(rows, std::max(from, section.start), std::min(to, section.end), *marks);
    }
    for (const BarrierLayout::Run& run : parts.barriers)
        BarrierLayout::build(run, parts.sections[run.section], from, to, out, boxes);
    for (const OrientedBox& box : boxes) barriers.push_back({road, box, ""});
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
            barriers.push_back({road, rail.box, rail.object});
            out.box(rail.box, railSteel, {static_cast<float>(rail.s), 0});
        }
    piece.decks = PreparedMesh::build(solidVertices, solidTriangles);
    piece.solids = PreparedBoxes::build(boxes);
    mesh->fitBounds();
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
            eachDeckQuad(rows, rows.section().start, rows.section().end, [&](std::size_t strip, std::size_t i) {
                const DeckIndex::Owner owner{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(rows.sectionIndex()),
                                             rows.lane(strip).record.id, LaneKinds::driven(rows.lane(strip).record.type)};
                const Vec3 a = rows.point(i, strip).toFloat(), b = rows.point(i, strip + 1).toFloat(),
                           c = rows.point(i + 1, strip + 1).toFloat(), d = rows.point(i + 1, strip).toFloat();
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
