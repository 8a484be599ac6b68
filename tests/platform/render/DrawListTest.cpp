#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// A 1 m box of `triangles` triangles (as far as the list cares), drawn from `from` metres away
/// in place of the finer mesh that leads to it.
std::shared_ptr<Mesh> level(std::size_t triangles, std::shared_ptr<const Mesh> coarser = nullptr, float from = 0) {
    auto mesh = std::make_shared<Mesh>();
    for (int corner = 0; corner < 8; ++corner)
        mesh->positions.push_back({corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f});
    mesh->indices.assign(triangles * 3, 0);
    mesh->coarser = std::move(coarser);
    mesh->coarserFrom = from;
    return mesh;
}

struct DetailCase {
    const char* name;
    float distance;
    float fieldOfView;
    /// Triangles of the mesh drawn: 1000 near, 100 from 40 m, 10 from 120 m (at 60°).
    std::size_t drawn;
};

class DrawListDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(DrawListDetail, EachRendererIsDrawnAsFinelyAsItsDistanceAndTheViewAsk) {
    TestEngine t;
    const auto farthest = level(10), far = level(100, farthest, 120), near = level(1000, far, 40);
    GameObject& box = t.object("Box", {0, 0, GetParam().distance});
    TestEngine::add<MeshRenderer>(box).setMesh(near);
    DrawList list;
    const Frustum everything = Frustum::box({}, {}, {1000, 1000, 1000});
    list.gather(*t.engine, everything, 1, false, DrawList::Detail::forView({}, GetParam().fieldOfView));
    ASSERT_EQ(list.groups().size(), 1u);
    EXPECT_EQ(list.groups().front().mesh->indices.size(), GetParam().drawn * 3);
}

INSTANTIATE_TEST_SUITE_P(Distances, DrawListDetail, ::testing::Values(
    DetailCase{"Near", 10, 60, 1000},
    DetailCase{"JustShortOfFar", 39.5f, 60, 1000},
    DetailCase{"Far", 40.5f, 60, 100},
    DetailCase{"Farthest", 500, 60, 10},
    // A view half as wide shows a car at 60 m as large as the usual one at about 29 m.
    DetailCase{"ZoomedInSeesDetailFarther", 60, 30, 1000},
    DetailCase{"WideViewGoesCoarserSooner", 30, 100, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// A hidden renderer is not drawn; shown again, it is.
TEST(DrawList, LeavesOutHiddenRenderers) {
    TestEngine t;
    GameObject& box = t.object("Box", {0, 0, 10});
    MeshRenderer& renderer = TestEngine::add<MeshRenderer>(box);
    renderer.setMesh(level(12));
    DrawList list;
    const Frustum everything = Frustum::box({}, {}, {1000, 1000, 1000});
    renderer.shown = false;
    list.gather(*t.engine, everything, 1, false, {});
    EXPECT_EQ(list.instanceCount(), 0u);
    renderer.shown = true;
    list.gather(*t.engine, everything, 1, false, {});
    EXPECT_EQ(list.instanceCount(), 1u);
}

}  // namespace
}  // namespace freerun::test
