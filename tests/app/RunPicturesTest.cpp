#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/PictureTaker.h"
#include "platform/render/WindowError.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "script/GameComponents.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

constexpr int pictureWidth = 640, pictureHeight = 360;

/// A block of the picture in pixels, top-left origin, y down, [x0, x1) × [y0, y1).
struct Box {
    int x0, y0, x1, y1;
    Box upperHalf() const { return {x0, y0, x1, (y0 + y1) / 2}; }
    Box lowerHalf() const { return {x0, (y0 + y1) / 2, x1, y1}; }
    bool withinPicture() const {
        return 0 <= x0 && x0 < x1 && x1 <= pictureWidth && 0 <= y0 && y0 < y1 && y1 <= pictureHeight;
    }
};

std::string str(Vec3 c) {
    std::ostringstream out;
    out << "(" << c.x << ", " << c.y << ", " << c.z << ")";
    return out.str();
}
std::string str(Box b) {
    std::ostringstream out;
    out << "[" << b.x0 << ", " << b.x1 << ") x [" << b.y0 << ", " << b.y1 << ")";
    return out.str();
}

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }
float channelSpread(Vec3 c) { return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}); }
float largestChannelGap(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
}

/// A captured picture: RGBA bytes, top row first.
struct Picture {
    std::vector<std::uint8_t> pixels;

    Vec3 at(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * pictureWidth + x) * 4];
        return Vec3(p[0], p[1], p[2]) / 255.0f;
    }
    Vec3 mean(Box b) const {
        Vec3 sum;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) sum += at(x, y);
        return sum / static_cast<float>((b.x1 - b.x0) * (b.y1 - b.y0));
    }
};

/// Where `c` falls along the line from `from` to `to` (0 at `from`, 1 at `to`) and how far it
/// lies off the segment between them.
struct Blend {
    float weight, offSegment;
};
Blend blendOf(Vec3 c, Vec3 from, Vec3 to) {
    Vec3 span = to - from;
    float weight = Vec3::dot(c - from, span) / Vec3::dot(span, span);
    return {weight, (c - (from + span * std::clamp(weight, 0.0f, 1.0f))).magnitude()};
}

struct Weather {
    const char* sky;  // as named in content/skies.json
    float saved;      // the weather list's offset the selection screen saves for it
};
const Weather weathers[] = {{"Sunset", 0}, {"Daytime", 100}, {"EarlyMorning", -200}};

// Picked from the captured run at 640 × 360: under the tab bar, right of the steering toggles,
// above the horizon and the bridge's rails.
constexpr Box skyBox{290, 45, 350, 85};
// The road just ahead of the bumper, left of the car and the speedometer, between the edge lines.
constexpr Box roadBox{200, 265, 240, 300};

/// The open scene's HUD elements, as drawn on a 640 × 360 picture.
class Hud {
public:
    explicit Hud(const Engine& engine) : engine_(engine), canvas_(*engine.find("/HUD")->getComponent<Canvas>()) {}

    /// The element's rect in picture pixels, y down: (left, top) to (right, bottom).
    std::pair<Vec2, Vec2> pixelRect(const RectTransform& element) const {
        Rect r = element.canvasRect();
        Vec2 lowerLeft = canvas_.canvasToScreen(r.min()), upperRight = canvas_.canvasToScreen(r.max());
        return {{lowerLeft.x, upperRight.y}, {upperRight.x, lowerLeft.y}};
    }
    std::pair<Vec2, Vec2> pixelRect(const std::string& path) const {
        return pixelRect(*engine_.find(path)->getComponent<RectTransform>());
    }

    /// The paths of the shown images and texts that reach into `box`.
    std::string elementsOver(Box box) const {
        std::string over;
        auto check = [&](const Component& shown) {
            if (!shown.isActiveAndEnabled()) return;
            auto [topLeft, bottomRight] = pixelRect(*shown.getComponent<RectTransform>());
            if (topLeft.x < box.x1 && bottomRight.x > box.x0 && topLeft.y < box.y1 && bottomRight.y > box.y0)
                over += " " + shown.gameObject().path();
        };
        for (const Image* image : engine_.findAll<Image>()) check(*image);
        for (const Text* text : engine_.findAll<Text>()) check(*text);
        return over;
    }

private:
    const Engine& engine_;
    const Canvas& canvas_;
};

