#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/core/Quat.h"
#include "platform/world/OpenDriveFrame.h"
#include "platform/world/OpenDriveMap.h"
#include "tests/support/XodrText.h"

namespace freerun::test {
namespace {

constexpr double mm = 1e-3;

OpenDriveMap read(const std::string& body) { return OpenDriveMap::parse(xodrFile(body), "test.xodr", ReadMode::strict); }

void expectNear(Vec3d got, Vec3d want, double tolerance = mm) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(OpenDriveRoad, ClimbsAndBanksAsItsProfilesSay) {
    // A straight road north-east; it climbs by a cubic, then levels off at 50 m; it banks by
    // 0.05 rad at the start, turning to −0.05 rad by the end.
    const double h = std::numbers::pi / 4;
    auto map = read(xodrRoad("1", 100, xodrLine(0, 0, 0, h, 100), xodrSection(0, 1, 1),
                             "<elevationProfile><elevation s=\"0\" a=\"2\" b=\"0.1\" c=\"0.001\" d=\"-2e-5\"/>"
                             "<elevation s=\"50\" a=\"6\" b=\"0\" c=\"0\" d=\"0\"/></elevationProfile>"
                             "<lateralProfile><superelevation s=\"0\" a=\"0.05\" b=\"-0.001\" c=\"0\" d=\"0\"/></lateralProfile>"));
    const OpenDriveRoad& road = map.network().roads().front();
    for (double s : {0.0, 20.0, 49.0, 50.0, 80.0}) {
        const double z = s < 50 ? 2 + 0.1 * s + 0.001 * s * s - 2e-5 * s * s * s : 6;
        const double roll = 0.05 - 0.001 * s;
        // Right-handed in the file: t's axis tilts up on the left for a positive roll.
        const double cx = s * std::cos(h), cy = s * std::sin(h);
        const double t = 3;
        const double fx = cx - t * std::sin(h) * std::cos(roll), fy = cy + t * std::cos(h) * std::cos(roll);
        const double fz = z + t * std::sin(roll);
        expectNear(road.position(s, 0), {cx, z, cy});
        expectNear(road.position(s, t), {fx, fz, fy});
    }
    // The normal leans with the bank: a positive roll tips it towards the right-hand side.
    const OpenDriveRoad::Frame f = road.frame(0);
    const Vec3d right = road.position(0, -3) - road.position(0, 0);
    // Climbing at 0.1, the normal also leans back, which shortens its lean to the side a little.
    EXPECT_NEAR(Vec3d::dot(f.up, Vec3d{right.x, 0, right.z}.normalized()), std::sin(0.05) / std::sqrt(1 + 0.01 * std::cos(0.05) * std::cos(0.05)), 1e-9);
    EXPECT_NEAR(f.up.magnitude(), 1, 1e-12);
    EXPECT_NEAR(Vec3d::dot(f.up, f.forward), 0, 1e-12);
}

TEST(OpenDriveRoad, LaysLanesOutByOffsetWidthsAndSections) {
    // A lane offset easing 1 m to the left, a right lane that widens from 3 m after 20 m of its
    // section, and from s = 60 a section with two right lanes.
    const std::string lanes =
        "<laneOffset s=\"0\" a=\"0\" b=\"0\" c=\"3e-4\" d=\"-2e-6\"/><laneOffset s=\"100\" a=\"1\" b=\"0\" c=\"0\" d=\"0\"/>"
        "<laneSection s=\"0\"><center><lane id=\"0\" type=\"none\"/></center><right>"
        "<lane id=\"-1\" type=\"driving\"><link><successor id=\"-1\"/></link><width sOffset=\"0\" a=\"3\" b=\"0\" c=\"0\" d=\"0\"/>"
        "<width sOffset=\"20\" a=\"3\" b=\"0.01\" c=\"0\" d=\"0\"/></lane></right></laneSection>"
        "<laneSection s=\"60\"><center><lane id=\"0\" type=\"none\"/></center><right>"
        "<lane id=\"-1\" type=\"driving\"><link><predecessor id=\"-1\"/></link><width sOffset=\"0\" a=\"3.4\" b=\"0\" c=\"0\" d=\"0\"/></lane>"
        "<lane id=\"-2\" type=\"driving\"><width sOffset=\"10\" a=\"2\" b=\"0\" c=\"0\" d=\"0\"/></lane></right></laneSection>";
    auto map = read(xodrRoad("1", 120, xodrLine(0, 0, 0, 0, 120), lanes));
    const OpenDriveRoad& road = map.network().roads().front();
    ASSERT_EQ(road.sections().size(), 2u);
    auto offset = [](double s) { return s < 100 ? 3e-4 * s * s - 2e-6 * s * s * s : 1.0; };
    for (double s : {0.0, 10.0, 20.0, 45.0, 59.9}) {
        const auto& section = road.sections()[road.sectionIndexAt(s)];
        const double width = s < 20 ? 3 : 3 + 0.01 * (s - 20);
        EXPECT_NEAR(road.innerEdge(section, -1, s), offset(s), mm) << s;
        EXPECT_NEAR(road.outerEdge(section, -1, s), offset(s) - width, mm) << s;
        EXPECT_NEAR(road.centre(section, -1, s), offset(s) - width / 2, mm) << s;
    }
    for (double s : {60.0, 75.0, 110.0}) {
        const auto& section = road.sections()[road.sectionIndexAt(s)];
        EXPECT_EQ(&section, &road.sections()[1]);
        EXPECT_NEAR(road.outerEdge(section, -1, s), offset(s) - 3.4, mm) << s;
        // Before its first width record the lane keeps that record's width.
        EXPECT_NEAR(road.outerEdge(section, -2, s), offset(s) - 5.4, mm) << s;
    }
}

TEST(OpenDriveRoad, CarriesASideOnThroughASingleSidedSection) {
    // The second section gives only the right side; the left lane goes on as it was.
    const std::string lanes =
        xodrSection(0, 1, 1) + "<laneSection s=\"40\" singleSide=\"true\"><right>" + xodrLane(-1, 3.5, "<predecessor id=\"-1\"/>") +
        xodrLane(-2, 3) + "</right></laneSection>";
    auto map = read(xodrRoad("1", 100, xodrLine(0, 0, 0, 0, 100), lanes));
    const OpenDriveRoad& road = map.network().roads().front();
    ASSERT_EQ(road.sections().size(), 2u);
    const auto& second = road.sections()[1];
    ASSERT_NE(second.lane(1), nullptr);
    EXPECT_NEAR(road.outerEdge(second, 1, 70), 3.5, mm);
    EXPECT_NEAR(road.outerEdge(second, -2, 70), -6.5, mm);
    // Traffic on the carried-on lane flows from the second section into the first.
    const LaneGraph& graph = map.lanes();
    const auto first = graph.find("1", 0, 1), carried = graph.find("1", 1, 1);
    ASSERT_TRUE(first && carried);
    EXPECT_EQ(graph.lane(*carried).successors, std::vector<LaneId>{*first});
}

TEST(OpenDriveFrame, TurnsTheFilesFrameIntoTheWorlds) {
    // East in the file is +x in the world, north is +z, up is +y.
    expectNear(OpenDriveFrame::worldPoint({105, 230, 7}, {100, 200, 0}), {5, 7, 30}, 0);
    EXPECT_DOUBLE_EQ(OpenDriveFrame::worldYawDegrees(0), 90);                      // east: nose along +x
    EXPECT_DOUBLE_EQ(OpenDriveFrame::worldYawDegrees(std::numbers::pi / 2), 0);   // north: along +z
    EXPECT_DOUBLE_EQ(OpenDriveFrame::worldYawDegrees(std::numbers::pi), 270);     // west
    EXPECT_NEAR(OpenDriveFrame::worldYawDegrees(-std::numbers::pi / 2), 180, 1e-12);
}

TEST(OpenDriveFrame, PutsAKnownRoadWhereTheWorldExpectsIt) {
    // Heading 30° north of east from (10, 20) at 5 m, banked 0.1 rad; one lane each way.
    const double h = std::numbers::pi / 6;
    auto map = read(xodrRoad("1", 50, xodrLine(0, 10, 20, h, 50), xodrSection(0, 1, 1),
                             "<elevationProfile><elevation s=\"0\" a=\"5\" b=\"0\" c=\"0\" d=\"0\"/></elevationProfile>"
                             "<lateralProfile><superelevation s=\"0\" a=\"0.1\" b=\"0\" c=\"0\" d=\"0\"/></lateralProfile>"));
    const OpenDriveRoad& road = map.network().roads().front();
    expectNear(road.position(0, 0), {10, 5, 20});
    const OpenDriveRoad::Frame f = road.frame(0);
    EXPECT_NEAR(f.yawDegrees, 60, 1e-9);
    expectNear(f.forward, {std::cos(h), 0, std::sin(h)}, 1e-9);

    // The lane with traffic along s (right-hand traffic: lane −1) faces yaw 60°, and its right
    // is the world's right of that heading; positive t lies on the driver's left.
    const LaneGraph& lanes = map.lanes();
    const LanePose pose = lanes.pose(*lanes.find("1", 0, -1), 0);
    EXPECT_NEAR(pose.yawDegrees, 60, 1e-3);
    const Vec3 yawRight = Quat::euler({0, 60, 0}) * Vec3{1, 0, 0};
    EXPECT_GT(Vec3::dot(pose.right, yawRight), 0.99f);
    const Vec3d towardsPositiveT = road.position(0, 1) - road.position(0, 0);
    EXPECT_LT(Vec3::dot(pose.right, towardsPositiveT.toFloat()), -0.99f);
    // A positive superelevation lowers the right-hand edge, and the deck's normal leans that way.
    EXPECT_LT(road.position(0, -3).y, road.position(0, 3).y);
    EXPECT_NEAR(road.position(0, -3).y, 5 - 3 * std::sin(0.1), mm);
    const Vec3 level = Vec3{pose.right.x, 0, pose.right.z}.normalized();
    EXPECT_NEAR(Vec3::dot(pose.up, level), std::sin(0.1), 1e-6);
}

TEST(OpenDriveNetwork, MovesAFarNetworkToALocalOrigin) {
    // Projected coordinates some 500 km out: the middle of the network becomes the world's origin,
    // and the 3.5 m between two lane centres survives the floats.
    const double east = 512345.678, north = 5432109.876;
    auto map = read(xodrRoad("1", 200, xodrLine(0, east, north, 0, 200), xodrSection(0, 1, 1)) +
                    xodrRoad("2", 200, xodrLine(0, east, north + 300, 0, 200), xodrSection(0, 1, 1)));
    EXPECT_NEAR(map.network().origin().x, east, mm);
    EXPECT_NEAR(map.network().origin().y, north + 150, mm);
    const LaneGraph& lanes = map.lanes();
    const LanePose a = lanes.pose(*lanes.find("1", 0, -1), 100), b = lanes.pose(*lanes.find("1", 0, 1), 100);
    EXPECT_NEAR(a.position.x, 100, mm);
    EXPECT_NEAR(a.position.z, -151.75, mm);
    EXPECT_NEAR((b.position - a.position).magnitude(), 3.5, mm);
    // A network near its own origin stays where the file puts it.
    auto near = read(xodrRoad("1", 100, xodrLine(0, 400, -300, 0, 100), xodrSection(0, 1, 1)));
    expectNear(near.network().origin(), {0, 0, 0}, 0);
}

}  // namespace
}  // namespace freerun::test
