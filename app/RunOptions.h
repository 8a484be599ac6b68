#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace freerun {

/// A value written into the save store before the run.
struct PrefSetting {
    std::string key;
    bool isInt = false;
    float floatValue = 0;
    int intValue = 0;
};

/// The command line of `freerun`.
struct RunOptions {
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<std::string> saveFile;
    std::vector<PrefSetting> prefs;
    std::optional<std::string> inputFile;
    std::optional<long> frames;
    std::optional<double> seconds;
    int fps = 60;
    unsigned long long seed = 1;
    std::optional<std::string> dumpFile;
    /// A WAV file that gets everything the game sounds, rendered on the game clock.
    std::optional<std::string> audioOut;
    /// A PNG file that gets the window's picture after the last frame (windowed runs only).
    std::optional<std::string> screenshotFile;
    /// The window's size in pixels as it opens (windowed runs only).
    int windowWidth = 1280;
    int windowHeight = 720;
    bool printPrefs = false;
    std::string contentRoot;
    /// A free run on the OpenDRIVE network in this file (the scene `mapScene`), read tolerantly.
    std::optional<std::string> mapFile;
    /// Check the OpenDRIVE network in this file, print what is wrong with it and run nothing.
    std::optional<std::string> checkMapFile;
    static constexpr const char* mapScene = "MapRun";
    /// The game plays itself: the demo tour, with pictures into `demoDir`.
    bool demo = false;
    std::string demoDir = "freerun-demo";

    /// Whether the command line asks for a particular run (a scene, a script, a length, a
    /// file to write) rather than just the game.
    bool asksForARun() const;

    /// The number of frames to run: --frames, or --seconds at --fps, or five seconds' worth.
    long frameCount() const;
};

/// A command line that cannot be run; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the command line. `--help` prints the usage and returns nullopt; a bad flag throws
/// UsageError.
std::optional<RunOptions> parseCommandLine(int argc, char** argv);

/// "KEY=VALUE" (a float) or "KEY=VALUE:int"; throws UsageError.
PrefSetting parsePref(const std::string& text);

}  // namespace freerun
