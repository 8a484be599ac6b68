#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "platform/physics/PhysicsWorld.h"
#include "platform/world/DeckBuilder.h"
#include "platform/world/NetworkChecker.h"
#include "platform/world/OpenDriveNetwork.h"
#include "platform/world/RoadNetwork.h"
#include "tests/support/RoadFiles.h"
#include "tests/support/RoadWalks.h"
#include "tests/support/TestEngine.h"
#include "tests/support/XodrText.h"

namespace freerun::test {
namespace {

constexpr float cm = 0.01f;
const std::string dataRoot = FREERUN_TEST_DATA;
const std::string data = dataRoot + "/roads/";

std::string width(double a, double b = 0, double c = 0, double d = 0) {
    return "<width sOffset=\"0\" a=\"" + xodrNumber(a) + "\" b=\"" + xodrNumber(b) + "\" c=\"" + xodrNumber(c) + "\" d=\"" +
           xodrNumber(d) + "\"/>";
}

std::string lane(int id, const std::string& type, const std::string& widths, const std::string& link = "",
                 const std::string& marks = "") {
    return "<lane id=\"" + std::to_string(id) + "\" type=\"" + type + "\">" + (link.empty() ? "" : "<link>" + link + "</link>") +
           widths + marks + "</lane>";
}

std::string mark(const std::string& type, const std::string& extra = "") {
    return "<roadMark sOffset=\"0\" type=\"" + type + "\"" + extra + "/>";
}

/// Road A climbs at 3% from 10 m up: 300 m straight, then 400 m bending left with a radius of
/// 250 m, banking in over its first 100 m; at s = 350 a second lane opens on the right between
/// the first and the shoulder. Road B runs on straight from A's end, climbing and banked alike.
/// A sidewalk on the left has no deck.
std::string climbText() {
    const double radius = 250, turn = 400 / radius;
    const double endX = 300 + radius * std::sin(turn), endY = radius * (1 - std::cos(turn));
    const std::string centre = "<center><lane id=\"0\" type=\"none\">" + mark("solid solid", " color=\"yellow\"") + "</lane></center>";
    const std::string opening = width(0, 0, 3 * 3.5 / (50.0 * 50), -2 * 3.5 / (50.0 * 50 * 50));
    const std::string aLanes =
        "<laneSection s=\"0\"><left>" + lane(2, "sidewalk", width(2)) + lane(1, "driving", width(3.5), "<successor id=\"1\"/>", mark("solid")) +
        "</left>" + centre + "<right>" + lane(-1, "driving", width(3.5), "<successor id=\"-1\"/>", mark("broken")) +
        lane(-2, "shoulder", width(2.5), "<successor id=\"-3\"/>", mark("solid")) + "</right></laneSection>" +
        "<laneSection s=\"350\"><left>" + lane(2, "sidewalk", width(2)) +
        lane(1, "driving", width(3.5), "<predecessor id=\"1\"/><successor id=\"1\"/>", mark("solid")) + "</left>" + centre + "<right>" +
        lane(-1, "driving", width(3.5), "<predecessor id=\"-1\"/><successor id=\"-1\"/>", mark("broken")) +
        lane(-2, "driving", opening + "<width sOffset=\"50\" a=\"3.5\" b=\"0\" c=\"0\" d=\"0\"/>", "<successor id=\"-2\"/>", mark("broken")) +
        lane(-3, "shoulder", width(2.5), "<predecessor id=\"-2\"/><successor id=\"-3\"/>", mark("solid")) + "</right></laneSection>";
    const std::string bLanes =
        "<laneSection s=\"0\"><left>" + lane(2, "sidewalk", width(2)) + lane(1, "driving", width(3.5), "<predecessor id=\"1\"/>", mark("solid")) +
        "</left>" + centre + "<right>" + lane(-1, "driving", width(3.5), "<predecessor id=\"-1\"/>", mark("broken")) +
        lane(-2, "driving", width(3.5), "<predecessor id=\"-2\"/>", mark("broken")) +
        lane(-3, "shoulder", width(2.5), "<predecessor id=\"-3\"/>", mark("solid")) + "</right></laneSection>";
    const std::string a = xodrRoad(
        "A", 700,
        xodrLine(0, 0, 0, 0, 300) + "<geometry s=\"300\" x=\"300\" y=\"0\" hdg=\"0\" length=\"400\"><arc curvature=\"" +
            xodrNumber(1 / radius) + "\"/></geometry>",
        aLanes,
        "<link><successor elementType=\"road\" elementId=\"B\" contactPoint=\"start\"/></link>"
        "<elevationProfile><elevation s=\"0\" a=\"10\" b=\"0.03\" c=\"0\" d=\"0\"/></elevationProfile>"
        "<lateralProfile><superelevation s=\"0\" a=\"0\" b=\"0\" c=\"0\" d=\"0\"/><superelevation s=\"300\" a=\"0\" b=\"0.0005\" c=\"0\" d=\"0\"/>"
        "<superelevation s=\"400\" a=\"0.05\" b=\"0\" c=\"0\" d=\"0\"/></lateralProfile>");
    const std::string b = xodrRoad(
        "B", 200, xodrLine(0, endX, endY, turn, 200), bLanes,
        "<link><predecessor elementType=\"road\" elementId=\"A\" contactPoint=\"end\"/></link>"
        "<elevationProfile><elevation s=\"0\" a=\"31\" b=\"0.03\" c=\"0\" d=\"0\"/></elevationProfile>"
        "<lateralProfile><superelevation s=\"0\" a=\"0.05\" b=\"0\" c=\"0\" d=\"0\"/></lateralProfile>");
    return xodrFile(a + b);
}

/// A network's decks and barriers in a physics world of their own.
struct DeckWorld {
    TestEngine t;
    RoadNetwork* net = nullptr;

