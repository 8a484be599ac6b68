/*
 * Turns a CitySpec and the roads' clearance map into a CityPlan. The entry point clips the water,
 * tiles the ground, cuts the extent into streets along both axes and passes each block that
 * remains to fillBlock, which makes it a park, a plaza or rows of lots for build. Density at the
 * block's middle steers lot sizes, heights and colours, and a ceiling from roads and sightlines is
 * asked for before a building or tree goes up. One BlockRandom per block is handed down by
 * reference, so an added or reordered draw changes what follows it in that block but not the other
 * blocks.
 */
#include "platform/world/CityGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/world/ClearanceMap.h"

namespace freerun {

namespace {

constexpr float streetWidth = 14;
constexpr float avenueWidth = 24;
// How far a centre's pull on height and density reaches.
constexpr float centreReach = 2300;
// Towards the extent's edges the city thins out over this distance.
constexpr float edgeFade = 900;
constexpr float groundTile = 320;

/// Random numbers of one block, from the city's seed and the block's place in the grid, so that
/// a block stays as it is whatever the others do.
class BlockRandom {
public:
    BlockRandom(std::uint32_t seed, int column, int row) {
        std::seed_seq seeds{seed, static_cast<std::uint32_t>(column) * 73856093u, static_cast<std::uint32_t>(row) * 19349663u};
        engine_.seed(seeds);
    }
    /// Uniform in [a, b).
    float between(float a, float b) {
        // A 32-bit word divided by 2^32: 2147483648 gives 0.5, so between(6, 12) gives 9. The
        // standard fixes what mt19937 and seed_seq put out but not what uniform_real_distribution
        // does, so the sum done by hand keeps the draws the same from one library to another.
        return a + (b - a) * static_cast<float>(static_cast<double>(engine_()) / 4294967296.0);
    }
    bool chance(float p) { return between(0, 1) < p; }

private:
    std::mt19937 engine_;
};

float lerp(float a, float b, float t) { return a + (b - a) * t; }

/// The cuts between blocks along one axis, with the street width at each.
std::vector<std::pair<float, float>> streets(float from, float to, std::uint32_t seed) {
    std::vector<std::pair<float, float>> cuts;
    // Blocks count their columns from 0, so column -1 keeps these draws apart from a block's under
    // the same seed.
    BlockRandom random(seed, -1, static_cast<int>(std::floor(from)));
    int k = 0;
    // Every fourth cut, starting with the one on the extent's edge, is an avenue. The last step
    // may end just short of `to` and leave a sliver, which generate drops as too narrow.
    for (float at = from; at < to; at += random.between(95, 175), ++k) cuts.emplace_back(at, k % 4 == 0 ? avenueWidth : streetWidth);
    cuts.emplace_back(to, avenueWidth);
    return cuts;
}

/// How dense and tall the city stands at (x, z): 1 at a centre, towards 0 far from every centre
/// and at the extent's edges.
float density(const CitySpec& spec, float x, float z) {
    float best = 0;
    auto pull = [&](float cx, float cz) {
        const float d = std::hypot(x - cx, z - cz) / centreReach;
        // The strongest centre counts, not the sum, so density stays within 1 where centres lie
        // close together. One 2300 m away pulls exp(-1), about 0.37.
        best = std::max(best, std::exp(-d * d));
    };
    for (Vec2 c : spec.centres) pull(c.x, c.y);
    if (spec.centres.empty()) pull((spec.extent.minX + spec.extent.maxX) / 2, (spec.extent.minZ + spec.extent.maxZ) / 2);
    const PlanRect& e = spec.extent;
    // Distance to the nearest side, negative outside the extent, where the clamp gives 0. At 450 m
    // from a side half the density is left.
    const float edge = std::min({x - e.minX, e.maxX - x, z - e.minZ, e.maxZ - z});
    return best * std::clamp(edge / edgeFade, 0.0f, 1.0f);
}

float rectDistance(const PlanRect& r, float x, float z) {
    const float dx = std::max({r.minX - x, x - r.maxX, 0.0f}), dz = std::max({r.minZ - z, z - r.maxZ, 0.0f});
    return std::hypot(dx, dz);
}

/// The highest a thing on `r` may stand and leave every sightline's view ahead open.
float sightCeiling(const CitySpec& spec, const PlanRect& r) {
    float ceiling = ClearanceMap::open;
    constexpr float widest = 20 + 0.2f * CityGenerator::sightDistance;
    for (const Sightline& sight : spec.sightlines) {
        // `widest` is the view's half width at its far end, 20 + 0.2 * 600 = 140 m, so a rectangle
        // over 740 m from the eye can meet none of the circles below.
        if (rectDistance(r, sight.from.x, sight.from.z) > CityGenerator::sightDistance + widest) continue;
        const float yaw = sight.yaw * std::numbers::pi_v<float> / 180;
        const float dx = std::sin(yaw), dz = std::cos(yaw);
        // The view widens ahead; what stands lower than a little under the eye hides nothing.
        for (float d = 0; d <= CityGenerator::sightDistance; d += 20) {
            const float x = sight.from.x + dx * d, z = sight.from.z + dz * d;
            // The view is a row of circles 20 m apart, from 20 m in radius at the eye to 140 m at
            // the far end. Whichever is met, the ceiling is the same, so the first hit ends the
            // walk. An eye at 12 m leaves 8 m, enough for a low house; one below 10 m leaves less
            // than `lowest`, so no building goes there.
            if (rectDistance(r, x, z) < 20 + 0.2f * d) {
                ceiling = std::min(ceiling, sight.from.y - 4);
                break;
            }
        }
    }
    return ceiling;
}

Color jitter(Color c, BlockRandom& random) {
    // One factor for all three channels changes the brightness and keeps the hue, unless a channel
    // is capped at 1.
    const float k = random.between(0.9f, 1.1f);
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1};
}

Color facadeColor(float t, BlockRandom& random) {
    static constexpr Color glass{0.42f, 0.52f, 0.6f, 1}, concrete{0.64f, 0.62f, 0.58f, 1}, brick{0.58f, 0.4f, 0.32f, 1},
        pale{0.8f, 0.79f, 0.75f, 1}, dark{0.3f, 0.32f, 0.36f, 1}, sand{0.72f, 0.64f, 0.5f, 1};
    const float u = random.between(0, 1);
    // The limits on u add up: above 0.5 in density, glass takes 45%, dark 25%, concrete 15% and
    // pale 15%.
    if (t > 0.5f) return jitter(u < 0.45f ? glass : u < 0.7f ? dark : u < 0.85f ? concrete : pale, random);
    return jitter(u < 0.3f ? concrete : u < 0.55f ? pale : u < 0.75f ? brick : u < 0.9f ? sand : dark, random);
}

constexpr Color roofGrey{0.34f, 0.34f, 0.35f, 1};
constexpr Color mastGrey{0.55f, 0.56f, 0.58f, 1};
constexpr Color warningRed{1.0f, 0.12f, 0.08f, 1};
constexpr Color trunkBrown{0.36f, 0.26f, 0.18f, 1};
constexpr Color leafGreen{0.24f, 0.42f, 0.2f, 1};

// Nothing stops `by` from passing half a side, which gives a negative width or depth; callers have
// to test the result, as build does.
PlanRect inset(const PlanRect& r, float by) { return {r.minX + by, r.minZ + by, r.maxX - by, r.maxZ - by}; }

CityBox box(const PlanRect& r, float bottom, float top, Color color) {
    CityBox b;
    b.min = {r.minX, bottom, r.minZ};
    b.max = {r.maxX, top, r.maxZ};
    b.color = color;
    return b;
}

/// The highest anything on `r` may stand.
float ceilingOver(const CitySpec& spec, const ClearanceMap& roads, const PlanRect& r) {
    return std::min(roads.ceilingOver(r.minX, r.minZ, r.maxX, r.maxZ), sightCeiling(spec, r));
}

/// Builds on one lot; false if nothing fits there.
bool build(const CitySpec& spec, const ClearanceMap& roads, const PlanRect& lot, float t, BlockRandom& random,
           CityBlock& block) {
    PlanRect foot = inset(lot, random.between(1.5f, 4.0f));
    if (foot.width() < 6 || foot.depth() < 6) return false;
    float ceiling = ceilingOver(spec, roads, foot);
    if (ceiling < CityGenerator::lowest) {
        // A smaller house in the lot's middle may still fit.
        foot = inset(foot, std::min(foot.width(), foot.depth()) * 0.25f);
        // A 20 by 30 m foot is now 10 by 20. The ceiling is asked again because the smaller foot
        // may miss the low cells or the view that the larger one touched.
        ceiling = ceilingOver(spec, roads, foot);
        if (ceiling < CityGenerator::lowest || foot.width() < 5 || foot.depth() < 5) return false;
    }

    float height;
    if (t < 0.12f) {
        height = random.between(6, 12);
    } else {
        // At t = 0.5 the middle height is 40 m, so 20 to 60 m; one lot in ten there becomes a
        // tower of 110 to 185 m instead.
        height = lerp(10, 70, t) * random.between(0.5f, 1.5f);
        if (random.chance(t * t * 0.4f)) height = random.between(lerp(80, 140, t), lerp(120, CityGenerator::tallest, t));
    }
    // Nothing much slenderer than six to one.
    height = std::min(height, 6 * std::min(foot.width(), foot.depth()));
    // The ceiling comes after the clamp, which could otherwise lift the height back above it. As
    // the ceiling is at least `lowest` by now, the height stays so too.
    height = std::clamp(height, CityGenerator::lowest, CityGenerator::tallest);
    height = std::min(height, ceiling);

    const Color facade = facadeColor(t, random);
    auto withWindows = [&](CityBox b) {
        b.windowSeed = random.between(1, 1000);
        b.litShare = random.between(0.3f, 0.85f);
        b.storey = height < 14 ? 3 : random.between(3.4f, 4.2f);
        b.bay = random.between(2.6f, 4.0f);
        return b;
    };

    // The body, and above it a stepped-back top, a crown or a mast, as far as the room above lets.
    float bodyTop = height;
    // A 100 m building with a factor of 0.7 has its body up to 70 m and a narrower top from there
    // to 100 m.
    const bool stepped = height > 30 && random.chance(0.55f);
    if (stepped) bodyTop = height * random.between(0.62f, 0.85f);
    block.solids.push_back(withWindows(box(foot, 0, bodyTop, facade)));
    PlanRect top = foot;
    if (stepped) {
        // At most a quarter goes from each side, so the top keeps at least half of the foot's
        // narrower side.
        top = inset(foot, std::min(foot.width(), foot.depth()) * random.between(0.12f, 0.25f));
        block.solids.push_back(withWindows(box(top, bodyTop, height, facade)));
    }
    if (height > 60 && random.chance(0.45f)) {
        const float crown = random.between(2, 6);
        if (height + crown + 1.2f <= ceiling) {
            block.solids.push_back(box(top, height, height + 1.2f, roofGrey));
            const float crownTop = height + 1.2f + crown;
            block.solids.push_back(box(inset(top, std::min(top.width(), top.depth()) * 0.3f), height + 1.2f, crownTop,
                                       jitter(facade, random)));
            // The mast stands on the crown, and its 100 m test sees the raised height: 97 m with a
            // 4 m crown becomes 102.2 m and may carry one. `tallest` limits the building only;
            // crown and mast are held by the ceiling alone.
            height = crownTop;
        }
    } else if (height < 14 && random.chance(0.5f)) {
        // A house's roof: a lower box over part of it.
        if (height + 1.5f <= ceiling) block.solids.push_back(box(inset(foot, 1), height, height + 1.5f, roofGrey));
    }
    if (height > 100 && random.chance(0.5f)) {
        const float mast = random.between(10, 35);
        // The extra metre is the warning light on the mast's tip.
        if (height + mast + 1 <= ceiling) {
            const float cx = (top.minX + top.maxX) / 2, cz = (top.minZ + top.maxZ) / 2;
            block.solids.push_back(box({cx - 0.6f, cz - 0.6f, cx + 0.6f, cz + 0.6f}, height, height + mast, mastGrey));
            CityBox light = box({cx - 0.8f, cz - 0.8f, cx + 0.8f, cz + 0.8f}, height + mast, height + mast + 1, warningRed);
            light.lamp = true;
            block.lamps.push_back(light);
        }
    }
    return true;
}

void plantPark(const CitySpec& spec, const ClearanceMap& roads, const PlanRect& area, BlockRandom& random,
               CityBlock& block) {
    // One try per 500 square metres, so 100 by 50 m gives up to 10 trees; a spot without headroom
    // is skipped, not drawn again. The 4 m margin exceeds the largest crown's 3 m half width, so
    // crowns stay inside the area.
    const int trees = static_cast<int>(area.width() * area.depth() / 500);
    for (int i = 0; i < trees; ++i) {
        const float x = random.between(area.minX + 4, area.maxX - 4), z = random.between(area.minZ + 4, area.maxZ - 4);
        const float size = random.between(3, 6), trunk = random.between(2, 4);
        const PlanRect crown{x - size / 2, z - size / 2, x + size / 2, z + size / 2};
        if (ceilingOver(spec, roads, crown) < trunk + size) continue;
        block.solids.push_back(box({x - 0.3f, z - 0.3f, x + 0.3f, z + 0.3f}, 0, trunk, trunkBrown));
        block.solids.push_back(box(crown, trunk, trunk + size, jitter(leafGreen, random)));
        block.solids.back().hangs = true;
    }
}

void fillBlock(const CitySpec& spec, const ClearanceMap& roads, CityBlock& block, BlockRandom& random,
               std::size_t& buildings) {
    const PlanRect& a = block.area;
    const float t = density(spec, (a.minX + a.maxX) / 2, (a.minZ + a.maxZ) / 2);
    const float kind = random.between(0, 1);
    // Parks take 4% of blocks at full density and 12% at none. The plaza test below reads the same
    // draw from its other end, so the two can't both hold.
    if (kind < 0.04f + 0.08f * (1 - t)) {
        block.kind = CityBlock::Kind::park;
        plantPark(spec, roads, a, random, block);
        return;
    }
    if (kind > 0.97f) {
        block.kind = CityBlock::Kind::plaza;
        return;
    }
    // Lots side by side along the block's long side, in two rows where it is deep enough.
    const bool alongX = a.width() >= a.depth();
    const float length = alongX ? a.width() : a.depth(), across = alongX ? a.depth() : a.width();
    const int rows = across > 55 ? 2 : 1;
    for (int row = 0; row < rows; ++row) {
        const float rowFrom = row * across / rows, rowTo = (row + 1) * across / rows;
        for (float at = 0; at < length - 6;) {
            float frontage = random.between(lerp(14, 28, t), lerp(24, 60, t));
            // The last lot takes in a rest under 10 m, and a lot that would overrun is cut to the
            // block's end. With length 100, a 22 m lot at 70 would leave 8 m, so it becomes 30 m.
            if (length - (at + frontage) < 10) frontage = length - at;
            const float from = at, to = at + frontage;
            at = to;
            const PlanRect lot = alongX ? PlanRect{a.minX + from, a.minZ + rowFrom, a.minX + to, a.minZ + rowTo}
                                        : PlanRect{a.minX + rowFrom, a.minZ + from, a.minX + rowTo, a.minZ + to};
            if (build(spec, roads, lot, t, random, block)) ++buildings;
        }
    }
}

}  // namespace

