#include <gtest/gtest.h>

#include <optional>

#include "platform/render/GraphicsQuality.h"
#include "platform/ui/Toggle.h"
#include "tests/support/TestEngine.h"

namespace freerun::test {
namespace {

using Level = GraphicsQuality::Level;

struct DriverCase {
    const char* renderer;
    Level expected;
};

class Drivers : public ::testing::TestWithParam<DriverCase> {};

TEST_P(Drivers, ASoftwareRendererStartsAtLowAndAGpuAtNormal) {
    EXPECT_EQ(GraphicsQuality::defaultFor(GetParam().renderer), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Drivers,
                         ::testing::Values(DriverCase{"llvmpipe (LLVM 15.0.6, 256 bits)", Level::Low},
                                           DriverCase{"LLVMPIPE (LLVM 19.1.7, 128 bits)", Level::Low},
                                           DriverCase{"softpipe", Level::Low},
                                           DriverCase{"Mesa X11 swrast", Level::Low},
                                           DriverCase{"Software Rasterizer", Level::Low},
                                           DriverCase{"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits))", Level::Low},
                                           DriverCase{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", Level::Normal},
                                           DriverCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Level::Normal},
                                           DriverCase{"NVIDIA GeForce GTX 1080/PCIe/SSE2", Level::Normal},
                                           DriverCase{"", Level::Normal}));

/// The three toggles of a Setting row and the component that owns them, started on a store that
/// holds `saved` (or nothing) once the renderer has said which driver draws.
class Quality : public ::testing::Test {
protected:
    void start(std::optional<int> saved, const char* driver) {
        if (saved) t.engine->store().saveInt("GraphicsQuality", *saved);
        GraphicsQuality::useRenderer(*t.engine, driver);
        GameObject& row = t.object("GraphicsRow");
        row.setActive(false);
        quality = &TestEngine::add<GraphicsQuality>(row);
        Ref<Toggle>* fields[] = {&quality->lowToggle, &quality->normalToggle, &quality->highToggle};
        for (int i = 0; i < 3; ++i) {
            toggles[i] = &TestEngine::add<Toggle>(t.object("Toggle", {}, &row));
            toggles[i]->isOn = i == 2;
            *fields[i] = toggles[i];
        }
        row.setActive(true);
        t.frames(1);
    }
    int shownOn() const {
        int on = -1;
        for (int i = 0; i < 3; ++i)
            if (toggles[i]->isOn) {
                EXPECT_EQ(on, -1) << "one toggle on at a time";
                on = i;
            }
        return on;
    }

    TestEngine t;
    GraphicsQuality* quality = nullptr;
    Toggle* toggles[3] = {};
};

struct StartCase {
    const char* name;
    std::optional<int> saved;
    const char* driver;
    Level expected;
};

class Starts : public Quality, public ::testing::WithParamInterface<StartCase> {};

TEST_P(Starts, TheSavedLevelWinsOverTheDriversAndShowsOnItsToggle) {
    start(GetParam().saved, GetParam().driver);
    EXPECT_EQ(GraphicsQuality::level(*t.engine), GetParam().expected);
    EXPECT_EQ(shownOn(), static_cast<int>(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Starts,
    ::testing::Values(StartCase{"NothingSavedOnSoftware", std::nullopt, "llvmpipe (LLVM 15.0.6, 256 bits)", Level::Low},
                      StartCase{"NothingSavedOnAGpu", std::nullopt, "AMD Radeon RX 6600", Level::Normal},
                      StartCase{"HighSavedOnSoftware", 2, "llvmpipe (LLVM 15.0.6, 256 bits)", Level::High},
                      StartCase{"LowSavedOnAGpu", 0, "AMD Radeon RX 6600", Level::Low},
                      // A store from elsewhere may hold anything: it reads as the nearest level.
                      StartCase{"AboveHighSaved", 7, "AMD Radeon RX 6600", Level::High},
                      StartCase{"BelowLowSaved", -3, "AMD Radeon RX 6600", Level::Low}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Quality, AChoiceIsSavedAndDrawnAtAtOnceWithoutReadingTheStoreAgain) {
    start(std::nullopt, "llvmpipe (LLVM 15.0.6, 256 bits)");
    quality->High();
    EXPECT_EQ(t.engine->store().loadInt("GraphicsQuality", -1), 2);
    EXPECT_EQ(GraphicsQuality::level(*t.engine), Level::High);
    // Only a choice changes the level the renderer reads each frame: a key written behind its
    // back is read at the next start of the game.
    t.engine->store().saveInt("GraphicsQuality", 0);
    EXPECT_EQ(GraphicsQuality::level(*t.engine), Level::High);
}

// The driver is known only once the window's context is made, which may come after the level
// was first asked for: a player who has chosen none then gets the driver's.
TEST_F(Quality, ADriverNamedLateStillSetsTheDefault) {
    EXPECT_EQ(GraphicsQuality::level(*t.engine), Level::Normal);
    GraphicsQuality::useRenderer(*t.engine, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(GraphicsQuality::level(*t.engine), Level::Low);
    GraphicsQuality::choose(*t.engine, Level::High);
    GraphicsQuality::useRenderer(*t.engine, "softpipe");
    EXPECT_EQ(GraphicsQuality::level(*t.engine), Level::High) << "the player's choice stays";
}

}  // namespace
}  // namespace freerun::test
