/*
 * Runs RoadNetwork inside a real engine and judges it from outside. A test writes its road file
 * into a temporary content folder, opens the scene that names it, then probes the result with
 * raycasts and reads the built pieces, frames and lanes. The file must be on disk before the scene
 * opens. Faulty files are judged by the text of the SceneError that openNow throws, good ones
 * mostly through the background load. The driving test at the end skips the scene and decodes the
 * road field by hand into the car fixture's engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <tuple>

#include <unistd.h>

#include "platform/core/FieldEdit.h"
#include "platform/physics/CompoundBoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/world/RoadNetwork.h"
#include "tests/support/CarFixture.h"
#include "tests/support/RingRoad.h"
#include "tests/support/RoadFiles.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

float sinDegrees(float d) { return std::sin(d * std::numbers::pi_v<float> / 180); }

/// A content folder of its own with the scene "Roads": one object "Net" whose RoadNetwork reads
/// content/roads/Test.json.
class RoadFolder : public ::testing::Test {
protected:
    // The folder is named after the process and the running test, so test processes running side
    // by side don't write into each other's files. A parameterised test has a slash in its name,
    // which makes the root a nested path; create_directories makes the parents too.
    void SetUp() override {
        root = fs::temp_directory_path() / ("freerun-roads-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder of the same name could still hold a Test.xodr, which would be read in
        // place of the Test.json a test writes.
        fs::remove_all(root);
        fs::create_directories(root / "roads");
        fs::create_directories(root / "scenes");
        // The temporary stream closes at the end of the statement, so the scene is complete on
        // disk before an engine looks for it.
        std::ofstream(root / "scenes/Roads.json")
            << R"({"objects": [{"name": "Net", "components": [{"type": "RoadNetwork", "fields": {"roads": "Test"}}]}]})";
        Project project;
        project.scenes = {"Roads"};
        t = std::make_unique<TestEngine>(root.string(), project);
        t->registry.add<RoadNetwork>();
    }
    // The engine goes before its content folder, so it never runs on files that have been deleted.
    void TearDown() override {
        t.reset();
        fs::remove_all(root);
    }
    Engine& engine() { return *t->engine; }
    // Replaces an earlier Test.json, and has it flushed and closed by the time the call returns.
    void writeRoads(const std::string& text) { std::ofstream(root / "roads/Test.json") << text; }

    /// Loads the scene in the background, as the game does, and returns its network.
    RoadNetwork* load(const std::string& roads) {
        // Null means the load failed or took too long, and the failure is already recorded. ASSERT
        // macros can't be used in a function that returns a value, so callers must check the
        // result themselves before using it.
        writeRoads(roads);
        engine().scenes().setLockstep(true);
        auto op = engine().scenes().loadAsync("Roads");
        // The load gets at most ten frames of 0.02 s to finish, so one that never completes fails
        // the test and doesn't hang it.
        for (int frame = 0; frame < 10 && !op->isDone(); ++frame) engine().frame(0.02);
        if (!op->isDone() || op->failed()) {
            ADD_FAILURE() << "the load failed: " << (engine().log().lines().empty() ? "" : engine().log().lines().back());
            return nullptr;
        }
        return engine().find("/Net")->getComponent<RoadNetwork>();
    }
    // The nearest hit straight below, or nothing within reach. With the default 30 m, a ray from y
    // 20 ends at y -10, well below a deck at 10.
    std::optional<RaycastHit> down(Vec3 from, float reach = 30) {
        return PhysicsWorld::of(engine()).raycast(from, {0, -1, 0}, reach);
    }

    fs::path root;
    std::unique_ptr<TestEngine> t;
};

/// The solid vertices of a piece's first or last cross-section, sorted, so that sections may be
/// compared whichever way their roads run.
std::vector<std::tuple<float, float, float>> section(const RoadBuilder::Piece& piece, bool last) {
    // Relies on vertices being stored one cross-section after another, eight to each, so the first
    // eight are the start and the last eight the end. A piece must have at least eight, or the
    // unsigned subtraction below wraps round. Results are compared with exact equality: a seam
    // that is off by a single rounding counts as open.
    const std::size_t columns = 8;  // deck edges and two barriers
    std::size_t from = last ? piece.vertices.size() - columns : 0;
    std::vector<std::tuple<float, float, float>> out;
    for (std::size_t i = from; i < from + columns; ++i) out.emplace_back(piece.vertices[i].x, piece.vertices[i].y, piece.vertices[i].z);
    // A road running the other way lists its left edge where its neighbour lists its right.
    // Ordering by x, then y, then z makes both lists alike.
    std::sort(out.begin(), out.end());
    return out;
}

// ---- broken road files ------------------------------------------------------------------------

struct BrokenRoad {
    const char* what;
    const char* text;  // null: no road file at all
    // A part of the error text that must appear word for word; the path and the field name around
    // it are checked separately.
    const char* message;
};

class BrokenRoads : public RoadFolder, public ::testing::WithParamInterface<BrokenRoad> {};

// openNow loads on the spot, so the error reaches the test as an exception. A row without text
// writes nothing, which leaves the file absent.
TEST_P(BrokenRoads, FailTheSceneNamingTheFileTheRoadAndTheProblem) {
    if (GetParam().text) writeRoads(GetParam().text);
    try {
        engine().scenes().openNow("Roads");
        // FAIL records the failure and returns from the test, so the catch below deals with what
        // openNow throws and not with this.
        FAIL() << "loaded a broken road file: " << GetParam().what;
    } catch (const SceneError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find((root / "roads/Test.json").string()), std::string::npos) << message;
        EXPECT_NE(message.find("field \"roads\""), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << GetParam().what << ": " << message;
    }
}

// The two rows with huge numbers are stopped at different stages. 1e999 is beyond even a double,
// so the message quotes the text as written; 1e300 fits a double but not a float, whose largest
// value is about 3.4e38, so the message names the point. The last road climbs 50 m over 10 m, five
// times the steepest slope allowed. Cases are named by index because test names can't hold spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, BrokenRoads, ::testing::Values(
    BrokenRoad{"too few points", R"({"roads": [{"name": "A", "points": [[0, 5, 0]], "width": 12, "lanes": 3}]})",
               "road \"A\": needs at least 2 points, got 1"},
    BrokenRoad{"a loop of two", R"({"roads": [{"name": "A", "points": [[0, 5, 0], [0, 5, 50]], "width": 12, "lanes": 3, "loop": true}]})",
               "road \"A\": a loop needs at least 3 points, got 2"},
    BrokenRoad{"a number beyond any float", R"({"roads": [{"name": "A", "points": [[0, 5, 0], [0, 5, 1e999]], "width": 12, "lanes": 3}]})",
               "road \"A\", \"points\" item 1: '1e999' is not a finite number"},
    BrokenRoad{"a number beyond a float only", R"({"roads": [{"name": "A", "points": [[0, 5, 0], [0, 5, 1e300]], "width": 12, "lanes": 3}]})",
               "road \"A\": point 1 is not a finite number"},
    BrokenRoad{"zero width", R"({"roads": [{"name": "A", "points": [[0, 5, 0], [0, 5, 50]], "width": 0, "lanes": 3}]})",
               "road \"A\": \"width\" must be above 0 and at most 100 m"},
    BrokenRoad{"no lanes", R"({"roads": [{"name": "A", "points": [[0, 5, 0], [0, 5, 50]], "width": 12, "lanes": 0}]})",
               "road \"A\": \"lanes\" must be between 1 and 64"},
    BrokenRoad{"banking list too long", R"({"roads": [{"name": "A", "points": [[0, 5, 0], [0, 5, 50]], "width": 12, "lanes": 3, "banking": [0, 5, 0]}]})",
               "road \"A\": \"banking\" lists 3 values for 2 points"},
    BrokenRoad{"unknown key", R"({"roads": [{"name": "A", "points": [[0, 5, 0], [0, 5, 50]], "width": 12, "lanes": 3, "colour": 1}]})",
               "road \"A\": unknown key \"colour\""},
    BrokenRoad{"a name twice", R"({"roads": [{"name": "A", "points": [[0, 5, 0], [0, 5, 50]], "width": 12, "lanes": 3},
                                             {"name": "A", "points": [[9, 5, 0], [9, 5, 50]], "width": 12, "lanes": 3}]})",
               "road \"A\": another road has the same name"},
    BrokenRoad{"points on the spot", R"({"roads": [{"name": "A", "points": [[0, 5, 0], [0, 5, 0]], "width": 12, "lanes": 3}]})",
               "road \"A\": points 0 and 1 are at the same place"},
    BrokenRoad{"a missing key", R"({"roads": [{"name": "A", "points": [[0, 5, 0], [0, 5, 50]], "lanes": 3}]})",
               "road \"A\": needs \"width\""},
    BrokenRoad{"a wall, not a road", R"({"roads": [{"name": "A", "points": [[0, 0, 0], [0, 50, 10]], "width": 12, "lanes": 3}]})",
               "road \"A\": climbs steeper than 1 in 1"},
    BrokenRoad{"no such file", nullptr, "cannot read the file"}
), [](const auto& info) { return "case" + std::to_string(info.index); });

// ---- the deck and barriers --------------------------------------------------------------------

TEST_F(RoadFolder, AStraightDeckCarriesAtItsHeightAllAlongAndNothingBesideIt) {
    RoadNetwork* net = load(R"({"roads": [{"name": "Straight", "points": [[0, 10, -20], [0, 10, 400]], "width": 12, "lanes": 3}]})");
    ASSERT_NE(net, nullptr);
    const RoadBuilder::Road* road = net->road("Straight");
    ASSERT_NE(road, nullptr);
    EXPECT_NEAR(road->length, 420, 1e-3);
    auto deck = net->deckAt("Straight", 100);
    ASSERT_TRUE(deck);
    // Distance counts from the road's first point at z -20, so 100 m along is z 80.
    EXPECT_NEAR(deck->centre.z, 80, 1e-3);
    EXPECT_NEAR(deck->centre.y, 10, 1e-4);
    EXPECT_NEAR(deck->heading(), 0, 1e-3);

    const auto& pieces = net->roads.built->pieces;
    // 420 m can't be covered by two pieces of at most 200 m.
    ASSERT_GE(pieces.size(), 3u);
    // The first and last values lie 0.1 m inside the two ends of the deck.
    std::vector<float> along{-19.9f, 0, 150, 399.9f};
    // A piece's end is a distance along the road, so 20 comes off to give z. The last piece's 420
    // becomes 400, the far end of the deck itself.
    for (const auto& piece : pieces) along.push_back(piece.end - 20);  // on each seam
    // The deck is 12 m wide, so 5.9 is 0.1 m inside either edge.
    for (float z : along)
        for (float x : {-5.9f, 0.0f, 5.9f}) {
            auto hit = down({x, 20, z});
            ASSERT_TRUE(hit) << "no deck at x " << x << ", z " << z;
            EXPECT_NEAR(hit->point.y, 10, 1e-3) << "x " << x << ", z " << z;
            EXPECT_GT(hit->normal.y, 0.999f);
            EXPECT_NE(dynamic_cast<MeshCollider*>(hit->collider), nullptr);
        }
    // 1.5 m beyond the side edges and 0.5 m beyond the ends. The scene has no ground, so a hit
    // here could come only from the road.
    for (Vec3 beside : {Vec3{-7.5f, 20, 100}, Vec3{7.5f, 20, 100}, Vec3{0, 20, -20.5f}, Vec3{0, 20, 400.5f}})
        EXPECT_FALSE(down(beside)) << "a deck at " << beside.x << ", " << beside.z;

    // Pieces are found by path: the network's object, the road's name, then the piece's index
    // along the road.
    GameObject* first = engine().find("/Net/Straight/0");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->getComponent<MeshCollider>()->vertices.empty()) << "the prepared mesh, not a copy";
    // Compares pointers: the renderer must show the very mesh that was built, not an equal one.
    EXPECT_EQ(first->getComponent<MeshRenderer>()->mesh(), pieces[0].mesh);
}

struct BarrierCase {
    const char* barriers;
    float height;  // above the deck
    // Distance from the centre line to the face that is hit; empty when the ray passes over.
    std::optional<float> stopsAt;
};

class Barriers : public RoadFolder, public ::testing::WithParamInterface<BarrierCase> {};

// A ray leaves the centre line sideways at the given height above the deck, once to each side.
TEST_P(Barriers, StandOnBothEdgesToTheirHeight) {
    RoadNetwork* net = load(std::string(R"({"roads": [{"name": "R", "points": [[0, 10, 0], [0, 10, 100]], "width": 12, "lanes": 2, "barriers": )") +
                            GetParam().barriers + "}]}");
    ASSERT_NE(net, nullptr);
    for (float side : {1.0f, -1.0f}) {
        auto hit = PhysicsWorld::of(engine()).raycast({0, 10 + GetParam().height, 50}, {side, 0, 0}, 20);
        ASSERT_EQ(hit.has_value(), GetParam().stopsAt.has_value()) << "side " << side;
        if (!hit) continue;
        // The inner face stands on the deck's edge, half of the 12 m width from the centre, and
        // the normal below points back at the road.
        EXPECT_NEAR(hit->point.x, side * *GetParam().stopsAt, 1e-3);
        EXPECT_NEAR(hit->normal.x, -side, 1e-3);
    }
}

// The rows at 1.05 and 1.2 m close in on the barrier's top from below and above, so a barrier that
// is clearly too low or too high fails one of them.
INSTANTIATE_TEST_SUITE_P(Table, Barriers, ::testing::Values(
    BarrierCase{"true", 0.5f, 6.0f},
    BarrierCase{"true", 1.05f, 6.0f},
    BarrierCase{"true", 1.2f, std::nullopt},
    BarrierCase{"false", 0.5f, std::nullopt}
));

struct BankingCase {
    const char* road;
    float distance;
    // The banking expected at that distance, which may lie between the values given at the points.
    float degrees;
};

class Banking : public RoadFolder, public ::testing::WithParamInterface<BankingCase> {};

// Two rays fall on the deck 5 m to either side of the centre line. On a plane rolled by 8 degrees
// those spots differ in height by 10 * sin(8), about 1.39 m, the left one being higher.
TEST_P(Banking, RollsTheDeckAboutItsCentreLineLoweringTheRightEdgeWhenPositive) {
    RoadNetwork* net = load(std::string(R"({"roads": [)") + GetParam().road + "]}");
    ASSERT_NE(net, nullptr);
    auto deck = net->deckAt("B", GetParam().distance);
    ASSERT_TRUE(deck);
    EXPECT_NEAR(deck->bankingDegrees, GetParam().degrees, 0.05f);
    // Starting 5 m up clears the higher side, which rises only about 0.7 m at 8 degrees.
    auto left = down(deck->centre - deck->right * 5 + Vec3{0, 5, 0});
    auto right = down(deck->centre + deck->right * 5 + Vec3{0, 5, 0});
    ASSERT_TRUE(left && right);
    EXPECT_NEAR(left->point.y - right->point.y, 10 * sinDegrees(GetParam().degrees), 0.02f);
    EXPECT_GT(Vec3::dot(right->normal, deck->up), 0.9995f);
    // The horizontal direction to the road's right: for a road along +z it comes out as +x. A
    // positive banking must lean the normal that way, a negative one the other way.
    Vec3 level = Vec3::cross({0, 1, 0}, deck->forward).normalized();
    EXPECT_NEAR(Vec3::dot(right->normal, level), sinDegrees(GetParam().degrees), 0.01f) << "tilts to the low side";
}

// The first road bends right and the second left, each with its inner side lowered. The third goes
// from 0 to 12 degrees over 200 m, so halfway along it must have 6.
INSTANTIATE_TEST_SUITE_P(Table, Banking, ::testing::Values(
    BankingCase{R"({"name": "B", "points": [[0, 10, 0], [0, 10, 150], [150, 10, 300]], "width": 12, "lanes": 3, "banking": 8})", 200, 8},
    BankingCase{R"({"name": "B", "points": [[0, 10, 0], [0, 10, 150], [-150, 10, 300]], "width": 12, "lanes": 3, "banking": -8})", 200, -8},
    BankingCase{R"({"name": "B", "points": [[0, 10, 0], [0, 10, 200]], "width": 12, "lanes": 3, "banking": [0, 12]})", 100, 6}
), [](const auto& info) { return "case" + std::to_string(info.index); });

// ---- seams ------------------------------------------------------------------------------------

TEST_F(RoadFolder, ALoopClosesOnOneSharedCrossSection) {
    RoadNetwork* net = load(R"({"roads": [{"name": "Ring", "points": [[0, 10, 0], [300, 12, 0], [300, 10, 300], [0, 8, 300]],
                                           "width": 10, "lanes": 2, "loop": true, "banking": [4, 0, -4, 0]}]})");
    ASSERT_NE(net, nullptr);
    const auto& pieces = net->roads.built->pieces;
    ASSERT_GE(pieces.size(), 2u);
    // The first piece's start and the last piece's end must be the same vertices, with no rounding
    // between them, even though the banking of 4 degrees tilts the section there.
    EXPECT_EQ(section(pieces.front(), false), section(pieces.back(), true));

    const RoadBuilder::Road& ring = *net->road("Ring");
    RoadBuilder::Frame seam = ring.at(0);
    EXPECT_NEAR((seam.centre - Vec3{0, 10, 0}).magnitude(), 0, 1e-4) << "the curve passes through its first point";
    // The ring wraps distances, so -0.3 is 0.3 m before the seam, on the last piece, and 0.3 is on
    // the first. The rays fall across the seam and 0.1 m inside both edges of the 10 m deck.
    for (float along : {-0.3f, 0.0f, 0.3f})
        for (float across : {-4.9f, 0.0f, 4.9f}) {
            RoadBuilder::Frame f = ring.at(along);
            Vec3 on = f.centre + f.right * across;
            auto hit = down(on + Vec3{0, 3, 0});
            ASSERT_TRUE(hit) << "a gap at " << along << ", " << across;
            EXPECT_NEAR(hit->point.y, on.y, 2e-3);
        }
    // Wrapping also works upwards: 5 m past a full lap is 5 m from the start.
    EXPECT_NEAR((ring.at(ring.length + 5).centre - ring.at(5).centre).magnitude(), 0, 1e-3);
}

TEST_F(RoadFolder, PiecesStayUnderTwoHundredMetresAndShareTheirBoundaries) {
    RoadNetwork* net = load(R"({"roads": [{"name": "Long", "lanes": 3, "width": 14, "banking": [0, 6, 6, -3, 0],
        "points": [[0, 12, 0], [0, 14, 300], [40, 14, 330], [400, 20, 400], [900, 12, 700]]}]})");
    ASSERT_NE(net, nullptr);
    const RoadBuilder::Road& road = *net->road("Long");
    const auto& pieces = net->roads.built->pieces;
    // The count comes from 198 m a piece, not from the limit of 200. A road of 400 m would get
    // three pieces, 400 / 198 being 2.02, although two would stay within the limit.
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(std::ceil(road.length / 198)));
    EXPECT_FLOAT_EQ(pieces.front().start, 0);
    EXPECT_FLOAT_EQ(pieces.back().end, road.length);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_LE(pieces[i].end - pieces[i].start, 200.0f) << "piece " << i;
        if (i > 0) {
            // Exact equality on purpose: neighbours must use one boundary value, not two that
            // nearly agree.
            EXPECT_EQ(pieces[i].start, pieces[i - 1].end);
            EXPECT_EQ(section(pieces[i - 1], true), section(pieces[i], false)) << "seam before piece " << i;
        }
        GameObject* object = engine().find("/Net/Long/" + std::to_string(i));
        ASSERT_NE(object, nullptr);
        MeshRenderer::Bounds box = object->getComponent<MeshRenderer>()->worldBounds();
        // The bounds come from the render mesh and the vertices from the solid one, so this
        // catches a solid deck that sticks out of what is drawn.
        for (Vec3 v : pieces[i].vertices)
            EXPECT_TRUE(v.x >= box.min.x && v.y >= box.min.y && v.z >= box.min.z && v.x <= box.max.x &&
                        v.y <= box.max.y && v.z <= box.max.z);
        EXPECT_NEAR(box.min.y, 0, 1e-3) << "the pillars reach the ground";

        const Mesh& mesh = *pieces[i].mesh;
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
        int backwards = 0;
        // Walks whole triangles, three indices at a time.
        for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
            Vec3 a = mesh.positions[mesh.indices[k]], b = mesh.positions[mesh.indices[k + 1]],
                 c = mesh.positions[mesh.indices[k + 2]];
            // The cross product of two edges shows which way the winding faces. A result of zero
            // counts as wrong too, so triangles without area are caught as well.
            if (Vec3::dot(Vec3::cross(b - a, c - a), mesh.normals[mesh.indices[k]]) <= 0) ++backwards;
        }
        EXPECT_EQ(backwards, 0) << "render triangles wound against their normals in piece " << i;
    }

    // Cross-sections every 2 m at most, closer in the tight bend near the third point.
    float tightest = 2;
    for (std::size_t i = 1; i < road.frames.size(); ++i) {
        float step = road.frames[i].distance - road.frames[i - 1].distance;
        EXPECT_LE(step, RoadBuilder::maxStep + 1e-3f);
        tightest = std::min(tightest, step);
    }
    // Even spacing at the widest step would leave this at 2, so passing needs at least one step
    // shortened below 1.5 m.
    EXPECT_LT(tightest, 1.5f);
    // A frame need not fall exactly on a point of the file, so the distance is measured to the
    // straight stretches between frames.
    for (Vec3 point : {Vec3{0, 14, 300}, Vec3{40, 14, 330}, Vec3{400, 20, 400}}) {
        float nearest = 1e9f;
        for (std::size_t i = 1; i < road.frames.size(); ++i) {
            Vec3 a = road.frames[i - 1].centre, ab = road.frames[i].centre - a;
            // How far along the stretch the nearest spot lies: a point level with 0.5 m of a 2 m
            // stretch gives 0.25. The clamp keeps the spot between the two frames.
            float t = std::clamp(Vec3::dot(point - a, ab) / Vec3::dot(ab, ab), 0.0f, 1.0f);
            nearest = std::min(nearest, (a + ab * t - point).magnitude());
        }
        EXPECT_LT(nearest, 0.02f) << "the centre line passes through each point";
    }
}

// The ends are close but not equal: "On" starts about 0.37 m from the end of "In", and "Back" ends
// 0.36 m from the end of "On". "In" is also banked by 3 degrees where "On" is level, so the joint
// has to settle on one tilt as well as one place.
TEST_F(RoadFolder, RoadsWhoseEndsMeetShareOneCrossSectionThere) {
    // "Back" runs the other way and ends where "On" ends, a little off.
    RoadNetwork* net = load(R"({"roads": [
        {"name": "In", "points": [[0, 10, 0], [0, 10, 100]], "width": 12, "lanes": 3, "banking": 3},
        {"name": "On", "points": [[0.3, 10.1, 100.2], [50, 10, 250]], "width": 12, "lanes": 3},
        {"name": "Back", "points": [[400, 10, 300], [50.2, 10, 250.3]], "width": 12, "lanes": 3}]})");
    ASSERT_NE(net, nullptr);
    // Keeps the order along the road, so front and back are its two ends. The pointers lead into
    // the built network and hold only until it is rebuilt.
    auto piecesOf = [&](const std::string& name) {
        std::vector<const RoadBuilder::Piece*> out;
        for (const auto& p : net->roads.built->pieces)
            if (p.road == name) out.push_back(&p);
        return out;
    };
    EXPECT_EQ(section(*piecesOf("In").back(), true), section(*piecesOf("On").front(), false));
    // Both roads end here, so the last section of each is taken, and the sorting in section()
    // evens out their opposite directions.
    EXPECT_EQ(section(*piecesOf("On").back(), true), section(*piecesOf("Back").back(), true));
    // Taken from the built road, since the points in the file disagree about where the joint is.
    Vec3 join = net->road("In")->frames.back().centre;
    for (Vec3 at : {join + Vec3{0, 0, -0.2f}, join + Vec3{0, 0, 0.2f}, join + Vec3{5.5f, 0, 0.2f}}) {
        auto hit = down(at + Vec3{0, 3, 0});
        ASSERT_TRUE(hit);
        // The height is that of the centre line, while the third ray lands 5.5 m to the side. With
        // 3 degrees of banking that is up to 0.29 m lower, which the tolerance allows for.
        EXPECT_NEAR(hit->point.y, at.y, 0.35f);
    }
}

TEST_F(RoadFolder, AnotherRoadFileSetAtRunTimeReplacesThePieces) {
    RoadNetwork* net = load(R"({"roads": [{"name": "Old", "points": [[0, 10, 0], [0, 10, 100]], "width": 12, "lanes": 3}]})");
    ASSERT_NE(net, nullptr);
    std::ofstream(root / "roads/Other.json")
        << R"({"roads": [{"name": "New", "points": [[50, 20, 0], [50, 20, 100]], "width": 12, "lanes": 3}]})";
    // The edit must throw before anything is replaced; the ray below still finds the old deck at y
    // 10.
    EXPECT_THROW(editField(*net, "roads", "Missing"), FieldError);
    EXPECT_TRUE(down({0, 15, 50})) << "a failed edit keeps the roads";

    editField(*net, "roads", "Other");
    engine().frame(0.02);
    EXPECT_EQ(engine().find("/Net/Old"), nullptr);
    EXPECT_NE(engine().find("/Net/New/0"), nullptr);
    // The new deck covers x 44 to 56, so a hit at x 0 would be a collider left over from the old
    // road.
    EXPECT_FALSE(down({0, 15, 50}));
    auto hit = down({50, 25, 50});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 20, 1e-3);
}

// ---- OpenDRIVE networks ------------------------------------------------------------------------

/// The ring with road 1's end linked to a road the file does not have.
std::string ringLinkedAstray() {
    std::string text = ringText();
    // If the ring's text no longer held this link, find would return npos and replace would throw,
    // so the tests can't go on with an intact ring by mistake.
    const std::string link = "elementId=\"2\" contactPoint=\"start\"";
    return text.replace(text.find(link), link.size(), "elementId=\"9\" contactPoint=\"start\"");
}

// Both files are present, since load() writes Test.json next to the Test.xodr written here.
TEST_F(RoadFolder, AnOpenDriveFileOfTheNameIsReadInTheBackgroundWithItsLanesInTheWorld) {
    std::ofstream(root / "roads/Test.xodr") << ringText();
    RoadNetwork* net = load(R"({"roads": [{"name": "Old", "points": [[0, 10, 0], [0, 10, 100]], "width": 12, "lanes": 3}]})");
    ASSERT_NE(net, nullptr);
    EXPECT_TRUE(net->builtRoads().empty()) << "the OpenDRIVE file wins over the older one";
    ASSERT_NE(net->laneGraph(), nullptr);
    ASSERT_NE(net->openDrive(), nullptr);
    EXPECT_TRUE(net->openDrive()->warnings().empty());
    // Each road's pieces, with the deck and the barriers; the ring has no marks, so no renderer for them.
    GameObject* piece = engine().find("/Net/0/0");
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->getComponent<MeshCollider>(), nullptr);
    EXPECT_NE(piece->getComponent<CompoundBoxCollider>(), nullptr);
    int renderers = 0;
    for (const auto& c : piece->components()) renderers += dynamic_cast<MeshRenderer*>(c.get()) != nullptr;
    EXPECT_EQ(renderers, 1);
    EXPECT_NE(engine().find("/Net/3/2"), nullptr);
    // The lanes lie on the decks.
    const LaneGraph& lanes = *net->laneGraph();
    ASSERT_EQ(lanes.lanes().size(), 8u);
    for (const LaneGraph::Lane& lane : lanes.lanes()) {
        // A third of the way along, clear of the lane's ends.
        const LanePose pose = lanes.pose(lane.id, lane.length / 3);
        // From 2 m above the lane to 2 m below it, so a surface far beneath can't pass for the
        // deck.
        auto hit = down(pose.position + Vec3{0, 2, 0}, 4);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, pose.position.y, 0.01f);
        EXPECT_NEAR(pose.position.y, 10, 1e-3f);
    }
}

TEST_F(RoadFolder, ABrokenOpenDriveFileFailsTheSceneNamingTheFileTheRoadAndTheProblem) {
    std::ofstream(root / "roads/Test.xodr") << ringLinkedAstray();
    try {
        engine().scenes().openNow("Roads");
        FAIL() << "loaded a network with a link to a road it does not have";
    } catch (const SceneError& e) {
        const std::string message = e.what();
        // Path, road, element and problem are matched as one run of text, so their order is
        // checked too.
        EXPECT_NE(message.find((root / "roads/Test.xodr").string() + ": road \"1\", <link>/<successor>: links to road \"9\""),
                  std::string::npos) << message;
        EXPECT_NE(message.find("field \"roads\""), std::string::npos) << message;
    }
    // A scene that fails must not leave its objects behind in the engine.
    EXPECT_EQ(engine().find("/Net"), nullptr);
}

TEST_F(RoadFolder, TheCommandLinesMapIsNeededWhereAScenesRoadsNameIt) {
    // Overwrites the scene from SetUp, whose network would read "Test".
    std::ofstream(root / "scenes/Roads.json")
        << R"({"objects": [{"name": "Net", "components": [{"type": "RoadNetwork", "fields": {"roads": "--map"}}]}]})";
    try {
        engine().scenes().openNow("Roads");
        FAIL() << "loaded a scene for --map without one";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("the road network the command line names with --map, and it names none"),
                  std::string::npos) << e.what();
    }
    // Read from wherever the player keeps it, tolerantly.
    const std::string outside = (root / "elsewhere.xodr").string();
    // The same bad link that fails the scene when the file lies in the content folder is only a
    // warning for a map from the command line.
    std::ofstream(outside) << ringLinkedAstray();
    // Must come before the scene is opened again, because the field is resolved during the load.
    engine().scenes().setCommandLineMap(outside);
    engine().scenes().openNow("Roads");
    RoadNetwork* net = engine().find("/Net")->getComponent<RoadNetwork>();
    ASSERT_NE(net->openDrive(), nullptr);
    ASSERT_EQ(net->openDrive()->warnings().size(), 1u);
    EXPECT_NE(net->openDrive()->warnings().front().find("links to road \"9\""), std::string::npos);
    // The network is built in spite of the warning: there is a deck to hit.
    EXPECT_TRUE(down({300, 12, 10}));
}

// ---- a car on the road ------------------------------------------------------------------------

TEST_F(RoadFolder, ACarSettlesOnTheElevatedDeckAndDrivesThreeHundredMetresAlongIt) {
    writeRoads(R"({"roads": [{"name": "Run", "points": [[0, 15, -30], [0, 15, 420]], "width": 12, "lanes": 3}]})");
    CarFixture f;
    // With the ground off, only the deck can hold the car up.
    f.ground->setActive(false);
    auto network = std::make_unique<RoadNetwork>();
    // The car fixture has an engine of its own and loads no scene, so the field is decoded here,
    // with the lookup pointed at this test's folder, before the component joins an object.
    FieldCodec<RoadFile>::decode("Test", network->roads, RoadsAt(root.string()));
    f.world.engine->createObject("Net").addComponent(std::move(network));
    // 0.2 m above the deck and 30 m in from its start, so the car drops gently and has road behind
    // it.
    f.body->setPosition({0, 15.2f, 0});
    f.settle();
    EXPECT_LT(f.speed(), 0.05f);
    EXPECT_NEAR(f.car->transform().position().y, 15, 0.2f);
    for (WheelCollider* w : f.wheels) EXPECT_TRUE(w->isGrounded());

    for (WheelCollider* w : f.wheels) w->motorTorque = 400;
    int steps = 0;
    // Stops at z 300 or after 2000 steps, whichever comes first. A car that stalls leaves by the
    // step limit and fails the check after the loop.
    for (; steps < 2000 && f.car->transform().position().z < 300; ++steps) {
        f.steps(1);
        Vec3 p = f.car->transform().position();
        // Checked at each step, so a failure tells where along the road the car first went astray.
        ASSERT_LT(std::abs(p.x), 1) << "drifted off at z " << p.z;
        ASSERT_NEAR(p.y, 15, 0.3f) << "left the deck at z " << p.z;
        ASSERT_GT(f.car->transform().up().y, 0.99f) << "tipped at z " << p.z;
    }
    EXPECT_GE(f.car->transform().position().z, 300);
    for (WheelCollider* w : f.wheels) EXPECT_TRUE(w->isGrounded());
}

}  // namespace
}  // namespace freerun::test
