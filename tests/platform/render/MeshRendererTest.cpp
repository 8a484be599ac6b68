/*
 * Checks that a renderer's local bounds come out the same whether its mesh carries fitted bounds
 * or only vertices, under several offsets and scales.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/MeshRenderer.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

struct Placement {
    Vec3 offset, scale;
};

class MeshBoundsPlaced : public ::testing::TestWithParam<Placement> {};

// A mesh its maker fitted gives the renderer the same box as one it has to read vertex by vertex.
TEST_P(MeshBoundsPlaced, AreTheBoundsOfTheVerticesPlaced) {
    Mesh read;
    read.positions = {{-1, 0, 2}, {3, -2, 0.5f}, {0.5f, 4, -3}};
    // Copied before fitting, so `read` itself stays without fitted bounds.
    auto fitted = std::make_shared<Mesh>(read);
    fitted->fitBounds();
    TestEngine t;
    auto& fromVertices = TestEngine::add<MeshRenderer>(t.object("Read"));
    auto& fromBounds = TestEngine::add<MeshRenderer>(t.object("Fitted"));
    fromVertices.setMesh(std::make_shared<const Mesh>(read));
    fromBounds.setMesh(fitted);
    for (MeshRenderer* r : {&fromVertices, &fromBounds}) r->setPlacement(GetParam().offset, GetParam().scale, {1, 1, 1, 1});
    const MeshRenderer::Bounds &a = fromVertices.localBounds(), &b = fromBounds.localBounds();
    EXPECT_EQ(a.min, b.min);
    EXPECT_EQ(a.max, b.max);
    EXPECT_FALSE(b.empty());
}

// The last case mirrors two axes: x from -1 to 3 scaled by -1 becomes -3 to 1, so the low and high
// ends must be swapped for the box not to come out inside out.
INSTANTIATE_TEST_SUITE_P(Table, MeshBoundsPlaced, ::testing::Values(
    Placement{{0, 0, 0}, {1, 1, 1}},
    Placement{{5, -1, 2}, {2, 0.5f, 3}},
    Placement{{0, 1, 0}, {-1, 1, -2}}
));

}  // namespace
}  // namespace freerun::test
