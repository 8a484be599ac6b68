#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

#include "platform/render/InstancedRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PlacedRenderers.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

/// The engine's mesh renderers as a frame finds them, at their last physics poses.
PlacedRenderers& placed(Engine& engine) {
    static PlacedRenderers placed;
    placed.gather(engine, 1);
    return placed;
}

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
    float renderScale = 1;
};

class DrawListDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(DrawListDetail, EachRendererIsDrawnAsFinelyAsItsDistanceAndTheViewAsk) {
    TestEngine t;
    const auto farthest = level(10), far = level(100, farthest, 120), near = level(1000, far, 40);
    GameObject& box = t.object("Box", {0, 0, GetParam().distance});
    TestEngine::add<MeshRenderer>(box).setMesh(near);
    DrawList list;
    const Frustum everything = Frustum::box({}, {}, {1000, 1000, 1000});
    list.gather(*t.engine, placed(*t.engine), everything, false, DrawList::Detail::forView({}, GetParam().fieldOfView, GetParam().renderScale));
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
    DetailCase{"WideViewGoesCoarserSooner", 30, 100, 100},
    // Drawn at half the pixels, a car at 25 m is as small as the usual one at 50 m.
    DetailCase{"HalfScaleViewGoesCoarserAtHalfTheDistance", 25, 60, 100, 0.5f},
    DetailCase{"HalfScaleViewKeepsDetailNearer", 19, 60, 1000, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

struct BatchCase {
    const char* name;
    /// Where the batch's copies stand along z, 1 m boxes.
    std::vector<float> copiesAt;
    /// Triangles drawn: 1000 near, 100 from 40 m, and nothing from 300 m.
    std::size_t drawn;
};

class DrawListBatchDetail : public ::testing::TestWithParam<BatchCase> {};

// A batch goes coarser by its nearest copy, so a long block reaching towards the eye keeps its
// detail; fine detail leaves the picture once its whole batch is far.
TEST_P(DrawListBatchDetail, EachBatchIsDrawnAsFinelyAsItsNearestCopyAsks) {
    TestEngine t;
    const auto nothing = std::make_shared<Mesh>(), far = level(100, nothing, 300), near = level(1000, far, 40);
    auto batches = std::make_shared<std::vector<InstancedRenderer::Batch>>(1);
    InstancedRenderer::Batch& batch = batches->front();
    batch.mesh = near;
    for (float z : GetParam().copiesAt) batch.instances.push_back(MeshInstance::placed({0, 0, z}, {}, {1, 1, 1}));
    InstancedRenderer::fitBounds(batch);
    TestEngine::add<InstancedRenderer>(t.object("Block", {})).setBatches(batches);
    DrawList list;
    list.gather(*t.engine, placed(*t.engine), Frustum::box({}, {}, {1000, 1000, 1000}), false, DrawList::Detail::forView({}, 60));
    if (GetParam().drawn == 0) {
        EXPECT_TRUE(list.groups().empty());
        return;
    }
    ASSERT_EQ(list.groups().size(), 1u);
    EXPECT_EQ(list.groups().front().mesh->indices.size(), GetParam().drawn * 3);
    EXPECT_EQ(list.instanceCount(), GetParam().copiesAt.size());
}

INSTANTIATE_TEST_SUITE_P(Distances, DrawListBatchDetail, ::testing::Values(
    BatchCase{"Near", {10, 20}, 1000},
    BatchCase{"LongBlockFromNearToFar", {10, 400}, 1000},
    BatchCase{"Far", {100, 200}, 100},
    BatchCase{"TooFarToSee", {350, 600}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A renderer whose mesh has nothing to draw from its distance on is left out there.
TEST(DrawList, LeavesOutRenderersTooFarForTheirDetail) {
    TestEngine t;
    MeshRenderer& renderer = TestEngine::add<MeshRenderer>(t.object("Mark", {0, 0, 10}));
    renderer.setMesh(level(12, std::make_shared<Mesh>(), 300));
    DrawList list;
    const Frustum everything = Frustum::box({}, {}, {1000, 1000, 1000});
    list.gather(*t.engine, placed(*t.engine), everything, false, {});
    EXPECT_EQ(list.instanceCount(), 1u);
    renderer.transform().setPosition({0, 0, 400});
    list.gather(*t.engine, placed(*t.engine), everything, false, {});
    EXPECT_EQ(list.instanceCount(), 0u);
}

// Whatever order things were made in, the nearest is drawn first: meshes by their nearest copy,
// and a mesh's batches nearest first within its group.
TEST(DrawList, DrawsNearestFirst) {
    TestEngine t;
    const auto farMesh = level(12), nearMesh = level(12), blockMesh = level(12);
    TestEngine::add<MeshRenderer>(t.object("Far", {0, 0, 300})).setMesh(farMesh);
    TestEngine::add<MeshRenderer>(t.object("Near", {0, 0, 20})).setMesh(nearMesh);
    auto batches = std::make_shared<std::vector<InstancedRenderer::Batch>>();
    for (float z : {200.0f, 60.0f, 5.0f}) {
        InstancedRenderer::Batch batch;
        batch.mesh = blockMesh;
        batch.instances.push_back(MeshInstance::placed({0, 0, z}, {}, {1, 1, 1}));
        InstancedRenderer::fitBounds(batch);
        batches->push_back(std::move(batch));
    }
    TestEngine::add<InstancedRenderer>(t.object("City", {})).setBatches(batches);
    DrawList list;
    list.gather(*t.engine, placed(*t.engine), Frustum::box({}, {}, {1000, 1000, 1000}), false, DrawList::Detail::forView({}, 60));
    ASSERT_EQ(list.groups().size(), 3u);
    EXPECT_EQ(list.groups()[0].mesh, blockMesh);
    EXPECT_EQ(list.groups()[1].mesh, nearMesh);
    EXPECT_EQ(list.groups()[2].mesh, farMesh);
    std::vector<float> order;
    for (const MeshInstance& copy : list.groups()[0].instances) order.push_back(copy.rows[11]);
    EXPECT_EQ(order, (std::vector<float>{5, 60, 200}));
}

// Renderers of one mesh share a group whatever their paint, each copy carrying its own; a shadow
// map's list leaves out decals and the meshes and batches that cast no shadow.
TEST(DrawList, PaintsGoWithTheCopiesAndShadowsWithTheirCasters) {
    TestEngine t;
    const auto body = level(12);
    MeshRenderer& plain = TestEngine::add<MeshRenderer>(t.object("Plain", {0, 0, 10}));
    plain.setMesh(body);
    MeshRenderer& painted = TestEngine::add<MeshRenderer>(t.object("Painted", {0, 0, 20}));
    painted.setMesh(body);
    painted.setPaint({0.5f, 0.2f, 0.1f, 0.7f});
    auto decal = level(12), lamp = level(12), flat = level(12);
    decal->decal = true;
    lamp->castsShadows = false;
    TestEngine::add<MeshRenderer>(t.object("Mark", {0, 0, 30})).setMesh(decal);
    TestEngine::add<MeshRenderer>(t.object("Lamp", {0, 0, 40})).setMesh(lamp);
    auto batches = std::make_shared<std::vector<InstancedRenderer::Batch>>(1);
    batches->front().mesh = flat;
    batches->front().instances.push_back(MeshInstance::placed({0, 0, 50}, {}, {1, 1, 1}));
    InstancedRenderer::fitBounds(batches->front());
    batches->push_back(batches->front());
    batches->back().mesh = lamp;
    TestEngine::add<InstancedRenderer>(t.object("City", {})).setBatches(batches);

    DrawList list;
    const Frustum everything = Frustum::box({}, {}, {1000, 1000, 1000});
    list.gather(*t.engine, placed(*t.engine), everything, false, DrawList::Detail::forView({}, 60));
    ASSERT_EQ(list.groups().size(), 4u) << "the body, the mark, the lamps (a renderer and a batch) and the flat batch";
    ASSERT_EQ(list.groups()[0].instances.size(), 2u);
    EXPECT_EQ(list.groups()[0].instances[0].paint.a, 0) << "no paint: the mesh's own colours";
    EXPECT_EQ(list.groups()[0].instances[1].paint, (Color{0.5f, 0.2f, 0.1f, 1}));
    EXPECT_EQ(list.instanceCount(), 6u);

    list.gather(*t.engine, placed(*t.engine), everything, true, DrawList::Detail::forView({}, 60));
    ASSERT_EQ(list.groups().size(), 2u);
    EXPECT_EQ(list.groups()[0].mesh, body);
    EXPECT_EQ(list.groups()[1].mesh, flat);
}

// A hidden renderer is not drawn; shown again, it is.
TEST(DrawList, LeavesOutHiddenRenderers) {
    TestEngine t;
    GameObject& box = t.object("Box", {0, 0, 10});
    MeshRenderer& renderer = TestEngine::add<MeshRenderer>(box);
    renderer.setMesh(level(12));
    DrawList list;
    const Frustum everything = Frustum::box({}, {}, {1000, 1000, 1000});
    renderer.shown = false;
    list.gather(*t.engine, placed(*t.engine), everything, false, {});
    EXPECT_EQ(list.instanceCount(), 0u);
    renderer.shown = true;
    list.gather(*t.engine, placed(*t.engine), everything, false, {});
    EXPECT_EQ(list.instanceCount(), 1u);
}

}  // namespace
}  // namespace freerun::test
