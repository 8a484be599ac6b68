/*
 * Checks how the OpenDRIVE parser answers input that is sound, damaged or over a limit. A table
 * pairs a builder of file text with the outcome wanted in strict and in tolerant mode; one
 * parameterised body parses that text in both modes and sorts the result into read cleanly, read
 * with a warning, or refused with an OpenDriveError. The text usually comes from a two-road
 * network with one detail altered, so a failure points at that detail. Two separate tests read
 * from disk instead: one a path that cannot be opened, the other a sample network whose records
 * are compared with known values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/world/OpenDriveError.h"
#include "platform/world/OpenDriveMap.h"
#include "tests/support/XodrText.h"

namespace freerun::test {
namespace {

/// Two straight roads end to end, "A" then "B", one lane each way, linked lane to lane.
std::string roadsWith(const std::string& aPlanView = xodrLine(0, 0, 0, 0, 100), double aLength = 100,
                      const std::string& aLink = "<successor elementType=\"road\" elementId=\"B\" contactPoint=\"start\"/>",
                      const std::string& bX = "100", const std::string& bLaneLink = "-1") {
    const std::string aLanes = "<laneSection s=\"0\"><left>" + xodrLane(1, 3.5, "<predecessor id=\"1\"/>") +
                               "</left><center><lane id=\"0\" type=\"none\"/></center><right>" +
                               xodrLane(-1, 3.5, "<successor id=\"-1\"/>") + "</right></laneSection>";
    // Lane -1 of B names its predecessor through bLaneLink, so a case can pass "-4", a lane that A
    // does not have, and leave A's own link to B untouched.
    const std::string bLanes = "<laneSection s=\"0\"><left>" + xodrLane(1, 3.5, "<successor id=\"1\"/>") +
                               "</left><center><lane id=\"0\" type=\"none\"/></center><right>" +
                               xodrLane(-1, 3.5, "<predecessor id=\"" + bLaneLink + "\"/>") + "</right></laneSection>";
    // bX goes in as text and must match where A's geometry ends: A runs 100 m from x = 0, so B
    // starts at 100. A case that shortens A's line to 99.995 passes "99.995" here too, which keeps
    // the joint closed and leaves the road's length as the only mismatch; passing "100.005" alone
    // opens a 5 mm gap.
    return xodrRoad("A", aLength, aPlanView, aLanes, "<link>" + aLink + "</link>") +
           "<road id=\"B\" length=\"50\" junction=\"-1\"><link><predecessor elementType=\"road\" elementId=\"A\" "
           "contactPoint=\"end\"/></link><planView><geometry s=\"0\" x=\"" + bX +
           "\" y=\"0\" hdg=\"0\" length=\"50\"><line/></geometry></planView><lanes>" + bLanes + "</lanes></road>\n";
}

// Changes the first match only. Road A is written before road B, so a pattern found in both, such
// as the opening of lane 1, is altered in A and stays as it was in B.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // A pattern that no longer matches would leave the text unspoiled and the case testing
    // nothing, so it counts as a failure. It has to be an EXPECT, because gtest's fatal assertions
    // cannot be used in a function that returns a value.
    EXPECT_NE(at, std::string::npos) << "the case's text has no " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

/// Many roads, for the limit on their number (which is counted before any road is read).
std::string manyRoads(std::size_t count) {
    std::string body;
    // The longest entry, with a six-digit id such as 100000, is 30 characters, so 32 for each road
    // lets the loop append without the string growing again.
    body.reserve(count * 32);
    for (std::size_t i = 0; i < count; ++i) body += "<road id=\"" + std::to_string(i) + "\" length=\"1\"/>";
    return body;
}

// What one parse should lead to: a map without warnings, a map with at least one, or a thrown
// OpenDriveError.
enum class Outcome { fine, warning, error };

struct BrokenFile {
    const char* what;
    // A function rather than a finished string, so the text is built inside the running test,
    // where a failed replacement is reported against its own case.
    std::function<std::string()> text;
    // Rows give the strict outcome first. A row whose outcome is fine never has its message text
    // looked at.
    Outcome strict, tolerant;
    /// In the message: the place and the problem.
    const char* says;
};

class BrokenFiles : public ::testing::TestWithParam<BrokenFile> {};

// Builds the text once and parses it twice, so a difference between the two answers can come only
// from the mode. A failed ASSERT leaves the whole body, so a fatal failure in the strict pass
// means the tolerant pass is not run.
TEST_P(BrokenFiles, AreRefusedOrWarnedAboutByTheirMode) {
    const BrokenFile& c = GetParam();
    const std::string text = c.text();
    for (ReadMode mode : {ReadMode::strict, ReadMode::tolerant}) {
        const Outcome expected = mode == ReadMode::strict ? c.strict : c.tolerant;
        const char* modeName = mode == ReadMode::strict ? "strict" : "tolerant";
        try {
            OpenDriveMap map = OpenDriveMap::parse(text, "net.xodr", mode);
            ASSERT_NE(expected, Outcome::error) << c.what << " (" << modeName << "): read without an error";
            if (expected == Outcome::fine) {
                // The streamed front() is evaluated only when the expectation fails, which is
                // exactly when there is a warning to show; on an empty list it is not called.
                EXPECT_TRUE(map.warnings().empty()) << c.what << ": " << map.warnings().front();
                continue;
            }
            // Must be fatal: the lines below take the first warning, which an empty list does not
            // have.
            ASSERT_FALSE(map.warnings().empty()) << c.what << " (" << modeName << "): no warning";
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the message begins with the file name given to parse.
            EXPECT_EQ(map.warnings().front().rfind("net.xodr: ", 0), 0u) << map.warnings().front();
            // Only the first warning is compared, so a case that sets off several needs the
            // expected one reported first.
            EXPECT_NE(map.warnings().front().find(c.says), std::string::npos) << map.warnings().front();
            // The rest of the network is still there to drive.
            EXPECT_FALSE(map.lanes().lanes().empty()) << c.what;
        } catch (const OpenDriveError& e) {
            const std::string message = e.what();
            // Reached only for OpenDriveError; an exception of another type leaves the body and
            // gtest reports it as a failure. An error where a warning was wanted stops here and
            // prints the message.
            ASSERT_EQ(expected, Outcome::error) << c.what << " (" << modeName << "): " << message;
            EXPECT_EQ(message.rfind("net.xodr: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

// The rows fix where tolerant mode stops forgiving: geometries 5 mm short of the road's length
// give a warning, 5 cm short an error. Numbers in the messages follow from the text. For the
// over-wide network, road A starts at x = 0 and road "far" runs from 120000 to 120010, hence
// 120010.000 m. The road limit is passed by one, with 100001 roads. New rows need message text
// that fits both modes, since both are compared with the same string.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFiles, ::testing::Values(
    BrokenFile{"a sound file, with an element and attributes nobody reads",
               [] { return xodrFile(replaced(roadsWith(), "<planView>", "<userData code=\"x\"/><planView extra=\"1\">")); },
               Outcome::fine, Outcome::fine, ""},
    BrokenFile{"malformed XML",
               [] { return replaced(xodrFile(roadsWith()), "</lanes></road>", "</lanes>"); },
               Outcome::error, Outcome::error, "malformed XML at line"},
    BrokenFile{"no OpenDRIVE root", [] { return std::string("<?xml version=\"1.0\"?><road/>"); },
               Outcome::error, Outcome::error, "no <OpenDRIVE> element"},
    BrokenFile{"a road with no length",
               [] { return xodrFile(replaced(roadsWith(), "id=\"A\" length=\"100\"", "id=\"A\"")); },
               Outcome::error, Outcome::error, "road \"A\": the required attribute \"length\" is missing"},
    BrokenFile{"a geometry with no heading",
               [] { return xodrFile(replaced(roadsWith(), "hdg=\"0\" length=\"100\"", "length=\"100\"")); },
               Outcome::error, Outcome::error, "road \"A\", <planView>/<geometry> 0: the required attribute \"hdg\""},
    BrokenFile{"a coordinate that is not a number",
               [] { return xodrFile(replaced(roadsWith(), "x=\"100\"", "x=\"1OO\"")); },
               Outcome::error, Outcome::error, "road \"B\", <planView>/<geometry> 0: \"x\" is not a number: \"1OO\""},
    BrokenFile{"a width that is not finite",
               [] { return xodrFile(replaced(roadsWith(), "a=\"3.5\"", "a=\"nan\"")); },
               Outcome::error, Outcome::error, "road \"A\", laneSection 0, lane 1, <width>: \"a\" is not a finite number"},
    BrokenFile{"a geometry with no shape",
               [] { return xodrFile(replaced(roadsWith(), "<line/></geometry>", "</geometry>")); },
               Outcome::error, Outcome::error, "has no <line>, <arc>, <spiral>, <poly3> or <paramPoly3>"},
    BrokenFile{"geometries 5 mm short of the road's length",
               [] { return xodrFile(roadsWith(xodrLine(0, 0, 0, 0, 99.995), 100, "<successor elementType=\"road\" elementId=\"B\" contactPoint=\"start\"/>", "99.995")); },
               Outcome::error, Outcome::warning, "road \"A\", <planView>: the geometries run to s = 99.995 m but the road is 100.000 m long"},
    BrokenFile{"geometries 5 cm short of the road's length",
               [] { return xodrFile(roadsWith(xodrLine(0, 0, 0, 0, 99.95), 100, "<successor elementType=\"road\" elementId=\"B\" contactPoint=\"start\"/>", "99.95")); },
               Outcome::error, Outcome::error, "the geometries run to s = 99.950 m"},
    BrokenFile{"a gap of 4 mm between two geometries",
               [] { return xodrFile(roadsWith(xodrLine(0, 0, 0, 0, 40) + xodrLine(40, 40, 0.004, 0, 60))); },
               Outcome::error, Outcome::warning, "<geometry> 1 (s = 40.000 m): starts 4.0 mm away"},
    BrokenFile{"a link to a road that is not there",
               [] { return xodrFile(roadsWith(xodrLine(0, 0, 0, 0, 100), 100, "<successor elementType=\"road\" elementId=\"C\" contactPoint=\"start\"/>")); },
               Outcome::error, Outcome::warning, "road \"A\", <link>/<successor>: links to road \"C\", which is not in the file"},
    BrokenFile{"a lane link to a lane that is not there",
               [] { return xodrFile(roadsWith(xodrLine(0, 0, 0, 0, 100), 100, "<successor elementType=\"road\" elementId=\"B\" contactPoint=\"start\"/>", "100", "-4")); },
               Outcome::error, Outcome::warning, "road \"B\", laneSection 0, lane -1, <predecessor>: leads to lane -4 of road \"A\""},
    BrokenFile{"a link to the wrong end, against the traffic",
               [] { return xodrFile(replaced(roadsWith(), "elementId=\"B\" contactPoint=\"start\"", "elementId=\"B\" contactPoint=\"end\"")); },
               Outcome::error, Outcome::warning, "whose traffic runs the other way"},
    BrokenFile{"linked lanes 5 mm apart",
               [] { return xodrFile(roadsWith(xodrLine(0, 0, 0, 0, 100), 100, "<successor elementType=\"road\" elementId=\"B\" contactPoint=\"start\"/>", "100.005")); },
               Outcome::error, Outcome::warning, "the lane ends 5.0 mm away from lane -1 of road \"B\""},
    BrokenFile{"a junction connecting a road that is not there",
               [] { return xodrFile(roadsWith() + "<junction id=\"J\"><connection id=\"0\" incomingRoad=\"A\" connectingRoad=\"Z\" contactPoint=\"start\"/></junction>"); },
               Outcome::error, Outcome::warning, "junction \"J\", connection \"0\": the connecting road \"Z\" is not in the file"},
    BrokenFile{"lanes that fold over inside a tight bend",
               [] {
                   // Curvature 0.3 is a left-hand circle of radius 1 / 0.3 = 3.33 m, and lane 1
                   // reaches 3.5 m to the left, past the circle's centre. Its outer edge advances
                   // by 1 - 0.3 * 3.5 = -0.05 m for each metre of s, so it runs backwards.
                   return xodrFile(xodrRoad("A", 10, "<geometry s=\"0\" x=\"0\" y=\"0\" hdg=\"0\" length=\"10\"><arc curvature=\"0.3\"/></geometry>",
                                            xodrSection(0, 1, 1)));
               },
               Outcome::error, Outcome::warning, "road \"A\", laneSection 0, lane 1: the lane's outer edge folds over"},
    BrokenFile{"an unknown traffic rule",
               [] { return xodrFile(replaced(roadsWith(), "id=\"A\"", "id=\"A\" rule=\"middle\"")); },
               Outcome::error, Outcome::warning, "unknown traffic rule \"middle\""},
    BrokenFile{"lane ids with a gap",
               [] { return xodrFile(replaced(roadsWith(), "<lane id=\"1\"", "<lane id=\"2\"")); },
               Outcome::error, Outcome::warning, "there is no lane 1"},
    BrokenFile{"a network wider than the world",
               [] { return xodrFile(roadsWith() + xodrRoad("far", 10, xodrLine(0, 120000, 0, 0, 10), xodrSection(0, 1, 1))); },
               Outcome::error, Outcome::error, "the network is 120010.000 m across"},
    BrokenFile{"more roads than the world takes",
               [] { return xodrFile(manyRoads(100001)); },
               Outcome::error, Outcome::error, "the network has 100001 roads"},
    BrokenFile{"a sampling of more than ten million points",
               [] {
                   // 100 km wound round a circle of 1 m, sampled every 0.01 rad, with a hundred lanes.
                   return xodrFile(xodrRoad("coil", 100000, "<geometry s=\"0\" x=\"0\" y=\"0\" hdg=\"0\" length=\"100000\"><arc curvature=\"1\"/></geometry>",
                                            xodrSection(0, 50, 50)));
               },
               Outcome::error, Outcome::error, "road \"coil\": sampling the network would make more than 10000000 points"}));

// Uses tolerant mode to show that leniency covers a file's contents, not a file that cannot be
// read.
TEST(OpenDriveReader, ReadsAFileItCannotOpenAsAnError) {
    try {
        OpenDriveMap::read("/nonexistent/roads.xodr", ReadMode::tolerant);
        // Runs only if read returns normally; without it the test would pass when nothing is
        // thrown.
        FAIL() << "read a file that is not there";
    } catch (const OpenDriveError& e) {
        // Compares the characters of the whole message, not the pointers, so the path in front and
        // the wording are both fixed.
        EXPECT_STREQ(e.what(), "/nonexistent/roads.xodr: cannot read the file");
    }
}

// Reads in strict mode, so the sample file must also stay free of the problems that strict mode
// refuses.
TEST(OpenDriveReader, KeepsWhatTheFileSaysAboutObjectsAndMarks) {
    // FREERUN_TEST_DATA has to be defined when this is compiled and name the directory that holds
    // roads/OnRamp.xodr.
    auto map = OpenDriveMap::read(std::string(FREERUN_TEST_DATA) + "/roads/OnRamp.xodr", ReadMode::strict);
    const OpenDriveRoad* overpass = map.network().road("30");
    ASSERT_NE(overpass, nullptr);
    // The guard rail is kept; the tree is not a thing roads need.
    ASSERT_EQ(overpass->record().objects.size(), 1u);
    const auto& rail = overpass->record().objects.front();
    EXPECT_EQ(rail.type, "guardRail");
    // In OpenDRIVE negative t lies to the right of the reference line, so the rail stands 3.6 m to
    // the right.
    EXPECT_DOUBLE_EQ(rail.t, -3.6);
    ASSERT_EQ(rail.repeats.size(), 1u);
    EXPECT_DOUBLE_EQ(rail.repeats.front().length, 100);
    EXPECT_EQ(map.network().header().geoReference, "+proj=tmerc");
    const auto* inner = map.network().road("11")->sections().front().lane(-2);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->record.roadMarks.size(), 1u);
    // An OpenDRIVE road mark lies on its lane's outer border, and increase allows crossing only
    // towards higher lane ids: here from the -3 side into lane -2, not back.
    EXPECT_EQ(inner->record.roadMarks.front().laneChange, OpenDriveDocument::LaneChange::increase);
}

}  // namespace
}  // namespace freerun::test