    /// Reads the file NAME.xodr under `root` strictly, as the content's are read.
    DeckWorld(const std::string& root, const std::string& name) {
        auto network = std::make_unique<RoadNetwork>();
        FieldCodec<RoadFile>::decode(name, network->roads, RoadsAt(root));
        net = &static_cast<RoadNetwork&>(t.engine->createObject("Net").addComponent(std::move(network)));
    }
    /// Reads the file at `path` tolerantly, as --map does.
    explicit DeckWorld(const std::string& path) : net(&addMapNetwork(*t.engine, path)) {}

    const OpenDriveMap& map() const { return *net->openDrive(); }
    const LaneGraph& lanes() const { return *net->laneGraph(); }
    const DeckBuilder::Result& decks() const { return *net->roads.decks; }
    LaneId laneOf(const std::string& road, int section, int number) const {
        auto id = lanes().find(road, section, number);
        EXPECT_TRUE(id) << "no lane " << number << " of road " << road;
        return id.value_or(0);
    }
    std::optional<RaycastHit> down(Vec3 from, float reach = 4) {
        return PhysicsWorld::of(*t.engine).raycast(from, {0, -1, 0}, reach);
    }
};

// ---- decks ------------------------------------------------------------------------------------

TEST(Decks, ComeInPiecesOfAtMost200mWhoseDeckVerticesCarryTheirRoadCoordinates) {
    const OpenDriveMap map = OpenDriveMap::parse(climbText(), "Climb.xodr", ReadMode::strict);
    const OpenDriveNetwork& net = map.network();
    const DeckBuilder::Result decks = DeckBuilder::build(net);
    // Where each vertex of the drawn decks says it lies on its road, by where it is.
    auto key = [](Vec3 p) { return std::tuple{std::lround(p.x * 500), std::lround(p.y * 500), std::lround(p.z * 500)}; };
    std::map<std::tuple<long, long, long>, std::vector<std::pair<std::size_t, Vec2>>> drawn;
    std::map<std::size_t, int> piecesOf;
    for (const DeckBuilder::Piece& piece : decks.pieces) {
        ++piecesOf[piece.road];
        const OpenDriveRoad& road = net.roads()[piece.road];
        ASSERT_EQ(piece.mesh->surface.size(), piece.mesh->positions.size());
        ASSERT_EQ(piece.marks->surface.size(), piece.marks->positions.size());
        EXPECT_TRUE(piece.marks->decal);
        EXPECT_FALSE(piece.mesh->decal);
        for (std::size_t i = 0; i < piece.mesh->positions.size(); ++i)
            drawn[key(piece.mesh->positions[i])].emplace_back(piece.road, piece.mesh->surface[i]);
        // The longest edge, the shoulder's outside the bend, runs no more than 200 m.
        double length = 0;
        for (double s = piece.start; s < piece.end; s += 0.5)
            length += (road.position(std::min(s + 0.5, piece.end), -9.5) - road.position(s, -9.5)).magnitude();
        EXPECT_LE(length, DeckBuilder::maxPieceLength + 0.5) << "road " << piece.roadId << " piece " << piece.index;
    }
    EXPECT_EQ(piecesOf[net.roadIndex("A")], 4);
    // Climbing at 3%, B's 200 m of reference line make a little more than 200 m of deck.
    EXPECT_EQ(piecesOf[net.roadIndex("B")], 2);
    // Every corner of the decks cars roll on is drawn, and says where it lies.
    ASSERT_GT(decks.decks->size(), 1000u);
    for (const DeckIndex::Triangle& tri : decks.decks->triangles())
        for (Vec3 corner : {tri.a, tri.b, tri.c}) {
            const auto& there = drawn[key(corner)];
            const bool says = std::any_of(there.begin(), there.end(), [&](const auto& v) {
                return v.first == tri.owner.road && (net.roads()[v.first].position(v.second.x, v.second.y).toFloat() - corner).magnitude() < 2e-3f;
            });
            ASSERT_TRUE(says) << "road " << net.roads()[tri.owner.road].id() << ", lane " << tri.owner.lane << ": " << corner.x << ", "
                              << corner.y << ", " << corner.z;
        }
}

// From afar a piece is drawn from fewer of its stations: the same points, so it meets the pieces
// beside it, whichever way each is drawn, without a crack, and covers what the full piece covers.
TEST(Decks, SeenFromAfarAreDrawnFromFewerOfTheSamePoints) {
    const OpenDriveMap map = OpenDriveMap::parse(climbText(), "Climb.xodr", ReadMode::strict);
    const DeckBuilder::Result decks = DeckBuilder::build(map.network());
    auto key = [](Vec3 p) { return std::tuple{std::lround(p.x * 500), std::lround(p.y * 500), std::lround(p.z * 500)}; };
    std::vector<std::size_t> triangles(3);
    for (const DeckBuilder::Piece& piece : decks.pieces) {
        SCOPED_TRACE("road " + piece.roadId + " piece " + std::to_string(piece.index));
        const Mesh* nearer = piece.mesh.get();
        triangles[0] += nearer->indices.size();
        for (std::size_t level = 1; level < triangles.size(); ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            const Mesh* far = nearer->coarser.get();
            ASSERT_TRUE(far);
            EXPECT_GT(nearer->coarserFrom, level == 1 ? 100.0f : piece.mesh->coarserFrom);
            std::set<std::tuple<long, long, long>> points;
            for (Vec3 p : nearer->positions) points.insert(key(p));
            for (Vec3 p : far->positions) ASSERT_TRUE(points.count(key(p))) << p.x << ", " << p.y << ", " << p.z;
            // Chords of a bend fall inside it by less than a pixel of the view it is drawn in
            // (in a view 60° high, a 600th of the distance).
            const float pixel = nearer->coarserFrom / 600;
            EXPECT_LT((far->bounds.min - piece.mesh->bounds.min).magnitude(), pixel);
            EXPECT_LT((far->bounds.max - piece.mesh->bounds.max).magnitude(), pixel);
            triangles[level] += far->indices.size();
            nearer = far;
        }
        EXPECT_FALSE(nearer->coarser);
    }
    // Straight, bending and banking, the road keeps about a station in three, and then fewer.
    EXPECT_LT(triangles[1], triangles[0] * 2 / 5);
    EXPECT_LT(triangles[2], triangles[1]);
}

TEST(Decks, CarryTheLanesCarsDriveAndTheirShouldersButNoSidewalk) {
    const TempFolder folder;
    folder.write("roads/Climb.xodr", climbText());
    DeckWorld w(folder.path(), "Climb");
    const OpenDriveRoad& a = *w.map().network().road("A");
    for (const auto& [t, deck] : {std::pair{1.75, true}, std::pair{-1.75, true}, std::pair{-4.75, true}, std::pair{4.5, false}}) {
        const Vec3 at = a.position(100, t).toFloat();
        const auto hit = w.down(at + Vec3{0, 1, 0}, 2);
        EXPECT_EQ(hit.has_value(), deck) << "t = " << t;
        if (hit) {
            EXPECT_NEAR(hit->point.y, at.y, cm);
        }
    }
}

/// Broken lines of 3 m every 9 m, doubles side by side, each in its colour, lying on the deck.
TEST(Decks, MarksLieOnTheDeckAsTheFileGivesThem) {
    const TempFolder folder;
    const std::string lanes = "<laneSection s=\"0\"><left>" + lane(1, "driving", width(3.5), "", mark("solid", " width=\"0.15\"")) +
                              "</left><center><lane id=\"0\" type=\"none\">" + mark("broken") + "</lane></center><right>" +
                              lane(-1, "driving", width(3.5), "", mark("solid solid", " color=\"yellow\"")) +
                              lane(-2, "driving", width(3.5), "", mark("none")) + "</right></laneSection>";
    folder.write("roads/Marks.xodr", xodrFile(xodrRoad("M", 120, xodrLine(0, 0, 0, 0, 120), lanes,
                                                       "<elevationProfile><elevation s=\"0\" a=\"2\" b=\"0.02\" c=\"0\" d=\"0\"/></elevationProfile>")));
    DeckWorld w(folder.path(), "Marks");
    const OpenDriveRoad& road = *w.map().network().road("M");
    std::map<long, int> linesAt;  // by t in millimetres
    int dashStarts = 0, dashEnds = 0, yellow = 0;
    for (const DeckBuilder::Piece& piece : w.decks().pieces) {
        const Mesh& marks = *piece.marks;
        for (std::size_t i = 0; i < marks.positions.size(); ++i) {
            const Vec2 st = marks.surface[i];
            const OpenDriveRoad::Frame f = road.frame(st.x);
            EXPECT_LT((marks.positions[i] - (road.position(st.x, st.y) + f.up * 0.01).toFloat()).magnitude(), 1e-3f);
            ++linesAt[std::lround(st.y * 1000)];
            if (std::abs(st.y) < 0.1f) {
                const float inCycle = std::fmod(st.x, 9.0f);
                if (inCycle < 1e-3f || inCycle > 9 - 1e-3f) ++dashStarts;
                if (std::abs(inCycle - 3) < 1e-3f) ++dashEnds;
            }
            if (marks.colors[i].b < 0.3f) ++yellow;
        }
    }
    std::vector<long> ts;
    for (auto [t, count] : linesAt) ts.push_back(t);
    EXPECT_EQ(ts, (std::vector<long>{-3680, -3560, -3440, -3320, -60, 60, 3425, 3575}));
    // Fourteen dashes over 120 m, each with its two vertices at either end.
    EXPECT_EQ(dashStarts, 14 * 2);
    EXPECT_EQ(dashEnds, 14 * 2);
    EXPECT_EQ(yellow, linesAt[-3680] + linesAt[-3560] + linesAt[-3440] + linesAt[-3320]);
}

// ---- steps ------------------------------------------------------------------------------------

using Stretches = std::vector<std::vector<LanePose>>;

/// The deck under a car's wheels along stretches of path, 2 cm at a time.
struct WheelPath {
    const char* what;
    std::function<std::unique_ptr<DeckWorld>(const TempFolder&)> open;
    std::function<Stretches(DeckWorld&)> stretches;
};

class WheelPaths : public ::testing::TestWithParam<WheelPath> {};

TEST_P(WheelPaths, FindNoStepOverACentimetre) {
    const TempFolder folder;
    std::unique_ptr<DeckWorld> w = GetParam().open(folder);
    for (const std::vector<LanePose>& path : GetParam().stretches(*w)) {
        ASSERT_GT(path.size(), 2000u);
        for (float side : {-0.8f, 0.8f}) {
            std::optional<float> previous;
            float worst = 0;
            Vec3 worstAt;
            for (const LanePose& pose : path) {
                const Vec3 wheel = pose.position + pose.right * side;
                const auto hit = w->down(wheel + Vec3{0, 1, 0}, 2);
                ASSERT_TRUE(hit) << GetParam().what << ": no deck under the wheel at " << wheel.x << ", " << wheel.z;
                if (previous && std::abs(hit->point.y - *previous) > worst) {
                    worst = std::abs(hit->point.y - *previous);
                    worstAt = wheel;
                }
                previous = hit->point.y;
            }
            EXPECT_LT(worst, cm) << GetParam().what << ": a step at " << worstAt.x << ", " << worstAt.z;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WheelPaths, ::testing::Values(
    // Climbing and banking through a lane opening and on into the next road.
    WheelPath{"across a section change and a road's end",
              [](const TempFolder& folder) {
                  folder.write("roads/Climb.xodr", climbText());
                  return std::make_unique<DeckWorld>(folder.path(), "Climb");
              },
              [](DeckWorld& w) {
                  // Over the lane opening at s = 350 and over the road's end at s = 700.
                  return Stretches{walkLanes(w.lanes(), w.laneOf("A", 0, -1), 320, 60, 0.02f),
                                     walkLanes(w.lanes(), w.laneOf("A", 1, -1), 320, 60, 0.02f)};
              }},
    WheelPath{"through a junction, turning right",
              [](const TempFolder&) { return std::make_unique<DeckWorld>(dataRoot, "Junction"); },
              [](DeckWorld& w) {
                  return Stretches{walkLanes(w.lanes(), w.laneOf("1", 0, -1), 80, 60, 0.02f, [&](const LaneGraph::Lane& here) {
                      for (LaneId next : here.successors)
                          if (w.lanes().lane(next).road == "102") return next;
                      return here.successors.front();
                  })};
              }},
    // Off the on-ramp onto the entry lane, across into the motorway's lane while the entry lane
    // narrows, and on along it into the next road.
    WheelPath{"through a merge",
              [](const TempFolder&) { return std::make_unique<DeckWorld>(dataRoot, "OnRamp"); },
              [](DeckWorld& w) {
                  std::vector<LanePose> path = walkLanes(w.lanes(), w.laneOf("20", 0, -1), 60, 80, 0.02f);
                  const LaneId entry = w.laneOf("11", 0, -3), motorway = w.laneOf("11", 0, -2);
                  for (float d = 40; d < 100; d += 0.02f) {
                      const float u = (d - 40) / 60;
                      LanePose blend = w.lanes().pose(entry, d);
                      blend.position = blend.position + (w.lanes().pose(motorway, d).position - blend.position) * u;
                      path.push_back(blend);
                  }
                  for (const LanePose& p : walkLanes(w.lanes(), motorway, 100, 150, 0.02f)) path.push_back(p);
                  return Stretches{path};
              }}
), [](const auto& info) { return "case" + std::to_string(info.index); });

// ---- barriers and pillars ---------------------------------------------------------------------

/// Whether a barrier stands `out` metres beside the point: a ray from above meets its top.
bool barrierAt(DeckWorld& w, Vec3 edge, Vec3 out, float deck) {
    const auto hit = w.down(edge + out + Vec3{0, 3, 0}, 3);
    return hit && std::abs(hit->point.y - (deck + 1.1f)) < 0.05f;
}

TEST(Barriers, RunAlongAnElevatedDecksEdgesAndStartAtTheGoreNoseWithAnEndPiece) {
    DeckWorld w(data + "netconvert/MotorwayRamps.xodr");
    const OpenDriveNetwork& net = w.map().network();
    // Between the diverge and the merge the motorway has two lanes; the off-ramp leaves on the
    // right, beside the first of them.
    const OpenDriveRoad& between = *net.road("61");
    const auto& section = between.sections().front();
    int leftHeld = 0, samples = 0;
    std::optional<double> firstRight;
    for (double s = 0; s <= between.length(); s += 1, ++samples) {
        const OpenDriveRoad::Frame f = between.frame(s);
        const Vec3 leftEdge = between.position(s, 0).toFloat(), rightEdge = between.position(s, between.outerEdge(section, -2, s)).toFloat();
        const Vec3 out = f.left.toFloat() * 0.2f;
        if (barrierAt(w, leftEdge, out, leftEdge.y)) ++leftHeld;
        if (!firstRight && barrierAt(w, rightEdge, -out, rightEdge.y)) firstRight = s;
    }
    EXPECT_GE(leftHeld, samples - 2) << "the left edge is held all along";
    ASSERT_TRUE(firstRight) << "the right edge gets a barrier past the gore";
    // Up to the nose the ramp's deck lies beside the motorway's, and no barrier is in the way.
    const Vec3 edge = between.position(*firstRight - 1, between.outerEdge(section, -2, *firstRight - 1)).toFloat();
    const Vec3 out = (-between.frame(*firstRight - 1).left).toFloat();
    bool rampBeside = false;
    for (float d = 0.1f; d < 1.4f; d += 0.1f) rampBeside = rampBeside || w.down(edge + out * d + Vec3{0, 1, 0}, 2).has_value();
    EXPECT_TRUE(rampBeside) << "the barrier starts where the decks part, at s = " << *firstRight;
    EXPECT_GT(*firstRight, 1);
    EXPECT_LT(*firstRight, 200);
    // The end piece: yellow, at the start of the barrier.
    const Vec3 nose = between.position(*firstRight, between.outerEdge(section, -2, *firstRight)).toFloat();
    bool yellowNearby = false;
    for (const DeckBuilder::Piece& piece : w.decks().pieces)
        for (std::size_t i = 0; i < piece.mesh->positions.size(); ++i)
            if (piece.mesh->colors[i].b < 0.3f && piece.mesh->colors[i].g > 0.6f &&
                (piece.mesh->positions[i] - nose).magnitude() < 4)
                yellowNearby = true;
    EXPECT_TRUE(yellowNearby);
    // None stands on a lane anywhere.
    for (const NetworkFinding& finding : NetworkChecker::checkFile(data + "netconvert/MotorwayRamps.xodr"))
        EXPECT_NE(finding.kind, NetworkFinding::Kind::barrier) << finding.message();
}

TEST(Barriers, StayOffDecksAtGroundLevel) {
    for (const char* file : {"netconvert/Roundabout.xodr", "netconvert/FourWayJunction.xodr"}) {
        DeckWorld w(data + file);
        EXPECT_TRUE(w.decks().barriers.empty()) << file;
        EXPECT_TRUE(w.decks().columns.empty()) << file;
    }
}

TEST(Pillars, StandUnderAnElevatedRoadEvery40mExceptOnTheRoadBelow) {
    const TempFolder folder;
    const std::string section = xodrSection(0, 1, 1);
    // The overpass runs north 12 m up and the lower road east across its path at y = -20, where
    // the pillar at s = 60 would stand. A pole stands on the lower road's lane.
    const std::string over = xodrRoad("Over", 160, xodrLine(0, 0, -80, 1.5707963267948966, 160), section,
                                      "<elevationProfile><elevation s=\"0\" a=\"12\" b=\"0\" c=\"0\" d=\"0\"/></elevationProfile>");
    const std::string under = xodrRoad("Under", 100, xodrLine(0, -50, -20, 0, 100), section,
                                       "<objects><object id=\"lamp\" type=\"pole\" s=\"20\" t=\"-1.75\" height=\"6\" width=\"0.3\"/></objects>");
    const std::string path = folder.write("Pillars.xodr", xodrFile(over + under));
    DeckWorld w(path);
    std::vector<double> pillars;
    for (const PillarLayout::Column& column : w.decks().columns)
        if (column.object.empty()) pillars.push_back(column.s);
    EXPECT_EQ(pillars, (std::vector<double>{20, 100, 140}));
    for (const PillarLayout::Column& column : w.decks().columns) {
        if (!column.object.empty()) continue;
        EXPECT_NEAR(column.foot.y, 0, 1e-4);
        EXPECT_NEAR(column.top, 12 - DeckBuilder::slabDepth / 2, 1e-4);
        // Solid: a ray along the ground meets it.
        const auto hit = PhysicsWorld::of(*w.t.engine).raycast(column.foot + Vec3{-5, 1, 0}, {1, 0, 0}, 10);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.x, column.foot.x - column.halfSide, 0.05f);
    }
    int onLane = 0;
    for (const NetworkFinding& finding : NetworkChecker::checkFile(path))
        if (finding.kind == NetworkFinding::Kind::pillar) {
            ++onLane;
            EXPECT_NE(finding.what.find("the pole \"lamp\""), std::string::npos) << finding.message();
        }
    EXPECT_EQ(onLane, 1);
}

}  // namespace
}  // namespace freerun::test
