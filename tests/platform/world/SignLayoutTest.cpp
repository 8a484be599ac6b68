#include "platform/world/SignLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/world/DeckBuilder.h"
#include "platform/world/NetworkChecker.h"
#include "platform/world/OpenDriveMap.h"
#include "tests/support/XodrText.h"

namespace freerun::test {
namespace {

/// A straight road east, two lanes and a shoulder, with a sign on the shoulder 100 m along for
/// the traffic on it.
OpenDriveMap signedRoad(const std::string& text) {
    const std::string lanes = "<laneSection s=\"0\"><center><lane id=\"0\" type=\"none\"/></center><right>" + xodrLane(-1) +
                              xodrLane(-2) + xodrLane(-3, 2.5, "", "shoulder") + "</right></laneSection>";
    const std::string signals = "<signals><signal s=\"100\" t=\"-8.25\" id=\"exit\" orientation=\"+\" zOffset=\"5.5\" "
                                "height=\"2\" width=\"3\" text=\"" + text + "\"/></signals>";
    return OpenDriveMap::parse(xodrFile("<road id=\"1\" length=\"300\" junction=\"-1\"><planView>" + xodrLine(0, 0, 0, 0, 300) +
                                        "</planView><lanes>" + lanes + "</lanes>" + signals + "</road>\n"),
                               "sign.xodr", ReadMode::strict);
}

TEST(SignLayout, ABoardStandsWhereTheFileSaysFacingItsTrafficWithItsLinesInWhite) {
    const OpenDriveMap map = signedRoad("Urban Loop \xE2\x86\x97&#10;Central Circuit \xE2\x86\x91");
    const auto signs = SignLayout::lay(0, map.network().roads().front());
    ASSERT_EQ(signs.size(), 1u);
    const SignLayout::Sign& sign = signs.front();
    ASSERT_EQ(sign.lines.size(), 2u);
    EXPECT_EQ(sign.lines[0].back(), u'\u2197');
    // The road runs east (world +x); its traffic reads a board that faces west, its right to the south.
    EXPECT_NEAR(sign.facing.x, -1, 1e-5);
    EXPECT_NEAR(sign.across.z, -1, 1e-5);
    EXPECT_NEAR(sign.foot.x, 100, 1e-3);
    EXPECT_NEAR(sign.foot.z, -8.25, 1e-3);
    // Widened to its longest line, taller than the file's two metres for two lines and margins.
    EXPECT_GT(sign.width, 3);
    EXPECT_GE(sign.height, 2);

    Mesh mesh;
    RoadMeshWriter out(mesh);
    SignLayout::build(sign, out);
    std::size_t white = 0, facingTraffic = 0;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        if (mesh.colors[i].r > 0.9f && mesh.colors[i].g > 0.9f) ++white;
        if (mesh.normals[i].x < -0.99f) ++facingTraffic;
        EXPECT_GE(mesh.positions[i].y, 5.5f - 1e-3);
        EXPECT_LE(std::abs(mesh.positions[i].z + 8.25f), sign.width / 2 + 1e-3);
    }
    EXPECT_GT(white, 100u) << "the letters are there";
    EXPECT_GT(facingTraffic, white) << "board and letters face the traffic";
}

TEST(SignLayout, ItsPoleIsSolidAndTheCheckerSaysWhenItStandsOnALane) {
    const OpenDriveMap map = signedRoad("North Course");
    const DeckBuilder::Result decks = DeckBuilder::build(map.network());
    const auto pole = std::find_if(decks.columns.begin(), decks.columns.end(), [](const auto& c) { return c.object == "exit"; });
    ASSERT_NE(pole, decks.columns.end());
    EXPECT_GE(pole->top, 7.5f);
    auto onALane = [](const std::vector<NetworkFinding>& findings) {
        return std::any_of(findings.begin(), findings.end(), [](const NetworkFinding& f) { return f.kind == NetworkFinding::Kind::pillar; });
    };
    EXPECT_FALSE(onALane(NetworkChecker::check(map, decks)));
    // A sign placed on a lane is what the checker is for.
    const OpenDriveMap onLane = OpenDriveMap::parse(
        xodrFile("<road id=\"1\" length=\"300\" junction=\"-1\"><planView>" + xodrLine(0, 0, 0, 0, 300) +
                 "</planView><lanes><laneSection s=\"0\"><center><lane id=\"0\" type=\"none\"/></center><right>" + xodrLane(-1) +
                 "</right></laneSection></lanes><signals><signal s=\"100\" t=\"-1.75\" id=\"bad\" zOffset=\"5.5\" text=\"x\"/></signals></road>\n"),
        "bad.xodr", ReadMode::strict);
    EXPECT_TRUE(onALane(NetworkChecker::check(onLane, DeckBuilder::build(onLane.network()))));
}

}  // namespace
}  // namespace freerun::test