CityPlan CityGenerator::generate(const CitySpec& spec, const ClearanceMap& roads) {
    CityPlan plan;
    const PlanRect& e = spec.extent;
    if (e.width() <= 0 || e.depth() <= 0) return plan;
    for (const PlanRect& water : spec.sea) {
        // Water outside the extent comes out with no width or depth and is dropped; the tests
        // below use the clipped pieces.
        const PlanRect clipped{std::max(water.minX, e.minX), std::max(water.minZ, e.minZ), std::min(water.maxX, e.maxX),
                               std::min(water.maxZ, e.maxZ)};
        if (clipped.width() > 0 && clipped.depth() > 0) plan.sea.push_back(clipped);
    }
    auto wet = [&](const PlanRect& r) {
        return std::any_of(plan.sea.begin(), plan.sea.end(), [&](const PlanRect& w) { return w.overlaps(r); });
    };
    for (float x = e.minX; x < e.maxX; x += groundTile)
        for (float z = e.minZ; z < e.maxZ; z += groundTile) {
            const PlanRect tile{x, z, std::min(x + groundTile, e.maxX), std::min(z + groundTile, e.maxZ)};
            const float cx = (tile.minX + tile.maxX) / 2, cz = (tile.minZ + tile.maxZ) / 2;
            // A tile is kept or left out whole, by its middle alone, while a block is dropped if
            // its area overlaps water.
            if (std::none_of(plan.sea.begin(), plan.sea.end(), [&](const PlanRect& w) { return w.contains(cx, cz); }))
                plan.ground.push_back(tile);
        }

    // The changed seed gives the rows cuts of their own even where minX and minZ are equal.
    const auto columns = streets(e.minX, e.maxX, spec.seed), rows = streets(e.minZ, e.maxZ, spec.seed ^ 0x9e3779b9u);
    for (std::size_t i = 0; i + 1 < columns.size(); ++i)
        for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
            CityBlock block;
            // Cuts are street middles, so half a street comes off each side: an avenue at 0 and a
            // street at 130 leave 12 to 123.
            block.area = {columns[i].first + columns[i].second / 2, rows[j].first + rows[j].second / 2,
                          columns[i + 1].first - columns[i + 1].second / 2, rows[j + 1].first - rows[j + 1].second / 2};
            if (block.area.width() < 20 || block.area.depth() < 20 || wet(block.area)) continue;
            if (std::any_of(spec.clearings.begin(), spec.clearings.end(), [&](const PlanRect& c) { return c.overlaps(block.area); }))
                continue;
            // Seeded by grid place, not by a running count, so blocks skipped above don't shift
            // the draws of later ones.
            BlockRandom random(spec.seed, static_cast<int>(i), static_cast<int>(j));
            fillBlock(spec, roads, block, random, plan.buildings);
            plan.blocks.push_back(std::move(block));
        }
    return plan;
}

}  // namespace freerun