/// The FreeRun6 run with a weather saved, a moment after it opened, and one picture of it. A
/// failing case leaves its picture in its temp folder and says where.
class RunPictures : public ::testing::TestWithParam<Weather> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "freerun-run-pictures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        registerPlatformComponents(registry_);
        registerGameComponents(registry_);
        engine_ = std::make_unique<Engine>(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry_,
                                           FREERUN_CONTENT_DIR);
        engine_->setStore(std::make_unique<SaveStore>(dir_ / "save.sqlite"));
        engine_->store().saveFloat("WeatherSelect", GetParam().saved);
        engine_->scenes().openNow("FreeRun6");
        // Long enough for the car to settle on its wheels and the chase camera to swing in behind.
        for (int i = 0; i < 90; ++i) engine_->frame(1.0 / 60);
    }

    void TearDown() override {
        if (!HasFailure() || picture_.pixels.empty()) {
            engine_.reset();
            fs::remove_all(dir_);
            return;
        }
        fs::path file = dir_ / (std::string(GetParam().sky) + ".png");
        Screenshot::writePng(file.string(), picture_.pixels, pictureWidth, pictureHeight);
        std::cout << "the picture is at " << file.string() << "\n";
    }

    fs::path dir_;
    ComponentRegistry registry_;
    std::unique_ptr<Engine> engine_;
    Picture picture_;
};

// Above the horizon either side of the road ahead, clear of the steering toggles, the tab bar and
// the map.
constexpr Box skylineBoxes[] = {{110, 45, 280, 120}, {360, 45, 480, 120}};

TEST_P(RunPictures, TheCityRisesAboveTheHorizonAndItsWindowsLightAsTheDaylightFades) {
    std::unique_ptr<PictureTaker> taker;
    try {
        taker = std::make_unique<PictureTaker>(*engine_, pictureWidth, pictureHeight);
    } catch (const WindowError& e) {
        GTEST_SKIP() << e.what();
    }
    picture_.pixels = taker->capture();
    const Hud hud(*engine_);
    const SkyMaterial& sky = *engine_->activeScene()->sky();
    EXPECT_EQ(sky.hazeColor(), sky.horizon) << "the haze fades into the horizon";
    auto isSky = [&](Vec3 c) { return blendOf(c, rgb(sky.zenith), rgb(sky.horizon)).offSegment < 0.08f; };
    for (const Box& box : skylineBoxes) {
        EXPECT_EQ(hud.elementsOver(box), "");
        int city = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) city += !isSky(picture_.at(x, y));
        EXPECT_GT(city, (box.x1 - box.x0) * (box.y1 - box.y0) / 5) << "buildings stand against the sky in " << str(box);
    }
    // Lit windows and lamps above the horizon: warm and bright, and not the sky.
    int lit = 0;
    for (const Box& box : skylineBoxes)
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const Vec3 c = picture_.at(x, y);
                lit += c.x > 0.9f && c.y > 0.6f && c.z < 0.7f * c.x && !isSky(c);
            }
    if (GetParam().saved == 100)
        EXPECT_LT(lit, 20) << "by day no window is lit";
    else
        EXPECT_GT(lit, 150) << "windows and lamps are lit";
}

