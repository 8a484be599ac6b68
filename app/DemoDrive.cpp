/*
 * Plays the demo tour on a fixed frame time and tells its story as it goes. Each turn of the loop
 * first looks at the state the frame before left: the open scene, a progress line, a picture that
 * is due, whether to stop. Only then does it run the next frame and let the DriveLog watch the
 * car. Progress lines, pictures and the end of the drive are all timed in frames since the scene's
 * name last changed.
 */
#include "app/DemoDrive.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <sstream>
#include <vector>

#include "app/DriveLog.h"
#include "app/RunSession.h"
#include "platform/core/Engine.h"
#include "platform/render/PictureTaker.h"
#include "platform/render/WindowError.h"

namespace freerun {

namespace {

constexpr int pictureWidth = 1280;
constexpr int pictureHeight = 720;
/// The drive the tour shows, and where a tour that never gets to it gives up.
constexpr const char* driveScene = "FreeRun6";
constexpr double driveLength = 60;
// Seconds from the first frame of the tour, not of the drive; --seconds replaces it.
constexpr double longestTour = 150;
/// How often the drive is told while it goes.
constexpr double tellEvery = 10;
/// Traffic counts as about within this many metres.
constexpr float trafficRadius = 300;

/// The tour's pictures: seconds after a scene opened.
struct PictureMoment {
    const char* scene;
    double after;
    const char* name;
};
// A moment becomes a frame at the run's rate: 3.5 s at 60 fps is frame 210 of its scene. One later
// than driveLength in the drive scene would not be reached.
constexpr PictureMoment pictureMoments[] = {
    {"Title", 1.5, "1-title"},      {"Select", 3.5, "2-select"},    {"FreeRun6", 6, "3-drive"},
    {"FreeRun6", 26, "4-drive"},    {"FreeRun6", 46, "5-drive"},
};

// Five places keep the times in a column up to 999.9 s. The text is made in a stream of its own,
// so the report's number format stays as it was.
std::string seconds(double t) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << std::setw(5) << t << " s  ";
    return out.str();
}

std::string kilometres(double metres) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << metres / 1000 << " km";
    return out.str();
}

/// The tour's own save file, gone when the tour is.
class TourSave {
public:
    // The process id keeps two tours running at once from sharing a file.
    TourSave()
        : path_(std::filesystem::temp_directory_path() / ("freerun-demo-" + std::to_string(::getpid()) + ".sqlite")) {}
    // The error code form does not throw, as a destructor needs, and a file that was never made is
    // no error.
    ~TourSave() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TourSave(const TourSave&) = delete;
    TourSave& operator=(const TourSave&) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace

int runDemo(const RunOptions& asked, std::ostream& report, std::ostream& errors) {
    RunOptions options = asked;
    if (!options.inputFile) options.inputFile = options.contentRoot + "/demo/tour.json";
    // Declared outside the try block so that it outlives the session: the engine and its store are
    // gone before the file is removed.
    TourSave tourSave;
    if (!options.saveFile) options.saveFile = tourSave.path();
    const double dt = 1.0 / options.fps;
    // A length given with --seconds may be longer than longestTour, but the drive still ends the
    // tour once it has lasted driveLength.
    const double stopAt = options.seconds.value_or(longestTour);

    // The engine's own log lines would drown the tour's story; they go to the errors stream
    // only when something is wrong, which the story says itself.
    std::ostringstream engineLog;
    try {
        RunSession session(options, engineLog);
        session.start(RunSession::Sound::Rendered, true);
        Engine& engine = session.engine();

        std::unique_ptr<PictureTaker> camera;
        std::error_code made;
        std::filesystem::create_directories(options.demoDir, made);
        // Pictures are optional: without a camera the pointer stays null, the picture loop skips
        // each moment and the tour goes on.
        try {
            camera = std::make_unique<PictureTaker>(engine, pictureWidth, pictureHeight);
        } catch (const std::runtime_error& e) {
            report << "no pictures on this machine: " << e.what() << "\n";
        }

        report << "demo drive: the game plays itself (pictures into " << options.demoDir << ")\n";
        DriveLog drive;
        std::string openScene;
        long openedAt = 0;
        std::vector<std::string> pictures;
        for (long frame = 0;; ++frame) {
            const double now = frame * dt;
            Scene* scene = engine.activeScene();
            const std::string name = scene ? scene->name() : "";
            // A change of name is what counts as a new scene. The first frame starts the count
            // too, unless no scene is open.
            if (name != openScene) {
                openScene = name;
                openedAt = frame;
                report << seconds(now) << (name.empty() ? std::string("no scene") : name) << "\n";
            }
            // Counted in frames: sums of the frame time drift past the moments they should hit.
            const long inScene = frame - openedAt;
            auto framesOf = [&](double s) { return std::lround(s * options.fps); };
            // Frame 0 of the scene is left out, as 0 is a multiple of everything. At 60 fps a line
            // comes at frames 600, 1200 and so on, the last at 3600, just before the drive ends.
            if (openScene == driveScene && inScene > 0 && inScene % framesOf(tellEvery) == 0) {
                report << seconds(now) << "driving " << (drive.car().empty() ? "nothing" : drive.car()) << " at "
                       << std::fixed << std::setprecision(0) << drive.speedKmh() << " km/h, "
                       << kilometres(drive.distance()) << " so far, " << drive.trafficWithin(engine, trafficRadius)
                       << " traffic cars within " << trafficRadius << " m\n";
            }
            for (const PictureMoment& m : pictureMoments) {
                // Equality takes each picture once, as inScene grows by one a frame.
                if (!camera || openScene != m.scene || inScene != framesOf(m.after)) continue;
                std::string file = (std::filesystem::path(options.demoDir) / (std::string(m.name) + ".png")).string();
                try {
                    camera->writePng(file);
                    pictures.push_back(file);
                } catch (const std::runtime_error& e) {
                    report << "no picture: " << e.what() << "\n";
                }
            }
            // Tested after the telling and the pictures, so that those due on the last frame still
            // happen. The small margin stops the run on time when now falls a rounding error short
            // of stopAt.
            const bool driven = openScene == driveScene && inScene >= framesOf(driveLength);
            if (driven || now + 1e-9 >= stopAt) break;
            session.frame(dt);
            drive.watch(engine);
        }

        // A tour cut short by --seconds may well end before the drive, so only an uncut one fails
        // here.
        if (openScene != driveScene && !options.seconds) {
            errors << engineLog.str() << "freerun: the demo tour never got to the drive; it stopped in "
                   << (openScene.empty() ? std::string("no scene") : openScene) << "\n";
            return 1;
        }
        report << "demo over after " << std::fixed << std::setprecision(1) << engine.time().unscaledTime()
               << " s: " << kilometres(drive.distance()) << " driven, top speed " << std::setprecision(0)
               << drive.topSpeedKmh() << " km/h\n";
        for (const std::string& p : pictures) report << "picture: " << p << "\n";
        return session.finish(report, errors);
    } catch (const RunFailure& e) {
        errors << engineLog.str() << "freerun: " << e.what() << "\n";
        return e.exitCode;
    }
}

}  // namespace freerun
