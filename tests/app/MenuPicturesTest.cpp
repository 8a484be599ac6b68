#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/render/PictureTaker.h"
#include "platform/render/WindowError.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/render/PictureCamera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "script/GameComponents.h"
#include "script/Menu/SceneryLoad.h"
#include "script/Select/CourseMap.h"

namespace freerun::test {
namespace {

namespace fs = std::filesystem;

constexpr int width = 640, height = 360;

/// How many pixels of two pictures differ clearly, in the rows from `top` to `bottom` (fractions
/// of the height, from the top).
int changedPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, float top, float bottom) {
    int changed = 0;
    for (int y = int(top * height); y < int(bottom * height); ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (std::size_t(y) * width + std::size_t(x)) * 4;
            changed += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30;
        }
    return changed;
}

/// A menu screen opened frame for frame (so what comes on the loader's worker joins at a known
/// frame whatever the machine's speed), drawn small.
class MenuPictures : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "freerun-title-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        registerPlatformComponents(registry_);
        registerGameComponents(registry_);
        engine_ = std::make_unique<Engine>(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry_,
                                           FREERUN_CONTENT_DIR);
        engine_->setStore(std::make_unique<SaveStore>(dir_ / "save.sqlite"));
        engine_->scenes().setLockstep(true);
    }
    void TearDown() override {
        taker_.reset();
        engine_.reset();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    ComponentRegistry registry_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PictureTaker> taker_;
};

/// What a picture shows in an element's rect, inset by a few pixels from its edges: the share of
/// its pixels in the one colour seen most, and in how many colours (to the nearest 16th).
struct Spread {
    float commonest = 0;
    int colours = 0;
};

Spread spreadIn(const Engine& engine, const std::vector<std::uint8_t>& pixels, const std::string& path) {
    const Canvas& canvas = *engine.find("/Canvas")->getComponent<Canvas>();
    const Rect r = engine.find(path)->getComponent<RectTransform>()->canvasRect();
    const Vec2 lowerLeft = canvas.canvasToScreen(r.min()), upperRight = canvas.canvasToScreen(r.max());
    std::map<int, int> counts;
    int total = 0;
    for (int y = int(upperRight.y) + 3; y < int(lowerLeft.y) - 3; ++y)
        for (int x = int(lowerLeft.x) + 3; x < int(upperRight.x) - 3; ++x) {
            const std::size_t i = (std::size_t(y) * width + std::size_t(x)) * 4;
            ++counts[(pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | pixels[i + 2] >> 4];
            ++total;
        }
    Spread s;
    for (const auto& [colour, n] : counts) s.commonest = std::max(s.commonest, float(n) / float(std::max(total, 1)));
    s.colours = int(counts.size());
    return s;
}

TEST_F(MenuPictures, TheTitlesTextShowsFirstThenTheExpresswayFadesInAndMovesFromFrameToFrame) {
    try {
        taker_ = std::make_unique<PictureTaker>(*engine_, width, height);
    } catch (const WindowError& e) {
        GTEST_SKIP() << e.what();
    }
    engine_->scenes().openNow("Title");
    engine_->frame(1.0 / 60);
    const SceneryLoad& load = *engine_->find("/TitleFlow")->getComponent<SceneryLoad>();
    EXPECT_EQ(load.shown(), 0) << "the first frame comes before the backdrop";

    for (int i = 0; i < 150 && load.shown() < 1; ++i) engine_->frame(1.0 / 60);
    ASSERT_EQ(load.shown(), 1);
    const auto shown = taker_->capture();
    for (int i = 0; i < 20; ++i) engine_->frame(1.0 / 60);
    const auto later = taker_->capture();

    // The title's text and buttons cover less than a quarter of the middle rows.
    const int area = int(0.6f * height) * width;
    std::vector<std::uint8_t> cover(shown.size());
    const Color c = engine_->find("/Canvas/Background")->getComponent<Image>()->color;
    for (std::size_t i = 0; i < cover.size(); i += 4)
        cover[i] = std::uint8_t(c.r * 255), cover[i + 1] = std::uint8_t(c.g * 255), cover[i + 2] = std::uint8_t(c.b * 255);
    EXPECT_GT(changedPixels(cover, shown, 0.2f, 0.8f), area / 2) << "the world shows through the cover";
    EXPECT_GT(changedPixels(shown, later, 0.2f, 0.8f), area / 20) << "the camera glides on";
}

TEST_F(MenuPictures, TheSelectionCardsShowTheCarTheCourseMapAndTheWeatherAsPictures) {
    try {
        taker_ = std::make_unique<PictureTaker>(*engine_, width, height);
    } catch (const WindowError& e) {
        GTEST_SKIP() << e.what();
    }
    engine_->scenes().openNow("Select");
    // Past the pictures' wait and the screen's fade from black.
    for (int i = 0; i < 75; ++i) engine_->frame(1.0 / 60);
    // The pictures due are drawn first, then shown on the cards in the same picture.
    const auto pixels = taker_->capture();
    for (const char* camera : {"FCCamera", "NA1Camera", "T964Camera", "GC8Camera", "SunsetCamera", "DaytimeCamera",
                               "EarlyMorningCamera"})
        EXPECT_TRUE(engine_->find(std::string("/Studio/") + camera)->getComponent<PictureCamera>()->drawn()) << camera;
    // The cards at rest on each list: a flat square is one colour; a picture is many, and a map
    // the roads' lines and the start's mark over a plain ground.
    struct Card {
        const char* path;
        float commonestBelow;
        int coloursAbove;
    };
    for (const Card& card : {Card{"/Canvas/CarList/Content/FC/Picture", 0.6f, 30},
                             Card{"/Canvas/WeatherList/Content/Sunset/Picture", 0.6f, 30},
                             Card{"/Canvas/CourseList/Content/CC/Map", 0.92f, 2}}) {
        const Spread spread = spreadIn(*engine_, pixels, card.path);
        EXPECT_LT(spread.commonest, card.commonestBelow) << card.path;
        EXPECT_GT(spread.colours, card.coloursAbove) << card.path;
    }
    EXPECT_GT(engine_->find("/Canvas/CourseList/Content/CC/Map")->getComponent<CourseMap>()->roadStrokes(), 500);
}

}  // namespace
}  // namespace freerun::test