TEST_P(RunPictures, ShowTheWeathersSkyOverTheRoadWithTheDrivingButtonsInTheLowerCorners) {
    std::unique_ptr<PictureTaker> taker;
    try {
        taker = std::make_unique<PictureTaker>(*engine_, pictureWidth, pictureHeight);
    } catch (const WindowError& e) {
        GTEST_SKIP() << e.what();
    }
    picture_.pixels = taker->capture();
    Engine& engine = *engine_;
    const Hud hud(engine);
    ASSERT_EQ(engine.activeScene()->sky()->name, GetParam().sky);

    EXPECT_EQ(hud.elementsOver(skyBox), "");
    const Vec3 sky = picture_.mean(skyBox);
    for (const Weather& other : weathers) {
        const SkyMaterial& material = *engine.project().sky(other.sky);
        const Blend blend = blendOf(sky, rgb(material.zenith), rgb(material.horizon));
        if (std::string(other.sky) == GetParam().sky) {
            EXPECT_LT(blend.offSegment, 0.04f) << "sky " << str(sky) << " in " << str(skyBox);
            EXPECT_GT(blend.weight, 0.1f) << "a blend, not the zenith's colour alone";
            EXPECT_LT(blend.weight, 0.9f) << "a blend, not the horizon's colour alone";
            const Vec3 upper = picture_.mean(skyBox.upperHalf()), lower = picture_.mean(skyBox.lowerHalf());
            EXPECT_LT(blendOf(upper, rgb(material.zenith), rgb(material.horizon)).weight,
                      blendOf(lower, rgb(material.zenith), rgb(material.horizon)).weight)
                << "the horizon's colour grows downwards: " << str(upper) << " over " << str(lower);
        } else {
            EXPECT_GT(blend.offSegment, 0.1f) << "sky " << str(sky) << " is too like " << other.sky << "'s";
        }
    }

    EXPECT_EQ(hud.elementsOver(roadBox), "");
    const Vec3 road = picture_.mean(roadBox);
    EXPECT_LT(std::max({road.x, road.y, road.z}), 0.45f)
        << "road " << str(road) << " in " << str(roadBox) << " is dark";
    EXPECT_LT(channelSpread(road), 0.08f) << "road " << str(road) << " is grey";
    EXPECT_GT((road - sky).magnitude(), 0.25f) << "road " << str(road) << " against sky " << str(sky);

    const Vec2 middle{pictureWidth / 2.0f, pictureHeight / 2.0f};
    struct Button {
        const char* path;
        bool onTheLeft;
    };
    for (const Button& button : {Button{"/HUD/Left", true}, Button{"/HUD/Right", true}, Button{"/HUD/Brake", false},
                                 Button{"/HUD/Accel", false}}) {
        SCOPED_TRACE(button.path);
        auto [topLeft, bottomRight] = hud.pixelRect(button.path);
        const Vec2 centre = (topLeft + bottomRight) / 2;
        EXPECT_GT(centre.y, middle.y) << "in the lower half";
        EXPECT_EQ(centre.x < middle.x, button.onTheLeft) << "at x " << centre.x;

        // Along each edge the translucent block lies over what shows just outside it. Strips
        // rather than pixels, so a road line running under one edge does not sway the sum.
        const Color face = engine.find(button.path)->getComponent<Image>()->color;
        const int left = static_cast<int>(std::ceil(topLeft.x)), right = static_cast<int>(bottomRight.x);
        const int top = static_cast<int>(std::ceil(topLeft.y)), bottom = static_cast<int>(bottomRight.y);
        constexpr int gap = 3, band = 2;
        ASSERT_TRUE((Box{left - gap - band, top - gap - band, right + gap + band, bottom + gap + band}.withinPicture()))
            << "(" << topLeft.x << ", " << topLeft.y << ") to (" << bottomRight.x << ", " << bottomRight.y
            << ") with room round it";
        struct Edge {
            const char* name;
            Box inside, outside;
        };
        for (const Edge& edge :
             {Edge{"left", {left + gap, top + gap, left + gap + band, bottom - gap},
                   {left - gap - band, top + gap, left - gap, bottom - gap}},
              Edge{"right", {right - gap - band, top + gap, right - gap, bottom - gap},
                   {right + gap, top + gap, right + gap + band, bottom - gap}},
              Edge{"top", {left + gap, top + gap, right - gap, top + gap + band},
                   {left + gap, top - gap - band, right - gap, top - gap}},
              Edge{"bottom", {left + gap, bottom - gap - band, right - gap, bottom - gap},
                   {left + gap, bottom + gap, right - gap, bottom + gap + band}}}) {
            const Vec3 behind = picture_.mean(edge.outside);
            const Vec3 expected = rgb(face) * face.a + behind * (1 - face.a);
            const Vec3 inside = picture_.mean(edge.inside);
            EXPECT_LT(largestChannelGap(inside, expected), 0.03f)
                << edge.name << " edge: " << str(inside) << " in " << str(edge.inside) << ", " << str(expected)
                << " wanted over " << str(behind);
        }

        // The label's ink shows round the button's middle.
        const Vec3 ink = rgb(engine.find(std::string(button.path) + "/Label")->getComponent<Text>()->color);
        Vec2 inkSum;
        int inked = 0;
        for (int y = top + gap; y < bottom - gap; ++y)
            for (int x = left + gap; x < right - gap; ++x)
                if (largestChannelGap(picture_.at(x, y), ink) < 0.1f) {
                    inkSum += Vec2{x + 0.5f, y + 0.5f};
                    ++inked;
                }
        ASSERT_GT(inked, 20) << "pixels in the label's ink " << str(ink);
        const Vec2 inkCentre = inkSum / static_cast<float>(inked);
        EXPECT_LT(std::abs(inkCentre.x - centre.x), 6) << "label at x " << inkCentre.x << ", button at " << centre.x;
        EXPECT_LT(std::abs(inkCentre.y - centre.y), 6) << "label at y " << inkCentre.y << ", button at " << centre.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Weathers, RunPictures, ::testing::ValuesIn(weathers),
                         [](const auto& info) { return std::string(info.param.sky); });

}  // namespace
}  // namespace freerun::test
