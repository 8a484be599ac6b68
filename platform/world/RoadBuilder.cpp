#include "platform/world/RoadBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scenes/SceneError.h"

namespace freerun {

namespace {

constexpr double degrees = std::numbers::pi / 180;
// The dense walk along each curve segment, from which the cross-sections are picked.
constexpr double denseSpacing = 0.2;
constexpr float maxBankStepDegrees = 1;
// A last cross-section closer than this to the end is dropped: it would make sliver triangles.
constexpr float minLastStep = 0.5f;
// Over this length from a joined end, a road bends towards the shared cross-section.
constexpr float joinBlendLength = 20;
constexpr float laneLineWidth = 0.15f;
constexpr float laneLineLift = 0.02f;
constexpr float edgeLineInset = 0.3f;
// Pillars stop short of decks lower than this above the ground.
constexpr float minPillarHeight = 0.5f;

constexpr Color asphalt{0.16f, 0.16f, 0.18f, 1};
constexpr Color paint{0.92f, 0.92f, 0.88f, 1};
constexpr Color barrierConcrete{0.74f, 0.74f, 0.71f, 1};
constexpr Color slabConcrete{0.58f, 0.58f, 0.56f, 1};
constexpr Color pillarConcrete{0.52f, 0.52f, 0.5f, 1};

/// Curve arithmetic runs in double: arc lengths summed over kilometres of short steps.
struct D3 {
    double x = 0, y = 0, z = 0;
    D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double length() const { return std::sqrt(x * x + y * y + z * z); }
    D3 unit() const { return *this * (1 / length()); }
    static D3 of(Vec3 v) { return {v.x, v.y, v.z}; }
    static D3 cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    Vec3 vec() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};

/// A point of the dense walk along a centre line.
struct CurvePoint {
    double distance;
    D3 position;
    double banking;
};

/// The centripetal Catmull-Rom curve through a road's points, walked densely by arc length.
/// An open road's ends get mirrored neighbours, so it leaves its end points straight on.
std::vector<CurvePoint> walkCurve(const RoadDescription::Road& road) {
    const auto& points = road.points;
    const int n = static_cast<int>(points.size());
    auto control = [&](int i) {
        if (road.loop) return D3::of(points[static_cast<std::size_t>((i % n + n) % n)]);
        if (i < 0) return D3::of(points[0]) * 2 - D3::of(points[1]);
        if (i >= n) return D3::of(points[n - 1]) * 2 - D3::of(points[n - 2]);
        return D3::of(points[static_cast<std::size_t>(i)]);
    };
    auto bankAt = [&](int i) { return static_cast<double>(road.banking[static_cast<std::size_t>(i % n)]); };

    std::vector<CurvePoint> walk{{0, control(0), bankAt(0)}};
    const int segments = road.loop ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        D3 p0 = control(i - 1), p1 = control(i), p2 = control(i + 1), p3 = control(i + 2);
        double t0 = 0, t1 = t0 + std::sqrt((p1 - p0).length()), t2 = t1 + std::sqrt((p2 - p1).length()),
               t3 = t2 + std::sqrt((p3 - p2).length());
        auto at = [&](double t) {
            D3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
            D3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
            D3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
            D3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
            D3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
            return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
        };
        const int steps = std::max(4, static_cast<int>(std::ceil((p2 - p1).length() / denseSpacing)));
        const std::size_t first = walk.size();
        const double startDistance = walk.back().distance;
        for (int k = 1; k <= steps; ++k) {
            // The segment's end is the control point itself, so the curve passes through it exactly.
            D3 p = k == steps ? p2 : at(t1 + (t2 - t1) * k / steps);
            walk.push_back({walk.back().distance + (p - walk.back().position).length(), p, 0});
        }
        const double span = walk.back().distance - startDistance;
        for (std::size_t k = first; k < walk.size(); ++k) {
            double f = (walk[k].distance - startDistance) / span;
            walk[k].banking = bankAt(i) + (bankAt(i + 1) - bankAt(i)) * f;
        }
    }
    return walk;
}

/// The direction of the curve at walk point `k`.
D3 tangentAt(const std::vector<CurvePoint>& walk, std::size_t k, bool loop) {
    const std::size_t last = walk.size() - 1;
    if (loop && (k == 0 || k == last)) return (walk[1].position - walk[last - 1].position).unit();
    std::size_t before = k == 0 ? 0 : k - 1, after = k == last ? last : k + 1;
    return (walk[after].position - walk[before].position).unit();
}

/// The deck's cross-section at a point of the centre line: level across, tilted with the climb,
/// then rolled by the banking so that positive banking lowers the right-hand edge.
RoadBuilder::Frame frameAt(D3 centre, D3 tangent, double bankingDegrees, double distance) {
    double level = std::hypot(tangent.x, tangent.z);
    D3 flatRight = D3{tangent.z, 0, -tangent.x} * (1 / level);
    D3 curveUp = D3::cross(tangent, flatRight);
    double c = std::cos(bankingDegrees * degrees), s = std::sin(bankingDegrees * degrees);
    RoadBuilder::Frame f;
    f.distance = static_cast<float>(distance);
    f.centre = centre.vec();
    f.forward = tangent.vec();
    f.right = (flatRight * c - curveUp * s).vec();
    f.up = (curveUp * c + flatRight * s).vec();
    f.bankingDegrees = static_cast<float>(bankingDegrees);
    return f;
}

float angleBetween(D3 a, D3 b) {
    double cosine = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) / degrees);
}

