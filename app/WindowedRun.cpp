#include "app/WindowedRun.h"

#include <ctime>
#include <filesystem>
#include <future>
#include <iomanip>
#include <sstream>

#include "app/FramePacer.h"
#include "app/RunSession.h"
#include "platform/core/Engine.h"
#include "platform/render/SdlInput.h"
#include "platform/render/Window.h"
#include "platform/render/WindowError.h"
#include "platform/render/gl/ScreenRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/WorldRenderer.h"

namespace freerun {

namespace {

// A stall (a scene read at once, the window dragged) is not paid back: the game goes on from
// where it was rather than leaping its timers and fades forward.
constexpr double longestFrame = 0.1;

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
    try {
        RunSession session(options, out);
        // The engine, the sound and the first scene are set up on a worker while the window comes
        // up, for opening the display and loading the GL driver take most of the start. A script
        // names objects of scenes still to come; it waits for their loads frame by frame as a
        // headless run does, so its events find what they name.
        auto started = std::async(std::launch::async, [&session, &options] {
            session.start(RunSession::Sound::Device, options.inputFile.has_value());
        });
        WindowSettings settings;
        settings.width = options.windowWidth;
        settings.height = options.windowHeight;
        // Without a window its error is the one told (the worker's start is waited for as it
        // unwinds, and whatever it made of it dropped).
        Window window(settings);
        started.get();
        session.reportMapWarnings(errors);
        Engine& engine = session.engine();
        engine.log().write("window: " + window.glDescription() + (window.hasVsync() ? "" : ", no vsync"));

        SdlInput input(engine, window);
        // After the window, so its GL objects go while the context still stands.
        ScreenRenderer renderer(engine);

        FramePacer pacer(1.0 / options.fps, longestFrame, window.hasVsync());
        long frames = 0;
        auto timeIsUp = [&] {
            if (options.frames) return frames >= *options.frames;
            return options.seconds && engine.time().unscaledTime() + 1e-9 >= *options.seconds;
        };
        while (!timeIsUp() && !engine.screen().quitRequested) {
            SdlInput::Requests asked = input.poll();
            if (asked.quit) break;

            session.frame(pacer.beginFrame());
            ++frames;

            renderer.draw(window.width(), window.height());
            if (asked.screenshot) {
                std::string name = screenshotName();
                // Drawn again whole if some of the world was still waiting for its upload.
                if (!renderer.world().complete()) renderer.draw(window.width(), window.height(), Uploads::All);
                try {
                    writeScreenshot(window, name);
                    engine.log().write("screenshot: " + name);
                } catch (const std::runtime_error& e) {
                    engine.log().write(std::string("no screenshot: ") + e.what());
                }
            }
            pacer.waitUntilDue();
            window.swap();
        }
        // Drawn afresh: after a swap the back buffer's content is undefined.
        if (options.screenshotFile) {
            renderer.draw(window.width(), window.height(), Uploads::All);
            writeScreenshot(window, *options.screenshotFile);
        }

        Scene* scene = engine.activeScene();
        out << "ran " << frames << " frames (" << std::fixed << std::setprecision(3) << engine.time().unscaledTime()
            << " s of real time); open scene: " << (scene ? scene->name() : std::string("none")) << "\n";
        return session.finish(report, errors);
    } catch (const RunFailure& e) {
        errors << "freerun: " << e.what() << "\n";
        return e.exitCode;
    } catch (const std::runtime_error& e) {
        errors << "freerun: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace freerun
