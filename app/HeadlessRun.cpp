#include "app/HeadlessRun.h"

#include <iomanip>

#include "app/RunSession.h"
#include "platform/core/Engine.h"
#include "platform/scenes/SceneLoader.h"

namespace freerun {

int runGame(const RunOptions& options, std::ostream& report, std::ostream& errors) {
    std::ostream& out = options.printPrefs ? errors : report;
    const double dt = 1.0 / options.fps;
    try {
        RunSession session(options, out);
        session.start(options.headless ? RunSession::Sound::Rendered : RunSession::Sound::Device, true);
        session.reportMapWarnings(errors);
        long frames = 0;
        for (const long asked = options.frameCount(); frames < asked && !session.engine().screen().quitRequested;
             ++frames) {
            session.frame(dt);
            // A window takes the player back from a scene that would not open; a scripted run
            // stops there, or it would pass on a broken scene.
            if (auto failure = session.engine().scenes().takeFailure()) throw RunFailure(1, *failure);
        }

        Scene* scene = session.engine().activeScene();
        out << "ran " << frames << " frames (" << std::fixed << std::setprecision(3) << frames * dt
            << " s of game time at " << options.fps << " fps); open scene: "
            << (scene ? scene->name() : std::string("none")) << "\n";
        return session.finish(report, errors);
    } catch (const RunFailure& e) {
        errors << "freerun: " << e.what() << "\n";
        return e.exitCode;
    }
}

}  // namespace freerun
