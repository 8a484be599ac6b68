/*
 * Lays a city out around a road network and shows it as instanced boxes. layOut() gathers the
 * fields and the network's data into a CitySpec and asks the content cache for the plan and its
 * batches under a key written from that spec; show() then replaces the child object that draws
 * them. It runs when the fields have been read, on creation if that has not happened, and again on
 * every field change. A number added to CitySpec must go into keyOf() too, or two different cities
 * would share one layout.
 */
#include "platform/world/City.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "platform/core/ContentLimits.h"
#include "platform/core/Engine.h"
#include "platform/world/CityGenerator.h"
#include "platform/world/LaneStart.h"
#include "platform/world/RoadNetwork.h"

namespace freerun {

namespace {

/// What a city is laid out from, as a content key: the network's clearance (which the content
/// cache keeps for as long as it keeps the network) and every number of the description.
std::string keyOf(const CitySpec& spec, const ClearanceMap& clearance) {
    std::string key = "city " + std::to_string(reinterpret_cast<std::uintptr_t>(&clearance)) + " " + std::to_string(spec.seed);
    auto add = [&key](float v) {
        char text[32];
        // Nine significant digits tell any two floats apart, so the smallest change gives another
        // key.
        std::snprintf(text, sizeof text, " %.9g", static_cast<double>(v));
        key += text;
    };
    auto addRect = [&add](const PlanRect& r) {
        for (float v : {r.minX, r.minZ, r.maxX, r.maxZ}) add(v);
    };
    addRect(spec.extent);
    // The letters mark where each list starts. Without them, one rectangle in the sea and none in
    // the clearings would give the same key as the reverse.
    key += " c";
    for (Vec2 c : spec.centres) add(c.x), add(c.y);
    key += " s";
    for (const PlanRect& r : spec.sea) addRect(r);
    key += " k";
    for (const PlanRect& r : spec.clearings) addRect(r);
    key += " v";
    for (const Sightline& s : spec.sightlines) add(s.from.x), add(s.from.y), add(s.from.z), add(s.yaw);
    return key;
}

// Blocks are culled in squares of this size.
constexpr float cullTile = 200;
// Height of the pole above the barrier's top.
constexpr float lampPole = 9;
// How far the arm reaches back over the deck.
constexpr float lampArm = 2.6f;
constexpr Color asphalt{0.2f, 0.2f, 0.22f, 1};
constexpr Color pavement{0.46f, 0.45f, 0.43f, 1};
constexpr Color grass{0.26f, 0.4f, 0.22f, 1};
constexpr Color paving{0.56f, 0.54f, 0.5f, 1};
constexpr Color water{0.1f, 0.2f, 0.28f, 1};
constexpr Color poleGrey{0.5f, 0.52f, 0.54f, 1};
constexpr Color lampWarm{1.0f, 0.8f, 0.52f, 1};

// Lamp poles and their arms are a few centimetres wide: from this far they are under a pixel, and
// only the lamps they hold show.
constexpr float slenderReach = 400;

/// A unit box standing on the origin: x and z from −0.5 to 0.5, y from 0 to 1; for a lamp, a dark
/// fitting by day whose every vertex gives off `light`. One that rests on the ground or on a roof
/// has no underside: nobody sees it, and the sun's shadow map needs only the sides turned away
/// from the sun to shade what lies behind.
std::shared_ptr<Mesh> unitBox(bool underside, bool glowing, Color light = {}) {
    auto mesh = std::make_shared<Mesh>();
    // Each row is a normal n and two axes with u × v = −n. That makes both triangles of the face
    // wind the same way about n; a row that breaks it would turn its face inside out.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
                              {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& [n, u, v] : faces) {
        if (!underside && n.y < 0) continue;
        // Each face has four vertices of its own, because a corner shared between faces could hold
        // only one normal.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (float a : {-1.0f, 1.0f})
            for (float b : {-1.0f, 1.0f}) {
                const Vec3 corner = (n + u * a + v * b) * 0.5f;
                // Lifts the box from −0.5..0.5 to 0..1, so that scaling its height leaves its foot
                // in place.
                mesh->positions.push_back(corner + Vec3{0, 0.5f, 0});
                mesh->normals.push_back(n);
                mesh->colors.push_back(glowing ? Color{0.3f, 0.3f, 0.3f, 1} : Color{1, 1, 1, 1});
                if (glowing) mesh->emission.push_back(light);
            }
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    return mesh;
}

// Built on first use and shared by every city, as are the meshes below; an instance brings its own
// size and tint.
const std::shared_ptr<const Mesh>& restingBox() {
    static const std::shared_ptr<const Mesh> mesh = unitBox(false, false);
    return mesh;
}

const std::shared_ptr<const Mesh>& hangingBox() {
    static const std::shared_ptr<const Mesh> mesh = unitBox(true, false);
    return mesh;
}

const std::shared_ptr<const Mesh>& slenderBox() {
    static const std::shared_ptr<const Mesh> mesh = [] {
        auto box = unitBox(true, false);
        // The coarser mesh is empty, so from slenderReach on the box is simply gone.
        box->coarser = std::make_shared<Mesh>();
        box->coarserFrom = slenderReach;
        return std::shared_ptr<const Mesh>(std::move(box));
    }();
    return mesh;
}

const std::shared_ptr<const Mesh>& streetLamp() {
    static const std::shared_ptr<const Mesh> mesh = unitBox(true, true, lampWarm);
    return mesh;
}

const std::shared_ptr<const Mesh>& warningLight() {
    static const std::shared_ptr<const Mesh> mesh = unitBox(true, true, {1.0f, 0.12f, 0.08f, 1});
    return mesh;
}

MeshInstance instanceOf(const CityBox& b) {
    const Vec3 size = b.max - b.min;
    // The unit box stands on its origin, so it is placed at the middle in x and z but at the
    // bottom in y. A box from (10, 0, 20) to (30, 50, 40) goes to (20, 0, 30) with size (20, 50,
    // 20).
    MeshInstance m = MeshInstance::placed({(b.min.x + b.max.x) / 2, b.min.y, (b.min.z + b.max.z) / 2}, Quat{}, size);
    m.tint = {b.color.r, b.color.g, b.color.b, 1};
    m.windowSeed = b.windowSeed;
    m.litShare = b.litShare;
    m.storey = b.storey;
    m.bay = b.bay;
    return m;
}

MeshInstance flat(const PlanRect& r, float bottom, float top, Color color) {
    CityBox b;
    b.min = {r.minX, bottom, r.minZ};
    b.max = {r.maxX, top, r.maxZ};
    b.color = color;
    return instanceOf(b);
}

/// The batches of one square of the plan.
struct Tile {
    InstancedRenderer::Batch solids{restingBox(), {}, {}, true};
    InstancedRenderer::Batch hanging{hangingBox(), {}, {}, true};
    InstancedRenderer::Batch slender{slenderBox(), {}, {}, true};
    InstancedRenderer::Batch ground{restingBox(), {}, {}, false};
    InstancedRenderer::Batch lamps{streetLamp(), {}, {}, true};
    InstancedRenderer::Batch warnings{warningLight(), {}, {}, true};
};

std::pair<int, int> tileOf(float x, float z) {
    // Rounded down, not towards zero: x = −10 belongs to square −1, where a plain cast would put
    // it in square 0 with x = 10.
    return {static_cast<int>(std::floor(x / cullTile)), static_cast<int>(std::floor(z / cullTile))};
}

std::vector<InstancedRenderer::Batch> batchesOf(const CityPlan& plan, const std::vector<BarrierLayout::Lamp>& lamps) {
    std::map<std::pair<int, int>, Tile> tiles;
    // Makes the square on first use. Each thing goes whole into the square that holds its middle,
    // so it may reach over the border.
    auto tileAt = [&](float x, float z) -> Tile& { return tiles[tileOf(x, z)]; };
    // The tops are stacked so that overlaps settle themselves: asphalt at −0.3, water at −0.1 and
    // the ground of blocks at 0.1, each covering the one before.
    for (const PlanRect& r : plan.ground)
        tileAt((r.minX + r.maxX) / 2, (r.minZ + r.maxZ) / 2).ground.instances.push_back(flat(r, -0.8f, -0.3f, asphalt));
    for (const PlanRect& r : plan.sea)
        tileAt((r.minX + r.maxX) / 2, (r.minZ + r.maxZ) / 2).ground.instances.push_back(flat(r, -0.6f, -0.1f, water));
    for (const CityBlock& block : plan.blocks) {
        const PlanRect& a = block.area;
        Tile& tile = tileAt((a.minX + a.maxX) / 2, (a.minZ + a.maxZ) / 2);
        const Color ground = block.kind == CityBlock::Kind::park ? grass
                             : block.kind == CityBlock::Kind::plaza ? paving
                                                                    : pavement;
        tile.ground.instances.push_back(flat(a, -0.5f, 0.1f, ground));
        for (const CityBox& b : block.solids) (b.hangs ? tile.hanging : tile.solids).instances.push_back(instanceOf(b));
        for (const CityBox& b : block.lamps) tile.warnings.instances.push_back(instanceOf(b));
    }
    for (const BarrierLayout::Lamp& lamp : lamps) {
        Tile& tile = tileAt(lamp.foot.x, lamp.foot.z);
        const Vec3 top = lamp.foot + Vec3{0, lampPole, 0};
        // `out` points away from the deck, so subtracting it brings the arm's end back over the
        // road.
        const Vec3 arm = top - lamp.out * lampArm;
        CityBox pole;
        pole.min = lamp.foot - Vec3{0.12f, 0, 0.12f};
        pole.max = top + Vec3{0.12f, 0, 0.12f};
        pole.color = poleGrey;
        tile.slender.instances.push_back(instanceOf(pole));
        const Vec3 mid = (top + arm) * 0.5f;
        // Half the arm's extent on each axis plus 0.1 for its width. With `out` along x the arm is
        // 2.6 long, which gives spanX 1.4 and spanZ 0.1.
        const float spanX = std::abs(arm.x - top.x) / 2 + 0.1f, spanZ = std::abs(arm.z - top.z) / 2 + 0.1f;
        CityBox reach;
        reach.min = {mid.x - spanX, top.y - 0.15f, mid.z - spanZ};
        reach.max = {mid.x + spanX, top.y, mid.z + spanZ};
        reach.color = poleGrey;
        tile.slender.instances.push_back(instanceOf(reach));
        CityBox head;
        // The head spans 0.35 to 0.1 below the arm's end, so its top sits 5 cm inside the arm,
        // which is 0.15 deep, and no gap shows.
        head.min = arm - Vec3{0.45f, 0.35f, 0.45f};
        head.max = arm + Vec3{0.45f, -0.1f, 0.45f};
        head.color = {1, 1, 1, 1};
        tile.lamps.instances.push_back(instanceOf(head));
    }
    std::vector<InstancedRenderer::Batch> out;
    for (auto& [place, tile] : tiles)
        for (InstancedRenderer::Batch* batch : {&tile.ground, &tile.solids, &tile.hanging, &tile.slender, &tile.lamps, &tile.warnings})
            if (!batch->instances.empty()) {
                // Has to come after the last instance is in, since the bounds are to hold them
                // all.
                InstancedRenderer::fitBounds(*batch);
                out.push_back(std::move(*batch));
            }
    return out;
}

// Needs four numbers, in the order encode() writes them.
PlanRect rectOf(const std::vector<float>& n) { return {n[0], n[1], n[2], n[3]}; }

}  // namespace

void FieldCodec<PlanRect>::decode(const Value& v, PlanRect& out, const FieldContext&) {
    const auto n = detail::numbers(v, 4, "a rectangle [minX, minZ, maxX, maxZ]");
    for (float x : n)
        if (std::abs(x) > limits::worldExtent) throw FieldError("a rectangle beyond the world's 100 km");
    // Put as a negation so that a NaN, which passes the size test above, is refused here. `out` is
    // written only after every test, so a refused value leaves it as it was.
    if (!(n[2] > n[0] && n[3] > n[1])) throw FieldError("a rectangle's maxX and maxZ must lie beyond its minX and minZ");
    out = rectOf(n);
}

Value FieldCodec<PlanRect>::encode(const PlanRect& r) { return Value::Array{r.minX, r.minZ, r.maxX, r.maxZ}; }

void FieldCodec<Sightline>::decode(const Value& v, Sightline& out, const FieldContext&) {
    const auto n = detail::numbers(v, 4, "a sightline [x, y, z, yaw]");
    // Only the position is held to the world's extent; the yaw is taken as given.
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(n[i]) > limits::worldExtent) throw FieldError("a sightline beyond the world's 100 km");
    out = {{n[0], n[1], n[2]}, n[3]};
}

Value FieldCodec<Sightline>::encode(const Sightline& s) { return Value::Array{s.from.x, s.from.y, s.from.z, s.yaw}; }

const FieldTable& City::fields() {
    static const FieldTable table = FieldTable::of<City>("City", [](auto& t) {
        t.field("network", &City::network)
            .required()
            .field("seed", &City::seed)
            .field("extent", &City::extent)
            .field("centres", &City::centres)
            .range(-limits::worldExtent, limits::worldExtent)
            .field("sea", &City::sea)
            .field("clearings", &City::clearings)
            .field("sightlines", &City::sightlines);
    });
    return table;
}

// Without a layout this returns a shared empty list, so callers need no null check; plan() does
// the same.
const std::vector<InstancedRenderer::Batch>& City::batches() const {
    static const std::vector<InstancedRenderer::Batch> none;
    return layout_ && layout_->batches ? *layout_->batches : none;
}

const CityPlan& City::plan() const {
    static const CityPlan none;
    return layout_ ? layout_->plan : none;
}

void City::onFieldsRead() { layOut(); }

void City::onCreated() {
    // The flag is kept apart from layout_ because laying out can end with no layout, and that
    // should not be tried again here.
    if (!laidOut_) layOut();
    show();
}

void City::onFieldChanged(const std::string&) {
    layOut();
    show();
}

void City::layOut() {
    laidOut_ = true;
    // Cleared first, so that a network that is gone or lacks its data leaves no city rather than
    // the previous one.
    layout_ = nullptr;
    const RoadNetwork* roads = network.get();
    if (!roads || !roads->roads.clearance || !roads->roads.decks) return;
    CitySpec spec;
    spec.seed = static_cast<std::uint32_t>(seed);
    const ClearanceMap& clearance = *roads->roads.clearance;
    spec.extent = extent;
    // An extent without width stands for none given: the city then covers the network's footprint
    // and a margin on each side.
    if (spec.extent.width() <= 0) {
        const PlanRect& f = clearance.footprint();
        spec.extent = {f.minX - margin, f.minZ - margin, f.maxX + margin, f.maxZ + margin};
    }
    spec.centres = centres;
    spec.sea = sea;
    spec.clearings = clearings;
    spec.sightlines = sightlines;
    // The view from the lane start is added to the given sightlines before the key is made, so it
    // counts as part of the description.
    if (roads->openDrive())
        if (auto start = LaneStart::startOf(*roads->openDrive()))
            spec.sightlines.push_back({start->position + Vec3{0, eyeHeight, 0}, start->yawDegrees});
    // The same network's city from the same description is laid out once: a scene opened at
    // once then finds the city its content was prepared with.
    layout_ = engine().content().get<Layout>(keyOf(spec, clearance), [&] {
        auto made = std::make_shared<Layout>();
        made->plan = CityGenerator::generate(spec, clearance);
        made->batches = std::make_shared<const std::vector<InstancedRenderer::Batch>>(batchesOf(made->plan, roads->roads.decks->lamps));
        return std::shared_ptr<const Layout>(std::move(made));
    });
}

void City::show() {
    // The old blocks go before the early return, so a city that has lost its layout also stops
    // being drawn.
    if (shown_) shown_->destroy();
    shown_ = nullptr;
    if (!layout_ || !layout_->batches) return;
    auto object = std::make_unique<GameObject>(engine(), "Blocks");
    // The blocks take the city's own layer.
    object->setLayer(gameObject().layer());
    auto& renderer = static_cast<InstancedRenderer&>(object->addComponent(std::make_unique<InstancedRenderer>()));
    renderer.setBatches(layout_->batches);
    // The city's object takes ownership of the child; shown_ only points at it, for the next
    // show() to destroy.
    shown_ = &gameObject().addChild(std::move(object));
}

}  // namespace freerun
