#include "app/WindowedRun.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <thread>

#include "app/ScriptedInput.h"
#include "app/StateDump.h"
#include "platform/PlatformComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/SdlInput.h"
#include "platform/render/Window.h"
#include "platform/render/WindowError.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/WorldRenderer.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"
#include "script/GameComponents.h"

namespace freerun {

namespace {

using Clock = std::chrono::steady_clock;

// A stall (a scene read at once, the window dragged) is not paid back: the game goes on from
// where it was rather than leaping its timers and fades forward.
constexpr double longestFrame = 0.1;

nlohmann::json prefsJson(const SaveStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const SaveEntry& e : store.entries()) {
        bool isFloat = e.type == SaveEntry::Type::Float;
        out[e.key] = {{"type", isFloat ? "float" : "int"},
                      {"value", isFloat ? nlohmann::json(e.floatValue) : nlohmann::json(e.intValue)}};
    }
    return out;
}

// freerun-20240131-235959.png, or with -2, -3, ... when several are taken within a second.
std::string screenshotName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream stamp;
    stamp << "freerun-" << std::put_time(&local, "%Y%m%d-%H%M%S");
    std::string name = stamp.str() + ".png";
    for (int n = 2; std::filesystem::exists(name); ++n) name = stamp.str() + "-" + std::to_string(n) + ".png";
    return name;
}

void writeScreenshot(const Window& window, const std::string& path) {
    auto pixels = Screenshot::capture(window.width(), window.height());
    Screenshot::writePng(path, pixels, window.width(), window.height());
}

}  // namespace

int runWindowed(const RunOptions& options, std::ostream& report, std::ostream& errors) {
    std::ostream& out = options.printPrefs ? errors : report;
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);

    std::optional<InputScript> script;
    try {
        if (options.inputFile) script = InputScript::load(*options.inputFile);
    } catch (const InputScriptError& e) {
        errors << "freerun: " << e.what() << "\n";
        return 2;
    }

    Project project;
    try {
        project = readProjectFile(options.contentRoot + "/project.json");
    } catch (const SceneError& e) {
        errors << "freerun: " << e.what() << "\n";
        return 1;
    }

    // The window before anything heavy: without a display the rest is not worth setting up.
    std::optional<Window> window;
    try {
        window.emplace();
    } catch (const WindowError& e) {
        errors << "freerun: " << e.what() << "\n";
        return 1;
    }

    Engine engine(project, registry, options.contentRoot);
    engine.log().setSink([&out](const std::string& line) { out << line << "\n"; });
    engine.random().seed(options.seed);
    engine.log().write("window: " + window->glDescription() + (window->hasVsync() ? "" : ", no vsync"));
    try {
        if (options.audioOut) engine.system<AudioSystem>().recordTo(*options.audioOut);
        else engine.system<AudioSystem>().useDevice();
    } catch (const ClipError& e) {
        errors << "freerun: " << e.what() << "\n";
        return 1;
    }
    auto warn = [&engine](const std::string& line) { engine.log().write(line); };
    engine.setStore(std::make_unique<SaveStore>(
        options.saveFile ? std::filesystem::path(*options.saveFile) : SaveStore::defaultPath(), warn));
    for (const PrefSetting& p : options.prefs) {
        if (p.isInt) engine.store().saveInt(p.key, p.intValue);
        else engine.store().saveFloat(p.key, p.floatValue);
    }

    std::optional<ScriptedInput> scripted;
    try {
        if (script) scripted.emplace(engine, registry, std::move(*script));
    } catch (const ScriptedInputError& e) {
        errors << "freerun: " << options.inputFile.value_or("") << ": " << e.what() << "\n";
        return 2;
    }
    if (scripted) engine.addSystem(*scripted);
    // A script names objects of scenes still to come; it waits for their loads frame by frame
    // as a headless run does, so its events find what they name.
    engine.scenes().setLockstep(scripted.has_value());

    try {
        std::string first = options.scene.value_or(project.scenes.empty() ? "" : project.scenes.front());
        engine.scenes().openNow(first);
    } catch (const SceneError& e) {
        errors << "freerun: " << e.what() << "\n";
        return 1;
    }

    SdlInput input(engine, *window);
    // Declared after the window, so its GL objects go while the context still stands.
    WorldRenderer renderer(engine);

    const double nominalFrame = 1.0 / options.fps;
    long frames = 0;
    auto timeIsUp = [&] {
        if (options.frames) return frames >= *options.frames;
        return options.seconds && engine.time().unscaledTime() + 1e-9 >= *options.seconds;
    };
    Clock::time_point last = Clock::now();
    try {
        while (!timeIsUp()) {
            SdlInput::Requests asked = input.poll();
            if (asked.quit) break;

            Clock::time_point now = Clock::now();
            double dt = frames == 0 ? nominalFrame : std::chrono::duration<double>(now - last).count();
            last = now;
            engine.frame(std::min(dt, longestFrame));
            ++frames;

            renderer.draw(window->width(), window->height());
            if (asked.screenshot) {
                std::string name = screenshotName();
                try {
                    writeScreenshot(*window, name);
                    engine.log().write("screenshot: " + name);
                } catch (const std::runtime_error& e) {
                    engine.log().write(std::string("no screenshot: ") + e.what());
                }
            }
            window->swap();
            // Without vsync the loop would spin as fast as it can draw.
            if (!window->hasVsync())
                std::this_thread::sleep_until(
                    now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(nominalFrame)));
        }
        // Drawn afresh: after a swap the back buffer's content is undefined.
        if (options.screenshotFile) {
            renderer.draw(window->width(), window->height());
            writeScreenshot(*window, *options.screenshotFile);
        }
    } catch (const ScriptedInputError& e) {
        errors << "freerun: " << options.inputFile.value_or("") << ": " << e.what() << "\n";
        return 2;
    } catch (const std::runtime_error& e) {
        errors << "freerun: " << e.what() << "\n";
        return 1;
    }

    Scene* scene = engine.activeScene();
    out << "ran " << frames << " frames (" << std::fixed << std::setprecision(3) << engine.time().unscaledTime()
        << " s of real time); open scene: " << (scene ? scene->name() : std::string("none")) << "\n";

    if (options.dumpFile) {
        std::ofstream dump(*options.dumpFile);
        dump << dumpState(engine).dump(2) << "\n";
        if (!dump) {
            errors << "freerun: cannot write the dump to " << *options.dumpFile << "\n";
            return 1;
        }
    }
    if (options.printPrefs) report << prefsJson(engine.store()).dump(2) << "\n";
    return 0;
}

}  // namespace freerun
