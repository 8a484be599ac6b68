/*
 * Walks a navigation agent over a real surface under the Patrol and Waypoint_Pt components, and
 * checks which point it is sent to and which index the component holds. A test adds points to a
 * PatrolGround, has walker() build the agent and the component, hands over the points and then
 * steps frames of 0.02 s. Patrol takes the points as object pointers, Waypoint_Pt as paths written
 * through editField. The two indexes mean different things: destPoint has already moved on to the
 * point after the one being walked to, while currentWaypointIndex is the point being walked to.
 * The threshold tests set the speed to 0, so that the remaining distance stays what the case
 * gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/FieldEdit.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "script/AI/Patrol.h"
#include "script/AI/Waypoint_Pt.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

// Reads the field by name through the component's table. The lookup result is used unchecked, so
// the name must be one the table holds.
long long stateOf(const Component& c, const std::string& field) {
    return c.table().field(field)->get(c).asInteger();
}

/// A 40 m floor whose top is at y = 0 with a navigation surface on it, point objects on the
/// floor, and a walker at the origin carrying a navigation agent and the patrol component.
struct PatrolGround {
    TestEngine t;
    NavMeshAgent* agent = nullptr;
    std::vector<GameObject*> points;

    PatrolGround() {
        // A box 1 m high centred at -0.5 has its top at 0, level with the points and the walker.
        GameObject& ground = object("Ground", {0, -0.5f, 0});
        static_cast<BoxCollider&>(ground.addComponent(std::make_unique<BoxCollider>())).size = {40, 1, 40};
        ground.addComponent(std::make_unique<NavMeshSurface>());
    }

    GameObject& object(const std::string& name, Vec3 at) {
        GameObject& o = t.engine->createObject(name);
        o.transform().setLocalPosition(at);
        return o;
    }
    // The order of the calls is the order of the patrol: the tests pass the list on as it is, so
    // the first point has index 0.
    void point(const std::string& name, Vec3 at) { points.push_back(&object(name, at)); }
    /// The points as a list of object paths, as a scene file gives them.
    Value pointPaths() const {
        Value::Array out;
        for (GameObject* p : points) out.emplace_back(p->path());
        return out;
    }
    /// The walker with its agent (at `speed`) and a patrol component set up by `setup`.
    template <class C>
    C& walker(float speed, float stoppingDistance = 0) {
        // The agent goes on before the component and is kept in the fixture, because heading()
        // reads it. Call this before heading(), which would otherwise go through a null pointer.
        GameObject& w = object("Walker", {0, 0, 0});
        agent = &static_cast<NavMeshAgent&>(w.addComponent(std::make_unique<NavMeshAgent>()));
        agent->speed = speed;
        agent->stoppingDistance = stoppingDistance;
        return static_cast<C&>(w.addComponent(std::make_unique<C>()));
    }
    /// The name of the point the agent's destination lies on, or "" for none.
    std::string heading() const {
        for (GameObject* p : points) {
            // Height is left out, so a destination a little above or below the point still
            // matches. The first point within 5 cm on both axes wins, so points in one test must
            // stand further apart than that.
            Vec3 d = agent->destination() - p->transform().position();
            if (std::abs(d.x) < 0.05f && std::abs(d.z) < 0.05f) return p->name();
        }
        return "";
    }
};

TEST(Patrol, SendsThePointsInOrderForeverWithoutBrakingAndKeepsTheNextOneInDestPoint) {
    PatrolGround g;
    g.point("A", {6, 0, 0});
    g.point("B", {6, 0, 6});
    g.point("C", {0, 0, 6});
    Patrol& patrol = g.walker<Patrol>(3.5f);
    for (GameObject* p : g.points) patrol.points.emplace_back(p);

    std::vector<std::string> sent;
    std::vector<long long> next;
    std::string last;
    // Only changes of heading are recorded, so each entry is a new destination and not a frame.
    // The loop ends at the fifth, or after 2500 steps (50 s); the walk to that moment is about
    // 26.5 m, under 8 s at 3.5 m/s.
    for (int i = 0; i < 2500 && sent.size() < 5; ++i) {
        g.t.frames(1, 0.02);
        if (g.heading() != last) {
            last = g.heading();
            sent.push_back(last);
            next.push_back(stateOf(patrol, "destPoint"));
        }
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"A", "B", "C", "A", "B"}));
    // The index is read in the step where the new heading shows, and is one ahead by then: 1 when
    // A (index 0) is sent, 0 when C (index 2) is sent, as it wraps after the last point.
    EXPECT_EQ(next, (std::vector<long long>{1, 2, 0, 1, 2}));
    EXPECT_FALSE(g.agent->autoBraking);
}

TEST(Patrol, WithoutPointsTheAgentStaysWhereItIs) {
    PatrolGround g;
    Patrol& patrol = g.walker<Patrol>(3.5f);
    g.t.frames(1, 0.02);  // snapped onto the surface
    const Vec3 stands = g.agent->transform().position();
    g.t.frames(100, 0.02);
    EXPECT_LT((g.agent->transform().position() - stands).magnitude(), 1e-3f);
    EXPECT_EQ(g.agent->remainingDistance(), 0);
    EXPECT_EQ(stateOf(patrol, "destPoint"), 0);
}

TEST(Patrol, ASinglePointReachedIsSentAgainSoTheAgentFollowsItWhenItMoves) {
    PatrolGround g;
    g.point("P", {4, 0, 0});
    Patrol& patrol = g.walker<Patrol>(3.5f);
    patrol.points.emplace_back(g.points[0]);
    // 150 steps are 3 s, enough for 10.5 m at 3.5 m/s; the two legs are 4 m and 8 m.
    g.t.frames(150, 0.02);
    ASSERT_LT((g.agent->transform().position() - Vec3{4, 0, 0}).magnitude(), 0.5f);

    g.points[0]->transform().setPosition({-4, 0, 0});
    g.t.frames(150, 0.02);
    EXPECT_LT((g.agent->transform().position() - Vec3{-4, 0, 0}).magnitude(), 0.5f);
    // With one point the index after 0 wraps straight back to 0.
    EXPECT_EQ(stateOf(patrol, "destPoint"), 0);
}

// One distance at or just under the half metre, with the index the patrol must then hold.
struct ReachCase {
    float distance;  // from the standing agent to the first point
    long long destPoint;
};

class PatrolReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(PatrolReach, MovesOnOnlyWhenTheRemainingDistanceIsStrictlyBelowHalfAMetre) {
    PatrolGround g;
    g.point("Near", {GetParam().distance, 0, 0});
    g.point("Far", {-8, 0, 0});
    // At speed 0 the agent stays at the origin, so the remaining distance is the case's own and
    // the second point, 8 m off, cannot be reached.
    Patrol& patrol = g.walker<Patrol>(0);
    for (GameObject* p : g.points) patrol.points.emplace_back(p);
    g.t.frames(5, 0.02);
    // The index says something about the distance only once the path has been worked out.
    ASSERT_FALSE(g.agent->pathPending());
    EXPECT_EQ(stateOf(patrol, "destPoint"), GetParam().destPoint) << "remaining " << g.agent->remainingDistance();
}

// At 0.5 m the first point is sent, the index becomes 1 and stays there. At 0.49 m that point
// counts as reached, the second is sent as well and the index wraps from 1 to 0.
INSTANTIATE_TEST_SUITE_P(Table, PatrolReach, ::testing::Values(ReachCase{0.5f, 1}, ReachCase{0.49f, 0}));

TEST(Waypoint_Pt, HeadsForTheFirstWaypointThenTheRestInTurnForever) {
    PatrolGround g;
    g.point("A", {6, 0, 0});
    g.point("B", {0, 0, 6});
    Waypoint_Pt& patrol = g.walker<Waypoint_Pt>(3.5f, 0.3f);
    editField(patrol, "waypoints", g.pointPaths());

    std::vector<std::string> sent;
    std::string last;
    for (int i = 0; i < 2500 && sent.size() < 4; ++i) {
        g.t.frames(1, 0.02);
        if (g.heading() != last) {
            last = g.heading();
            sent.push_back(last);
            // Here the index belongs to the waypoint now headed for, 0 for A and 1 for B, not to
            // the one after it.
            EXPECT_EQ(stateOf(patrol, "currentWaypointIndex"), last == "A" ? 0 : 1);
        }
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"A", "B", "A", "B"}));
    EXPECT_TRUE(g.agent->autoBraking) << "left as authored";
}

struct ArrivalCase {
    float stoppingDistance;
    long long index;
};

class WaypointArrival : public ::testing::TestWithParam<ArrivalCase> {};

// The limit itself counts as arrival here, unlike Patrol's strict half metre, and it comes from
// the agent's stopping distance.
TEST_P(WaypointArrival, CountsAWaypointReachedAtARemainingDistanceUpToTheStoppingDistance) {
    PatrolGround g;
    g.point("Near", {2, 0, 0});
    g.point("Far", {-8, 0, 0});
    Waypoint_Pt& patrol = g.walker<Waypoint_Pt>(0, GetParam().stoppingDistance);
    editField(patrol, "waypoints", g.pointPaths());
    g.t.frames(5, 0.02);
    EXPECT_EQ(stateOf(patrol, "currentWaypointIndex"), GetParam().index)
        << "remaining " << g.agent->remainingDistance();
}

// The near waypoint is 2 m away. A stopping distance of 2 reaches it and moves the index to 1,
// where it stays with the far one 8 m off; 1.99 falls short and leaves it at 0.
INSTANTIATE_TEST_SUITE_P(Table, WaypointArrival, ::testing::Values(ArrivalCase{2, 1}, ArrivalCase{1.99f, 0}));

TEST(Waypoint_Pt, WithoutWaypointsTheAgentStaysAndOneWarningNamesTheObject) {
    PatrolGround g;
    Waypoint_Pt& patrol = g.walker<Waypoint_Pt>(3.5f);
    g.t.frames(1, 0.02);
    const Vec3 stands = g.agent->transform().position();
    g.t.frames(50, 0.02);
    // 51 steps have run by now, so a warning repeated each step would show up in the count.
    const auto& lines = g.t.engine->log().lines();
    ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Waypoint_Pt") != std::string::npos; }),
              1);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.find("/Walker") != std::string::npos; }),
              lines.end());
    EXPECT_LT((g.agent->transform().position() - stands).magnitude(), 1e-3f);
    EXPECT_EQ(stateOf(patrol, "currentWaypointIndex"), 0);
}

}  // namespace
}  // namespace freerun::test
