/*
 * Runs the game's real project file through the engine and watches its opening scenes. The fixture
 * fills one registry with platform and game components, then builds the engine from it, so scenes
 * load just as the content describes them. Each test opens a scene by name and reads the engine's
 * state.
 */
#include <gtest/gtest.h>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "script/GameComponents.h"

namespace freerun {
namespace {

/// The game's own content: the boot scene and the build list it walks.
struct GameContent : ::testing::Test {
    // Declared before the engine, so it is destroyed after it.
    ComponentRegistry registry;
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        registerPlatformComponents(registry);
        registerGameComponents(registry);
        engine = std::make_unique<Engine>(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry,
                                          FREERUN_CONTENT_DIR);
    }
};

TEST_F(GameContent, TheBootSceneGoesOnToBuildPositionTwoOnItsFirstFrame) {
    engine->scenes().openNow("Boot");
    // This frame only requests the switch; the next one carries it out.
    engine->frame(1.0 / 60);
    EXPECT_EQ(engine->activeScene()->name(), "Boot") << "the switch waits for the next frame boundary";
    engine->frame(1.0 / 60);
    EXPECT_EQ(engine->activeScene()->name(), "Title");
}

TEST_F(GameContent, TimeResetPutsTheTimeScaleBackAsItsSceneOpens) {
    engine->time().setTimeScale(0);
    engine->scenes().openNow("Title");
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1);
}

}  // namespace
}  // namespace freerun