/// Cross-sections about every `maxStep`, closer where the heading or the banking turns.
RoadBuilder::Road sampleRoad(const RoadDescription::Road& spec, const std::string& file) {
    std::vector<CurvePoint> walk = walkCurve(spec);
    const std::size_t last = walk.size() - 1;
    std::vector<D3> tangents(walk.size());
    for (std::size_t k = 0; k < walk.size(); ++k) {
        tangents[k] = tangentAt(walk, k, spec.loop);
        if (std::abs(tangents[k].y) > std::hypot(tangents[k].x, tangents[k].z))
            throw SceneError(file + ": road \"" + spec.name + "\": climbs steeper than 1 in 1 at " +
                             std::to_string(static_cast<int>(walk[k].distance)) + " m along it");
    }

    std::vector<std::size_t> picked{0};
    for (std::size_t k = 1; k < last; ++k) {
        std::size_t from = picked.back();
        bool tooFar = walk[k].distance - walk[from].distance > RoadBuilder::maxStep ||
                      angleBetween(tangents[k], tangents[from]) > RoadBuilder::maxTurnDegrees ||
                      std::abs(walk[k].banking - walk[from].banking) > maxBankStepDegrees;
        if (tooFar) picked.push_back(k - 1 > from ? k - 1 : k);
    }
    if (picked.size() > 1 && walk[last].distance - walk[picked.back()].distance < minLastStep) picked.pop_back();
    picked.push_back(last);

    RoadBuilder::Road road;
    road.name = spec.name;
    road.width = spec.width;
    road.lanes = spec.lanes;
    road.loop = spec.loop;
    road.length = static_cast<float>(walk[last].distance);
    road.frames.reserve(picked.size());
    for (std::size_t k : picked)
        road.frames.push_back(frameAt(walk[k].position, tangents[k], walk[k].banking, walk[k].distance));
    if (spec.loop) {
        // The seam shares one cross-section exactly.
        road.frames.back() = road.frames.front();
        road.frames.back().distance = road.length;
    }
    return road;
}

/// An open road's start or end.
struct RoadEnd {
    std::size_t road;
    bool atEnd;
};

