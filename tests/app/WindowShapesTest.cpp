#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "script/GameComponents.h"

namespace freerun::test {
namespace {

struct Shape {
    const char* name;
    int width, height;
};

constexpr Shape shapes[] = {{"Wide16x9", 1280, 720}, {"Old4x3", 1024, 768}, {"Cinema21x9", 2560, 1080},
                            {"Tall", 600, 700}, {"Portrait", 720, 1280}};

struct Control {
    std::string path;
    Rect rect;
};

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

/// Whether `path` lies below `ancestor` (a list's entries inside the list).
bool below(const std::string& path, const std::string& ancestor) { return path.starts_with(ancestor + "/"); }

bool inside(const Rect& r, Vec2 size) {
    constexpr float slack = 0.01f;
    return r.x >= -slack && r.y >= -slack && r.x + r.width <= size.x + slack && r.y + r.height <= size.y + slack;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// A shipped scene opened in-process, after its first frames (start hooks hide the panels).
class ShippedScene {
public:
    explicit ShippedScene(const std::string& scene) {
        registerPlatformComponents(registry_);
        registerGameComponents(registry_);
        engine_ = std::make_unique<Engine>(readProjectFile(FREERUN_CONTENT_DIR "/project.json"), registry_,
                                           FREERUN_CONTENT_DIR);
        engine_->store().saveFloat("CarSelect", -150);  // the classic run's NA1, so no notice covers the drive
        engine_->scenes().openNow(scene);
        for (int i = 0; i < 3; ++i) engine_->frame(0.02);
    }

    Canvas& canvas() { return *engine_->findAll<Canvas>().front(); }
    /// Turns the toggle at `path` on, as a click does, and lets a frame pass.
    void turnOn(const std::string& path) {
        engine_->find(path)->getComponent<Toggle>()->setIsOn(true);
        engine_->frame(0.02);
    }
    void resize(const Shape& s) {
        for (Canvas* c : engine_->findAll<Canvas>()) c->setScreenSize(s.width, s.height);
    }
    /// Where the object at `path` stands on its canvas, in canvas units.
    Rect rectOf(const std::string& path) { return engine_->find(path)->getComponent<RectTransform>()->canvasRect(); }
    /// Every control a pointer can use now, with the part of its rect that shows (a list's
    /// entries scroll behind its mask), in canvas units.
    std::vector<Control> controls() {
        std::vector<Control> out;
        for (Component* c : engine_->allComponents()) {
            if (!c->isActiveAndEnabled()) continue;
            if (!dynamic_cast<Button*>(c) && !dynamic_cast<Toggle*>(c) && !dynamic_cast<Slider*>(c) &&
                !dynamic_cast<ScrollRect*>(c))
                continue;
            auto* rt = c->gameObject().getComponent<RectTransform>();
            if (!rt) continue;
            std::optional<Rect> shown = rt->canvasRect();
            if (auto clip = RectMask::clipRectOf(c->gameObject())) shown = intersection(*shown, *clip);
            if (shown) out.push_back({c->gameObject().path(), *shown});
        }
        return out;
    }

private:
    ComponentRegistry registry_;
    std::unique_ptr<Engine> engine_;
};

/// Every control `scene` shows stays in the window and clear of the others at every shape, but
/// for those at `covered` (under an open panel, which takes their pointers).
void expectEachClearOfTheOthers(ShippedScene& scene, const std::vector<std::string>& covered = {}) {
    for (const Shape& shape : shapes) {
        scene.resize(shape);
        const Vec2 size = scene.canvas().size();
        const std::vector<Control> controls = scene.controls();
        ASSERT_FALSE(controls.empty());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(inside(controls[i].rect, size)) << shape.name << ": " << controls[i].path << " is off screen";
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Control &a = controls[i], &b = controls[j];
                if (below(a.path, b.path) || below(b.path, a.path)) continue;
                if (std::find(covered.begin(), covered.end(), a.path) != covered.end() ||
                    std::find(covered.begin(), covered.end(), b.path) != covered.end())
                    continue;
                EXPECT_FALSE(overlap(a.rect, b.rect)) << shape.name << ": " << a.path << " covers " << b.path;
            }
        }
    }
}

class WindowShapes : public ::testing::TestWithParam<const char*> {};

// Every control of every screen stays in the window and clear of the others, from 4:3 to 21:9
// and in tall windows; the driving screen keeps the middle of the view clear.
TEST_P(WindowShapes, KeepEveryControlOnScreenAndClearOfTheOthers) {
    ShippedScene scene(GetParam());
    expectEachClearOfTheOthers(scene);
    if (!std::string(GetParam()).starts_with("FreeRun")) return;
    for (const Shape& shape : shapes) {
        scene.resize(shape);
        const Vec2 size = scene.canvas().size();
        const Rect middle{size.x * 0.3f, size.y * 0.3f, size.x * 0.4f, size.y * 0.4f};
        for (const Control& c : scene.controls())
            EXPECT_FALSE(overlap(c.rect, middle)) << shape.name << ": " << c.path << " covers the view's middle";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowShapes, ::testing::Values("Title", "Select", "FreeRun", "FreeRun6", "FreeRunAI"),
                         [](const auto& info) { return std::string(info.param); });

class SettingTab : public ::testing::TestWithParam<const char*> {};

// The Setting tab's rows, the Back button under them and the tab bar above keep clear of one
// another at every shape, the window's height the tightest of them. The panel lies over the
// driving buttons, which wait under it until the drive goes on.
TEST_P(SettingTab, KeepsEveryRowClearOfTheOthersAndTheBackButton) {
    ShippedScene scene(GetParam());
    scene.turnOn("/HUD/SettingTab");
    expectEachClearOfTheOthers(scene, {"/HUD/Left", "/HUD/Right", "/HUD/Brake", "/HUD/Accel"});
    // Nor does the panel itself lie over the Back button, which it would dim.
    for (const Shape& shape : shapes) {
        scene.resize(shape);
        EXPECT_FALSE(overlap(scene.rectOf("/HUD/SettingPanel"), scene.rectOf("/HUD/BackButton"))) << shape.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SettingTab, ::testing::Values("FreeRun6", "FreeRunAI"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace freerun::test
