#include "platform/world/MarkPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/world/LaneKinds.h"
#include "platform/world/RoadMeshWriter.h"

namespace freerun {

namespace {

using Doc = OpenDriveDocument;

/// One painted line of a mark: its centre's offset from the edge in t, its width, and its dashes.
struct Line {
    double offset = 0, width = 0;
    double dash = 0, gap = 0;  // both zero for a solid line
};

Color paintOf(const std::string& color) {
    if (color == "yellow") return {0.93f, 0.74f, 0.16f, 1};
    if (color == "red") return {0.78f, 0.16f, 0.13f, 1};
    if (color == "blue") return {0.16f, 0.35f, 0.78f, 1};
    if (color == "green") return {0.2f, 0.62f, 0.26f, 1};
    if (color == "orange") return {0.95f, 0.5f, 0.12f, 1};
    return {0.92f, 0.92f, 0.88f, 1};
}

/// The lines of `mark` on an edge. A double mark is named from the inside (the centre line's side)
/// out; `outwards` is the sign of t away from the centre line.
std::vector<Line> linesOf(const Doc::RoadMark& mark, double outwards) {
    const double w = mark.width > 0 ? mark.width : 0.12;
    const Line solid{0, w, 0, 0}, broken{0, w, MarkPainter::dashLength, MarkPainter::dashGap};
    auto pair = [&](Line inside, Line outside) {
        inside.offset = -w * outwards;
        outside.offset = w * outwards;
        return std::vector<Line>{inside, outside};
    };
    const std::string& type = mark.type;
    if (type == "solid") return {solid};
    if (type == "broken") return {broken};
    if (type == "solid solid") return pair(solid, solid);
    if (type == "solid broken") return pair(solid, broken);
    if (type == "broken solid") return pair(broken, solid);
    if (type == "broken broken") return pair(broken, broken);
    if (type == "botts dots") return {{0, std::max(w, 0.15), MarkPainter::dotLength, MarkPainter::dotGap}};
    return {};
}

/// Paints one line over [from, to] of the section as one strip, through the stations between.
void paintStretch(const SectionRows& rows, std::size_t edge, const Line& line, double from, double to, Color color,
                  RoadMeshWriter& out) {
    if (to - from < 1e-3) return;
    std::uint32_t previousLeft = 0, previousRight = 0;
    Vec3 previousNormal;
    bool first = true;
    auto row = [&](double s, std::optional<std::size_t> station) {
        const OpenDriveRoad::Frame f = station ? rows.frame(*station) : rows.road().frame(s);
        const double t = (station ? rows.t(*station, edge) : rows.tAt(edge, s)) + line.offset;
        const Vec3d lift = f.up * MarkPainter::lift;
        const Vec3 normal = f.up.toFloat();
        const double half = line.width / 2;
        const auto fs = static_cast<float>(s);
        const std::uint32_t right = out.vertex((f.point + f.left * (t - half) + lift).toFloat(), normal, color,
                                               {fs, static_cast<float>(t - half)});
        const std::uint32_t left = out.vertex((f.point + f.left * (t + half) + lift).toFloat(), normal, color,
                                              {fs, static_cast<float>(t + half)});
        if (!first) out.quad(previousRight, right, left, previousLeft, normal + previousNormal);
        first = false;
        previousLeft = left;
        previousRight = right;
        previousNormal = normal;
    };
    row(from, std::nullopt);
    for (std::size_t i = 0; i < rows.stations(); ++i)
        if (rows.s(i) > from + 1e-6 && rows.s(i) < to - 1e-6) row(rows.s(i), i);
    row(to, std::nullopt);
}

void paintLine(const SectionRows& rows, std::size_t edge, const Line& line, double start, double end, double from,
               double to, Color color, RoadMeshWriter& out) {
    const double a = std::max(start, from), b = std::min(end, to);
    if (b <= a) return;
    if (line.dash <= 0) return paintStretch(rows, edge, line, a, b, color, out);
    // Dashes keep their places from the mark's own start, whichever piece of road paints them.
    const double cycle = line.dash + line.gap;
    for (double d = start + std::floor((a - start) / cycle) * cycle; d < b; d += cycle)
        paintStretch(rows, edge, line, std::max(d, a), std::min(d + line.dash, b), color, out);
}

/// Whether the lane of `strip` has a deck; strips beyond the outermost lanes have none.
bool deckedStrip(const SectionRows& rows, long strip) {
    return strip >= 0 && strip < static_cast<long>(rows.strips()) &&
           LaneKinds::decked(rows.lane(static_cast<std::size_t>(strip)).record.type);
}

}  // namespace

void MarkPainter::paint(const SectionRows& rows, double from, double to, Mesh& marks) {
    RoadMeshWriter out(marks);
    const auto& section = rows.section();
    auto paintMarks = [&](const std::vector<Doc::RoadMark>& list, double recordStart, std::size_t edge) {
        const auto e = static_cast<long>(edge);
        if (!deckedStrip(rows, e - 1) && !deckedStrip(rows, e)) return;
        const double outwards = edge >= rows.rightLanes() ? 1 : -1;
        for (std::size_t m = 0; m < list.size(); ++m) {
            const double start = std::max(section.start, recordStart + list[m].sOffset);
            const double end = m + 1 < list.size() ? recordStart + list[m + 1].sOffset : section.end;
            for (const Line& line : linesOf(list[m], outwards))
                paintLine(rows, edge, line, start, std::min(end, section.end), from, to, paintOf(list[m].color), out);
        }
    };
    paintMarks(section.centerMarks, section.centerRecordStart, rows.rightLanes());
    for (std::size_t strip = 0; strip < rows.strips(); ++strip) {
        const OpenDriveRoad::Lane& lane = rows.lane(strip);
        paintMarks(lane.record.roadMarks, lane.recordStart, rows.outerEdge(strip));
    }
}

}  // namespace freerun