/// Ends of roads that meet take one shared cross-section, halfway between them; each road bends
/// its last metres towards it, so the decks and barriers meet without a step.
void joinEnds(std::vector<RoadBuilder::Road>& roads) {
    std::vector<RoadEnd> ends;
    for (std::size_t r = 0; r < roads.size(); ++r)
        if (!roads[r].loop) ends.insert(ends.end(), {{r, false}, {r, true}});
    auto frameOf = [&](RoadEnd e) -> RoadBuilder::Frame& {
        auto& frames = roads[e.road].frames;
        return e.atEnd ? frames.back() : frames.front();
    };
    struct Pair {
        float gap;
        std::size_t a, b;
    };
    std::vector<Pair> pairs;
    for (std::size_t a = 0; a < ends.size(); ++a)
        for (std::size_t b = a + 1; b < ends.size(); ++b) {
            if (ends[a].road == ends[b].road && ends[a].atEnd == ends[b].atEnd) continue;
            // A road's own two ends close it into a circuit only if it is long enough to be one.
            if (ends[a].road == ends[b].road && roads[ends[a].road].length < 2 * joinBlendLength) continue;
            float gap = (frameOf(ends[a]).centre - frameOf(ends[b]).centre).magnitude();
            if (gap <= RoadBuilder::joinDistance) pairs.push_back({gap, a, b});
        }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.gap < y.gap; });

    std::vector<bool> taken(ends.size(), false);
    for (const Pair& p : pairs) {
        if (taken[p.a] || taken[p.b]) continue;
        RoadEnd ea = ends[p.a], eb = ends[p.b];
        RoadBuilder::Frame fa = frameOf(ea), fb = frameOf(eb);
        // One road runs on into the other, or both run into (or out of) the meeting point.
        double along = ea.atEnd != eb.atEnd ? 1 : -1;
        D3 forward = D3::of(fa.forward) + D3::of(fb.forward) * along;
        if (forward.length() < 0.5) continue;  // they double back on each other: no join
        forward = forward.unit();
        double banking = (fa.bankingDegrees + fb.bankingDegrees * along) / 2;
        D3 centre = (D3::of(fa.centre) + D3::of(fb.centre)) * 0.5;
        taken[p.a] = taken[p.b] = true;

        RoadBuilder::Frame shared = frameAt(centre, forward, banking, 0);
        RoadBuilder::Frame mirrored = shared;
        mirrored.forward = -shared.forward;
        mirrored.right = -shared.right;
        mirrored.bankingDegrees = -shared.bankingDegrees;
        auto meet = [&](RoadEnd e, const RoadBuilder::Frame& section) {
            RoadBuilder::Road& road = roads[e.road];
            RoadBuilder::Frame& endFrame = frameOf(e);
            Vec3 shift = section.centre - endFrame.centre;
            float blend = std::min(joinBlendLength, road.length / 2);
            for (RoadBuilder::Frame& f : road.frames) {
                float fromEnd = e.atEnd ? road.length - f.distance : f.distance;
                if (fromEnd < blend) f.centre += shift * (1 - fromEnd / blend);
            }
            float distance = endFrame.distance;
            endFrame = section;
            endFrame.distance = distance;
        };
        meet(ea, shared);
        meet(eb, along > 0 ? shared : mirrored);
    }
}

/// Where a piece's cross-sections begin and end, as frame indices; no piece longer than
/// `maxPieceLength`.
std::vector<std::size_t> pieceCuts(const RoadBuilder::Road& road) {
    const std::size_t last = road.frames.size() - 1;
    // Each cut falls on the last cross-section at or before its even share of the length, so a
    // piece may run up to one step past its share; the share leaves room for that step.
    const float share = RoadBuilder::maxPieceLength - RoadBuilder::maxStep;
    const int count = std::max(1, static_cast<int>(std::ceil(road.length / share)));
    std::vector<std::size_t> cuts{0};
    std::size_t k = 0;
    for (int piece = 1; piece < count; ++piece) {
        float target = road.length * static_cast<float>(piece) / static_cast<float>(count);
        while (k + 1 < last && road.frames[k + 1].distance <= target) ++k;
        if (k > cuts.back()) cuts.push_back(k);
    }
    cuts.push_back(last);
    return cuts;
}

