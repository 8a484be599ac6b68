#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/GltfReader.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/gl/MeshBuffers.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/WorldRenderer.h"
#include "tests/platform/render/gl/GlTestContext.h"
#include "tests/support/GltfText.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

struct Rgb {
    int r, g, b;
    int brightness() const { return r + g + b; }
    bool reddish() const { return r > 150 && g < 100 && b < 100; }
};

std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

Rgb rgb(Color c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }

int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

/// What the renderer drew into the test framebuffer.
struct Picture {
    std::vector<std::uint8_t> pixels = Screenshot::capture(GlTestContext::width, GlTestContext::height);

    /// The pixel at fractions of the width (from the left) and height (from the top).
    Rgb at(float across, float down) const {
        const int x = std::min(int(across * GlTestContext::width), GlTestContext::width - 1);
        const int y = std::min(int(down * GlTestContext::height), GlTestContext::height - 1);
        const std::size_t i = (std::size_t(y) * GlTestContext::width + std::size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

/// `faces` quads of a box around the origin, size `size`, wound as the game's meshes are
/// ((b − a) × (c − a) along the normal); the first face listed looks down −z.
std::shared_ptr<const Mesh> box(Vec3 size, Color color, int faces = 6) {
    auto mesh = std::make_shared<Mesh>();
    const Vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int f = 0; f < faces; ++f) {
        const Vec3 n = normals[f];
        const Vec3 u = std::abs(n.y) > 0 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 v = Vec3::cross(n, u);
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (Vec3 corner : {n - u - v, n + u - v, n + u + v, n - u + v}) {
            mesh->positions.push_back(Vec3::scale(corner, size * 0.5f));
            mesh->normals.push_back(n);
            mesh->colors.push_back(color);
        }
        std::uint32_t q[4] = {base, base + 1, base + 2, base + 3};
        const auto& p = mesh->positions;
        if (Vec3::dot(Vec3::cross(p[q[1]] - p[q[0]], p[q[2]] - p[q[0]]), n) < 0) std::swap(q[1], q[3]);
        mesh->indices.insert(mesh->indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    return mesh;
}

/// Failures name a table row by its name.
template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

constexpr Color red{1, 0, 0, 1};
constexpr Color white{1, 1, 1, 1};

class WorldRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GlTestContext::shared()) GTEST_SKIP() << GlTestContext::failure();
    }

    /// The main camera at `at`, turned by Euler `degrees`, 60° high.
    Camera& camera(Vec3 at = {}, Vec3 degrees = {}, float farClip = 1000) {
        GameObject& o = t.object("Main Camera", at);
        o.setTag("MainCamera");
        o.transform().setEulerAngles(degrees);
        Camera& c = TestEngine::add<Camera>(o);
        c.farClipPlane = farClip;
        return c;
    }
    MeshRenderer& place(std::shared_ptr<const Mesh> mesh, Vec3 at, Vec3 degrees = {}, Vec3 scale = {1, 1, 1}) {
        GameObject& o = t.object("Thing", at);
        o.transform().setEulerAngles(degrees);
        o.transform().setLocalScale(scale);
        MeshRenderer& r = TestEngine::add<MeshRenderer>(o);
        r.setMesh(std::move(mesh));
        return r;
    }
    Light& light(Vec3 degrees, float intensity = 1) {
        GameObject& o = t.object("Sun");
        o.transform().setEulerAngles(degrees);
        Light& l = TestEngine::add<Light>(o);
        l.color = white;
        l.intensity = intensity;
        return l;
    }
    Picture draw() {
        renderer.draw(GlTestContext::width, GlTestContext::height);
        return {};
    }

    TestEngine t;
    WorldRenderer renderer{*t.engine};
};

enum class Band { Zenith, Horizon, Ground };

struct SkyCase {
    const char* name;
    std::optional<float> pitch;  // none: no main camera
    float down;                  // where to look, from the top of the picture
    Band expected;
};

class SkyTest : public WorldRendererTest, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(SkyTest, TheViewsElevationPicksTheColour) {
    const SkyMaterial sky{"Test", {0.1f, 0.2f, 0.9f, 1}, {0.9f, 0.9f, 0.8f, 1}, {0.2f, 0.6f, 0.1f, 1}};
    t.engine->activeScene()->setSky(&sky);
    if (GetParam().pitch) camera({}, {*GetParam().pitch, 30, 0});
    const Rgb seen = draw().at(0.5f, GetParam().down);
    const Rgb bands[3] = {rgb(sky.zenith), rgb(sky.horizon), rgb(sky.ground)};
    const Rgb want = bands[int(GetParam().expected)];
    for (const Rgb& other : bands) {
        if (distance(other, want) > 0) {
            EXPECT_LT(distance(seen, want), distance(seen, other)) << seen;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pitches, SkyTest,
    ::testing::Values(SkyCase{"LevelTop", 0.0f, 0.0f, Band::Zenith}, SkyCase{"LevelBottom", 0.0f, 1.0f, Band::Ground},
                      SkyCase{"LevelJustAboveTheMiddle", 0.0f, 0.45f, Band::Horizon},
                      SkyCase{"UpBottom", -35.0f, 1.0f, Band::Horizon}, SkyCase{"UpMiddle", -80.0f, 0.5f, Band::Zenith},
                      SkyCase{"DownTop", 60.0f, 0.0f, Band::Ground},
                      SkyCase{"NoCameraTop", std::nullopt, 0.0f, Band::Zenith},
                      SkyCase{"NoCameraBottom", std::nullopt, 1.0f, Band::Ground}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldRendererTest, WithoutASkyMaterialTheDefaultSkyIsDrawn) {
    camera({}, {-80, 0, 0});
    EXPECT_LT(distance(draw().at(0.5f, 0.5f), rgb(SkyMaterial{}.zenith)), 30);
}

struct PlaceCase {
    const char* name;
    Vec3 cameraTurn;
    Vec3 boxAt;
    std::optional<float> redAcross;    // where the box shows, from the left
    std::optional<float> clearAcross;  // where it must not
};

class PlacementTest : public WorldRendererTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlacementTest, TheBoxShowsWhereTheWorldPutsIt) {
    camera({}, GetParam().cameraTurn);
    place(box({2, 2, 2}, red), GetParam().boxAt);
    const Picture picture = draw();
    if (auto across = GetParam().redAcross) {
        EXPECT_TRUE(picture.at(*across, 0.5f).reddish()) << picture.at(*across, 0.5f);
    }
    if (auto across = GetParam().clearAcross) {
        EXPECT_FALSE(picture.at(*across, 0.5f).reddish()) << picture.at(*across, 0.5f);
    }
}

// 60° high at 3:2, a point at x = z / 2 lands 79% of the way across.
INSTANTIATE_TEST_SUITE_P(
    Places, PlacementTest,
    ::testing::Values(PlaceCase{"Ahead", {}, {0, 0, 5}, 0.5f, 0.1f},
                      PlaceCase{"RightIsRight", {}, {5, 0, 10}, 0.79f, 0.21f},
                      PlaceCase{"LeftIsLeft", {}, {-5, 0, 10}, 0.21f, 0.79f},
                      PlaceCase{"Behind", {}, {0, 0, -5}, std::nullopt, 0.5f},
                      PlaceCase{"YawRightLooksAlongX", {0, 90, 0}, {10, 0, 0}, 0.5f, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldRendererTest, AViewDrawnAtHalfScaleFillsThePictureAsTheFullOneDoes) {
    const SkyMaterial sky{"Test", {0.1f, 0.2f, 0.9f, 1}, {0.9f, 0.9f, 0.8f, 1}, {0.2f, 0.6f, 0.1f, 1}};
    t.engine->activeScene()->setSky(&sky);
    Camera& c = camera({}, {0, 20, 0});
    place(box({2, 2, 2}, red), {5, 0, 10});
    const Picture full = draw();
    c.renderScale = 0.5f;
    // Black beforehand, so a view left in its own picture shows as such.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Picture half = draw();
    int differing = 0;
    for (int y = 0; y < GlTestContext::height; ++y)
        for (int x = 0; x < GlTestContext::width; ++x) {
            const float across = (x + 0.5f) / GlTestContext::width, down = (y + 0.5f) / GlTestContext::height;
            differing += distance(full.at(across, down), half.at(across, down)) > 60;
        }
    // Only the box's and the horizon's edges may differ, softened by the stretch.
    EXPECT_LT(differing, GlTestContext::width * GlTestContext::height / 10);
    for (auto [across, down] : {std::pair{0.02f, 0.02f}, {0.98f, 0.02f}, {0.02f, 0.98f}, {0.98f, 0.98f}})
        EXPECT_LT(distance(full.at(across, down), half.at(across, down)), 30) << across << ", " << down;
}

TEST_F(WorldRendererTest, NothingButSkyWithoutAMainCamera) {
    place(box({1, 1, 1}, red), {0, 0, 5});
    Camera& other = camera({}, {}, 1000);
    other.gameObject().setTag("Untagged");
    EXPECT_FALSE(draw().at(0.5f, 0.5f).reddish());
}

struct FaceCase {
    const char* name;
    Vec3 turn;
    Vec3 scale;
    bool drawn;
};

class FacingTest : public WorldRendererTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FacingTest, OnlyFrontFacesAreDrawn) {
    camera();
    place(box({2, 2, 2}, red, 1), {0, 0, 5}, GetParam().turn, GetParam().scale);
    EXPECT_EQ(draw().at(0.5f, 0.5f).reddish(), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Faces, FacingTest,
                         ::testing::Values(FaceCase{"Towards", {}, {1, 1, 1}, true},
                                           FaceCase{"Away", {0, 180, 0}, {1, 1, 1}, false},
                                           FaceCase{"MirroredTowards", {}, {-1, 1, 1}, true},
                                           FaceCase{"MirroredAway", {}, {1, 1, -1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class DrawDistanceTest : public WorldRendererTest, public ::testing::WithParamInterface<float> {};

TEST_P(DrawDistanceTest, ABoxFourKilometresOutNeedsTheFarClipBeyondIt) {
    camera({}, {}, GetParam());
    place(box({400, 400, 400}, red), {0, 0, 4000});
    EXPECT_EQ(draw().at(0.5f, 0.5f).reddish(), GetParam() > 4000) << "far clip " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Levels, DrawDistanceTest, ::testing::Values(1500.0f, 3000.0f, 4500.0f, 6000.0f, 7500.0f));

/// A flat quad lying on y = 0 over [x0, x1] × [z0, z1], facing up.
std::shared_ptr<const Mesh> flat(float x0, float x1, float z0, float z1, Color color, bool decal) {
    auto mesh = std::make_shared<Mesh>();
    for (Vec3 p : {Vec3{x0, 0, z0}, Vec3{x0, 0, z1}, Vec3{x1, 0, z1}, Vec3{x1, 0, z0}}) {
        mesh->positions.push_back(p);
        mesh->normals.push_back({0, 1, 0});
        mesh->colors.push_back(color);
    }
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->decal = decal;
    return mesh;
}

TEST_F(WorldRendererTest, AMarkLyingOnADeckShowsOverItEightKilometresOut) {
    // Looking down at the deck 7.5 km ahead from 2.5 km up, some 7.9 km away, where the depth
    // buffer tells apart only what lies metres apart; the picture is small, so deck and mark are
    // large, and the far clip so far off that no haze blurs them. The mark is drawn after the
    // deck, in the same plane.
    camera({0, 2500, 0}, {std::atan(2500.0f / 7500) * 57.29578f, 0, 0}, 12000);
    light({90, 0, 0});
    place(flat(-4000, 4000, 6500, 8500, {0.3f, 0.3f, 0.3f, 1}, false), {});
    place(flat(-300, 300, 6500, 8500, white, true), {});
    const Picture picture = draw();
    for (float down : {0.47f, 0.5f, 0.53f}) {
        const Rgb mark = picture.at(0.5f, down), deck = picture.at(0.7f, down);
        EXPECT_GT(mark.brightness(), deck.brightness() + 200) << "at " << down << ": " << mark << " over " << deck;
    }
}

struct LightCase {
    const char* name;
    Vec3 turn;  // the light's; 0 shines along +z, onto the face the camera sees
    float intensity;
    bool enabled;
    int minBrightness, maxBrightness;
};

class LightingTest : public WorldRendererTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightingTest, AFaceTowardsTheLightIsBrighter) {
    camera();
    place(box({2, 2, 2}, white, 1), {0, 0, 5});
    Light& sun = light(GetParam().turn, GetParam().intensity);
    sun.setEnabled(GetParam().enabled);
    // Adds no light of its own: it gives the ambient when the sun is off.
    Light& fill = light({0, 180, 0}, 0);
    for (Light* l : {&sun, &fill}) l->ambient = {0.2f, 0.2f, 0.2f, 1};
    const Rgb seen = draw().at(0.5f, 0.5f);
    EXPECT_GE(seen.brightness(), GetParam().minBrightness) << seen;
    EXPECT_LE(seen.brightness(), GetParam().maxBrightness) << seen;
}

// Ambient alone is 3 × 51; full light saturates at 765.
INSTANTIATE_TEST_SUITE_P(
    Lights, LightingTest,
    ::testing::Values(LightCase{"HeadOn", {}, 1, true, 740, 765},
                      LightCase{"HalfIntensity", {}, 0.5f, true, 500, 560},
                      LightCase{"SixtyDegreesOff", {0, 60, 0}, 1, true, 500, 560},
                      LightCase{"FromBehind", {0, 180, 0}, 1, true, 140, 170},
                      LightCase{"Disabled", {}, 1, false, 140, 170}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldRendererTest, EachMeshIsUploadedOnceAndFreedWhenItGoes) {
    camera();
    auto shared = box({1, 1, 1}, red);
    MeshRenderer& first = place(shared, {-1, 0, 5});
    MeshRenderer& second = place(shared, {1, 0, 5});
    shared.reset();
    draw();
    EXPECT_EQ(renderer.uploadedMeshes(), 1u);

    first.setMesh(box({1, 1, 1}, white));
    draw();
    EXPECT_EQ(renderer.uploadedMeshes(), 2u);

    second.gameObject().destroy();
    t.frames(1);
    draw();
    EXPECT_EQ(renderer.uploadedMeshes(), 1u);
}

/// A red box 1 m across whose upload weighs `share` of a frame's budget: the vertices past its
/// faces are never drawn, only sent.
std::shared_ptr<const Mesh> weighing(float share) {
    auto mesh = std::make_shared<Mesh>(*box({1, 1, 1}, red));
    while (MeshBuffers::bytesFor(*mesh) < share * MeshCache::frameBudget) {
        mesh->positions.push_back({});
        mesh->colors.push_back(red);
    }
    return mesh;
}

std::size_t reddish(const Picture& picture) {
    std::size_t n = 0;
    for (int y = 0; y < GlTestContext::height; ++y)
        for (int x = 0; x < GlTestContext::width; ++x)
            n += picture.at((x + 0.5f) / GlTestContext::width, (y + 0.5f) / GlTestContext::height).reddish();
    return n;
}

TEST_F(WorldRendererTest, ABurstOfNewMeshesComesUpOverFramesAndEachShowsOnceItIsUp) {
    camera();
    for (float x : {-2.5f, 0.0f, 2.5f}) place(weighing(0.6f), {x, 0, 8});
    std::vector<std::size_t> shown;
    for (std::size_t frame = 1; frame <= 3; ++frame) {
        shown.push_back(reddish(draw()));
        EXPECT_EQ(renderer.uploadedMeshes(), frame);
        EXPECT_EQ(renderer.complete(), frame == 3);
    }
    EXPECT_GT(shown[0], 0u);
    EXPECT_LT(shown[0], shown[1]);
    EXPECT_LT(shown[1], shown[2]);
    // Once all are up nothing more waits.
    EXPECT_EQ(reddish(draw()), shown[2]);
    EXPECT_TRUE(renderer.complete());
}

struct BurstCase {
    const char* name;
    std::vector<float> shares;
    Uploads uploads;
    std::size_t upAtOnce;
};

class BurstTest : public WorldRendererTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, TheFirstDrawUploadsWhatItHasRoomFor) {
    const BurstCase& c = GetParam();
    camera();
    float x = -3;
    for (float share : c.shares) place(weighing(share), {x++, 0, 8});
    renderer.draw(GlTestContext::width, GlTestContext::height, c.uploads);
    EXPECT_EQ(renderer.uploadedMeshes(), c.upAtOnce);
    EXPECT_EQ(renderer.complete(), c.upAtOnce == c.shares.size());
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, BurstTest,
    ::testing::Values(BurstCase{"SmallOnesAllFit", {0.2f, 0.2f, 0.2f, 0.2f}, Uploads::WithinBudget, 4},
                      BurstCase{"OneBiggerThanTheBudgetStillGoesUp", {1.5f, 0.2f}, Uploads::WithinBudget, 1},
                      BurstCase{"AWholePictureTakesThemAll", {0.6f, 0.6f, 1.5f}, Uploads::All, 3}),
    [](const auto& info) { return std::string(info.param.name); });

/// Pixels of the lower half of the picture (the ground in front of the camera) that the sun's
/// shadow darkens: drawn with shadows and without, the darker ones and their mean column.
struct Shadowed {
    std::size_t pixels = 0, darker = 0;
    double meanAcross = 0;
};

/// How a view takes its shadows: the graphics quality, whose shadow map is of its own size, a
/// map the camera names (0: none) and the view's scale.
struct ShadowCase {
    const char* name;
    GraphicsQuality::Level quality;
    int shadowMapSize;
    float renderScale;
};

class ShadowTest : public WorldRendererTest, public ::testing::WithParamInterface<ShadowCase> {
protected:
    void SetUp() override {
        WorldRendererTest::SetUp();
        GraphicsQuality::choose(*t.engine, GetParam().quality);
    }
    Shadowed measure() {
        renderer.setShadows(false);
        const Picture plain = draw();
        renderer.setShadows(true);
        const Picture shadowed = draw();
        Shadowed out;
        for (int y = GlTestContext::height / 2; y < GlTestContext::height; ++y)
            for (int x = 0; x < GlTestContext::width; ++x) {
                const float across = (x + 0.5f) / GlTestContext::width, down = (y + 0.5f) / GlTestContext::height;
                ++out.pixels;
                if (shadowed.at(across, down).brightness() < plain.at(across, down).brightness() - 6) {
                    ++out.darker;
                    out.meanAcross += across;
                }
            }
        if (out.darker) out.meanAcross /= static_cast<double>(out.darker);
        return out;
    }

    /// A deck 60 m wide and 160 m long with its top at y = 0, the camera 5 m over it looking along it.
    void deck() {
        Camera& c = camera({0, 5, -10}, {12, 0, 0});
        c.shadowMapSize = GetParam().shadowMapSize;
        c.renderScale = GetParam().renderScale;
        place(box({60, 1.2f, 160}, {0.5f, 0.5f, 0.5f, 1}), {0, -0.6f, 60});
    }
};

TEST_P(ShadowTest, ASunlitDeckWithNothingOverItShadowsAlmostNoneOfItself) {
    deck();
    // Low and from the side, as at sunset and early morning, where acne shows most.
    for (Vec3 sun : {Vec3{12, 250, 0}, Vec3{8, 80, 0}, Vec3{55, 160, 0}}) {
        Light& l = light(sun);
        const Shadowed s = measure();
        EXPECT_LT(static_cast<double>(s.darker), 0.005 * static_cast<double>(s.pixels))
            << s.darker << " of " << s.pixels << " pixels shadowed with the sun at " << sun.x << ", " << sun.y;
        l.gameObject().setActive(false);
    }
}

TEST_P(ShadowTest, ACarOnTheDeckCastsItsShadowAwayFromTheSun) {
    deck();
    place(box({2, 1.4f, 4.4f}, red), {0, 0.75f, 4});
    // The sun low in the west (−x): the shadow falls east, to the right of the car in the picture.
    light({15, 90, 0});
    const Shadowed s = measure();
    EXPECT_GT(s.darker, 40u) << "the car's shadow darkens the deck";
    EXPECT_GT(s.meanAcross, 0.55) << "to the right of the car";
}

TEST_P(ShadowTest, TheMapIsAsFineAsTheQualityOrTheCameraAsksAndTheDriverAllows) {
    deck();
    light({40, 30, 0});
    draw();
    int largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int byQuality[] = {1024, 2048, 4096};
    const int asked = GetParam().shadowMapSize > 0 ? GetParam().shadowMapSize : byQuality[static_cast<int>(GetParam().quality)];
    EXPECT_EQ(renderer.shadowMapSize(), std::min(asked, largest));
}

INSTANTIATE_TEST_SUITE_P(Views, ShadowTest,
                         ::testing::Values(ShadowCase{"Low", GraphicsQuality::Level::Low, 0, 1},
                                           ShadowCase{"Normal", GraphicsQuality::Level::Normal, 0, 1},
                                           ShadowCase{"High", GraphicsQuality::Level::High, 0, 1},
                                           ShadowCase{"ACamerasSmallerMap", GraphicsQuality::Level::Normal, 512, 1},
                                           ShadowCase{"AHalfScaleView", GraphicsQuality::Level::Low, 0, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A glTF model of one quad facing −z, its rear as a car faces +z: its left half (glTF's +x)
/// red, its right half blue.
std::shared_ptr<const Model> leftRedRightBlue() {
    GltfText gltf;
    const int redSide = gltf.material("Left", {1, 0, 0, 1}), blueSide = gltf.material("Paint", {0, 0, 1, 1});
    auto half = [](float x0, float x1, int material) {
        const Vec3 back{0, 0, -1};
        return GltfText::Primitive{{{x0, -1, 0}, {x0, 1, 0}, {x1, -1, 0}, {x1, 1, 0}}, {back, back, back, back}, {0, 1, 2, 2, 1, 3},
                                   material};
    };
    gltf.node("Body", gltf.mesh({half(0, 1.5f, redSide), half(-1.5f, 0, blueSide)}));
    return std::make_shared<const Model>(GltfReader::parse(GltfText::bytes(gltf.text()), ".", "quad.gltf"));
}

TEST_F(WorldRendererTest, AModelsLeftShowsOnTheLeftSeenFromBehind) {
    camera({0, 0, -5});
    GameObject& car = t.object("Car");
    car.setActive(false);
    TestEngine::add<MeshRenderer>(car);
    TestEngine::add<ModelMesh>(car).model = {"quad", leftRedRightBlue()};
    car.setActive(true);
    const Picture picture = draw();
    EXPECT_TRUE(picture.at(0.4f, 0.5f).reddish()) << picture.at(0.4f, 0.5f);
    const Rgb right = picture.at(0.6f, 0.5f);
    EXPECT_TRUE(right.b > 150 && right.r < 100) << right;
}

// Ten cars of one model in two paints share one mesh and one draw; the paint colours only the
// paint's vertices, and a car without one keeps the model's own.
TEST_F(WorldRendererTest, TenCarsOfOneModelInTwoPaintsUploadOneMeshAndDrawAtOnce) {
    camera({0, 0, -10});
    const auto model = leftRedRightBlue();
    for (int i = 0; i < 10; ++i) {
        GameObject& car = t.object("Car", {float(i - 5) * 3, 0, 0});
        car.setActive(false);
        TestEngine::add<MeshRenderer>(car);
        ModelMesh& shape = TestEngine::add<ModelMesh>(car);
        shape.model = {"quad", model};
        if (i % 2) shape.paint = {1, 1, 0, 1};
        car.setActive(true);
    }
    const Picture picture = draw();
    EXPECT_EQ(renderer.uploadedMeshes(), 1u);
    EXPECT_EQ(renderer.drawCalls(), 1u);
    struct Spot {
        const char* name;
        float across;
        Rgb expected;
    };
    // The car at x = 0 is painted, the one at x = −3 is not; each shows its paint on the right.
    for (const Spot& spot : {Spot{"the painted car's paint", 0.543f, {255, 255, 0}},
                             Spot{"the painted car's trim", 0.457f, {255, 0, 0}},
                             Spot{"the plain car's paint", 0.37f, {0, 0, 255}},
                             Spot{"the plain car's trim", 0.283f, {255, 0, 0}}}) {
        const Rgb seen = picture.at(spot.across, 0.5f);
        EXPECT_LT(distance(seen, spot.expected), 60) << spot.name << ": " << seen;
    }
}

/// Which pixels of `picture` differ from `empty`: what stands in front of the sky.
std::vector<bool> silhouette(const Picture& picture, const Picture& empty) {
    std::vector<bool> mask;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(int(picture.pixels[i + c]) - int(empty.pixels[i + c]));
        mask.push_back(d > 30);
    }
    return mask;
}

// Seen from behind and from the side, each player car's outline is its own.
TEST_F(WorldRendererTest, EachPlayerCarHasASilhouetteOfItsOwnFromBehindAndTheSide) {
    const char* cars[] = {"NA1", "T964", "FC", "GC8"};
    struct View {
        const char* name;
        Vec3 at, turn;
    };
    for (const View& view : {View{"behind", {0, 0.8f, -7}, {0, 0, 0}}, View{"side", {7, 0.8f, 0}, {0, -90, 0}}}) {
        SCOPED_TRACE(view.name);
        Camera& eye = camera(view.at, view.turn);
        eye.fieldOfView = 25;
        const Picture empty = draw();
        std::vector<std::vector<bool>> outlines;
        for (const char* car : cars) {
            const Model model = GltfReader::read(std::string(FREERUN_CONTENT_DIR "/models/cars/") + car + ".glb");
            MeshRenderer& body = place(model.mesh(""), {});
            outlines.push_back(silhouette(draw(), empty));
            body.gameObject().destroy();
            t.frames(1);
            const auto covered = std::count(outlines.back().begin(), outlines.back().end(), true);
            EXPECT_GT(covered, 150) << car << " fills a good part of the picture";
        }
        for (std::size_t a = 0; a < 4; ++a)
            for (std::size_t b = a + 1; b < 4; ++b) {
                std::size_t differ = 0;
                for (std::size_t i = 0; i < outlines[a].size(); ++i) differ += outlines[a][i] != outlines[b][i];
                EXPECT_GT(differ, outlines[a].size() / 50) << cars[a] << " and " << cars[b] << " look alike";
            }
        eye.gameObject().destroy();
        t.frames(1);
    }
}

}  // namespace
}  // namespace freerun::test