/// The points of one cross-section that the solid surfaces and the render mesh share.
struct Section {
    Vec3 leftEdge, rightEdge;              // where the deck meets the barriers
    Vec3 leftTop, leftOuterTop, leftOuter;  // the left barrier, inner top to outer foot
    Vec3 rightTop, rightOuterTop, rightOuter;

    Section(const RoadBuilder::Frame& f, float width) {
        const float half = width / 2;
        const Vec3 up = f.up * RoadBuilder::barrierHeight, out = f.right * RoadBuilder::barrierThickness;
        leftEdge = f.centre - f.right * half;
        rightEdge = f.centre + f.right * half;
        leftTop = leftEdge + up;
        leftOuterTop = leftEdge - out + up;
        leftOuter = leftEdge - out;
        rightTop = rightEdge + up;
        rightOuterTop = rightEdge + out + up;
        rightOuter = rightEdge + out;
    }
};

void buildCollision(const RoadBuilder::Road& road, bool barriers, std::size_t from, std::size_t to,
                    RoadBuilder::Piece& piece) {
    const int columns = barriers ? 8 : 2;
    piece.vertices.reserve((to - from + 1) * static_cast<std::size_t>(columns));
    for (std::size_t i = from; i <= to; ++i) {
        Section s(road.frames[i], road.width);
        piece.vertices.insert(piece.vertices.end(), {s.leftEdge, s.rightEdge});
        if (barriers)
            piece.vertices.insert(piece.vertices.end(), {s.leftTop, s.leftOuterTop, s.leftOuter, s.rightTop,
                                                         s.rightOuterTop, s.rightOuter});
    }
    // Column pairs along the road: the deck, then each barrier's inner face, top and outer face.
    static constexpr int strips[7][2] = {{0, 1}, {0, 2}, {2, 3}, {3, 4}, {1, 5}, {5, 6}, {6, 7}};
    const int stripCount = barriers ? 7 : 1;
    const int rows = static_cast<int>(to - from);
    piece.triangles.reserve(static_cast<std::size_t>(rows * stripCount * 6));
    for (int row = 0; row < rows; ++row) {
        const int here = row * columns, next = here + columns;
        for (int s = 0; s < stripCount; ++s) {
            const int a = strips[s][0], b = strips[s][1];
            piece.triangles.insert(piece.triangles.end(), {here + a, next + a, next + b, here + a, next + b, here + b});
        }
    }
}

/// Appends render geometry, each triangle wound as Mesh says: (b − a) × (c − a) along its normal.
class MeshWriter {
public:
    explicit MeshWriter(Mesh& mesh) : mesh_(mesh) {}

    /// A band along the road: at each frame, between the two points `edges` gives, facing `normal`.
    template <class Edges, class Normal>
    void band(const std::vector<RoadBuilder::Frame>& frames, std::size_t from, std::size_t to, Color color,
              Edges edges, Normal normal) {
        const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
        for (std::size_t i = from; i <= to; ++i) {
            auto [a, b] = edges(frames[i]);
            Vec3 n = normal(frames[i]);
            vertex(a, n, color);
            vertex(b, n, color);
        }
        for (std::uint32_t row = 0; row < to - from; ++row) {
            std::uint32_t a0 = base + 2 * row, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
            quad(a0, a1, b1, b0, normal(frames[from + row]));
        }
    }

    /// A flat four-cornered face, corners in order round its edge.
    void face(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal, Color color) {
        const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
        for (Vec3 p : {p0, p1, p2, p3}) vertex(p, normal, color);
        quad(base, base + 1, base + 2, base + 3, normal);
    }

private:
    void vertex(Vec3 p, Vec3 n, Color c) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(c);
    }
    void quad(std::uint32_t q0, std::uint32_t q1, std::uint32_t q2, std::uint32_t q3, Vec3 normal) {
        const auto& p = mesh_.positions;
        Vec3 facing = Vec3::cross(p[q1] - p[q0], p[q2] - p[q0]) + Vec3::cross(p[q2] - p[q0], p[q3] - p[q0]);
        if (Vec3::dot(facing, normal) < 0) std::swap(q1, q3);
        mesh_.indices.insert(mesh_.indices.end(), {q0, q1, q2, q0, q2, q3});
    }

    Mesh& mesh_;
};

using EdgePair = std::pair<Vec3, Vec3>;

void buildRender(const RoadBuilder::Road& road, const RoadDescription::Road& spec, std::size_t from,
                 std::size_t to, Mesh& mesh) {
    MeshWriter out(mesh);
    const auto& frames = road.frames;
    const float width = road.width, half = width / 2;
    auto up = [](const RoadBuilder::Frame& f) { return f.up; };
    auto down = [](const RoadBuilder::Frame& f) { return -f.up; };
    auto right = [](const RoadBuilder::Frame& f) { return f.right; };
    auto left = [](const RoadBuilder::Frame& f) { return -f.right; };

    out.band(frames, from, to, asphalt, [&](const auto& f) {
        Section s(f, width);
        return EdgePair{s.leftEdge, s.rightEdge};
    }, up);

    std::vector<float> lines{-half + edgeLineInset, half - edgeLineInset};
    for (int lane = 1; lane < road.lanes; ++lane)
        lines.push_back(-half + width * static_cast<float>(lane) / static_cast<float>(road.lanes));
    for (float offset : lines)
        out.band(frames, from, to, paint, [&](const auto& f) {
            Vec3 lift = f.up * laneLineLift;
            return EdgePair{f.centre + f.right * (offset - laneLineWidth / 2) + lift,
                            f.centre + f.right * (offset + laneLineWidth / 2) + lift};
        }, up);

    const float slab = spec.pillars ? RoadBuilder::slabDepth : 0;
    if (spec.barriers) {
        // Each barrier's inner face, top and outer face, with its normal as parts of right and up.
        struct BarrierFace {
            Vec3 Section::*from;
            Vec3 Section::*to;
            float right, up;
        };
        static constexpr BarrierFace faces[] = {
            {&Section::leftEdge, &Section::leftTop, 1, 0},       {&Section::leftTop, &Section::leftOuterTop, 0, 1},
            {&Section::leftOuterTop, &Section::leftOuter, -1, 0}, {&Section::rightEdge, &Section::rightTop, -1, 0},
            {&Section::rightTop, &Section::rightOuterTop, 0, 1},  {&Section::rightOuterTop, &Section::rightOuter, 1, 0},
        };
        for (const BarrierFace& face : faces)
            out.band(frames, from, to, barrierConcrete, [&](const auto& f) {
                Section s(f, width);
                return EdgePair{s.*face.from, s.*face.to};
            }, [&](const auto& f) { return f.right * face.right + f.up * face.up; });
    }
    if (slab > 0) {
        auto outerLeft = [&](const RoadBuilder::Frame& f) {
            Section s(f, width);
            return spec.barriers ? s.leftOuter : s.leftEdge;
        };
        auto outerRight = [&](const RoadBuilder::Frame& f) {
            Section s(f, width);
            return spec.barriers ? s.rightOuter : s.rightEdge;
        };
        out.band(frames, from, to, slabConcrete, [&](const auto& f) {
            return EdgePair{outerLeft(f), outerLeft(f) - f.up * slab};
        }, left);
        out.band(frames, from, to, slabConcrete, [&](const auto& f) {
            return EdgePair{outerRight(f), outerRight(f) - f.up * slab};
        }, right);
        out.band(frames, from, to, slabConcrete, [&](const auto& f) {
            return EdgePair{outerLeft(f) - f.up * slab, outerRight(f) - f.up * slab};
        }, down);
    }
}

/// Square columns from inside the slab down to the ground, every `pillarSpacing` along the road,
/// the first half a spacing in so that joined roads do not double them up.
void buildPillars(const RoadBuilder::Road& road, float start, float end, bool lastPiece, Mesh& mesh) {
    MeshWriter out(mesh);
    const float halfSide = std::min(1.0f, road.width / 6);
    const float spacing = RoadBuilder::pillarSpacing;
    const int first = static_cast<int>(std::ceil((start - spacing / 2) / spacing));
    for (int k = std::max(0, first);; ++k) {
        float distance = spacing / 2 + static_cast<float>(k) * spacing;
        if (distance > end || (distance == end && !lastPiece) || distance > road.length) break;
        if (distance < start) continue;
        RoadBuilder::Frame f = road.at(distance);
        float top = f.centre.y - RoadBuilder::slabDepth / 2;
        if (f.centre.y - RoadBuilder::slabDepth < minPillarHeight) continue;
        Vec3 along = Vec3{f.forward.x, 0, f.forward.z}.normalized();
        Vec3 across{along.z, 0, -along.x};
        Vec3 foot{f.centre.x, 0, f.centre.z};
        Vec3 rise{0, top, 0};
        for (Vec3 side : {along, -along, across, -across}) {
            Vec3 other = Vec3::cross(Vec3{0, 1, 0}, side) * halfSide;
            Vec3 mid = foot + side * halfSide;
            out.face(mid - other, mid + other, mid + other + rise, mid - other + rise, side, pillarConcrete);
        }
    }
}

}  // namespace

float RoadBuilder::Frame::heading() const {
    float yaw = static_cast<float>(std::atan2(forward.x, forward.z) / degrees);
    return yaw < 0 ? yaw + 360 : yaw;
}

RoadBuilder::Frame RoadBuilder::Road::at(float distance) const {
    float d = loop ? std::fmod(distance, length) : std::clamp(distance, 0.0f, length);
    if (d < 0) d += length;
    auto after = std::upper_bound(frames.begin(), frames.end(), d,
                                  [](float value, const Frame& f) { return value < f.distance; });
    if (after == frames.begin()) return frames.front();
    if (after == frames.end()) return frames.back();
    const Frame& a = *(after - 1);
    const Frame& b = *after;
    float t = (d - a.distance) / (b.distance - a.distance);
    Frame f;
    f.distance = d;
    f.centre = a.centre + (b.centre - a.centre) * t;
    f.forward = (a.forward + (b.forward - a.forward) * t).normalized();
    f.right = (a.right + (b.right - a.right) * t).normalized();
    f.up = (a.up + (b.up - a.up) * t).normalized();
    f.bankingDegrees = a.bankingDegrees + (b.bankingDegrees - a.bankingDegrees) * t;
    return f;
}

const RoadBuilder::Road* RoadBuilder::Result::road(const std::string& name) const {
    for (const Road& r : roads)
        if (r.name == name) return &r;
    return nullptr;
}

RoadBuilder::Result RoadBuilder::build(const RoadDescription& description) {
    Result result;
    const auto& specs = description.roads();
    for (const auto& spec : specs) result.roads.push_back(sampleRoad(spec, description.file()));
    joinEnds(result.roads);

    for (std::size_t r = 0; r < specs.size(); ++r) {
        const Road& road = result.roads[r];
        std::vector<std::size_t> cuts = pieceCuts(road);
        for (std::size_t p = 0; p + 1 < cuts.size(); ++p) {
            Piece piece;
            piece.road = road.name;
            piece.index = static_cast<int>(p);
            piece.start = road.frames[cuts[p]].distance;
            piece.end = road.frames[cuts[p + 1]].distance;
            buildCollision(road, specs[r].barriers, cuts[p], cuts[p + 1], piece);
            auto mesh = std::make_shared<Mesh>();
            buildRender(road, specs[r], cuts[p], cuts[p + 1], *mesh);
            if (specs[r].pillars) buildPillars(road, piece.start, piece.end, p + 2 == cuts.size(), *mesh);
            mesh->fitBounds();
            piece.mesh = std::move(mesh);
            result.pieces.push_back(std::move(piece));
        }
    }
    return result;
}

}  // namespace freerun
