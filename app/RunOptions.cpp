/*
 * Turns the command line into RunOptions in two passes. CLI11 fills the fields and checks single
 * values; then the code here rejects flags that do not go together and parses the settings and
 * window size, which CLI11 saw as plain text. Failures of both passes leave as UsageError, so a
 * caller has one type to catch. The number parsers accept a text only if all of it is used.
 */
#include "app/RunOptions.h"

#include <regex>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "platform/core/ContentLimits.h"

namespace freerun {

namespace {

// Decimal only: "0x10" is not sixteen to anyone typing a setting.
float parseFloat(const std::string& text) {
    // from_chars reads "inf" and "nan" as numbers, hence the test for finite; "1.5x" fails because
    // end stops at the x, and "1e99" because it is out of a float's range.
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw UsageError("--pref: \"" + text + "\" is not a number");
    return value;
}

// 2147483647 is the largest value taken; 2147483648 sets ec and is refused rather than wrapped.
int parseInt(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError("--pref: \"" + text + "\" is not a 32-bit integer");
    return value;
}

}  // namespace

// --frames and --seconds exclude each other on the command line, so their order matters only for
// options filled in by code.
long RunOptions::frameCount() const {
    if (frames) return *frames;
    // Rounds up so that the run covers the whole time: 0.51 s at 60 fps is 30.6, so 31 frames. The
    // margin absorbs rounding: 0.07 * 100 comes out just above 7 and would otherwise give 8.
    if (seconds) return static_cast<long>(std::ceil(*seconds * fps - 1e-9));
    return 5L * fps;
}

// Settings that only shape a run, such as --headless, --fps, --seed and --save, do not count.
bool RunOptions::asksForARun() const {
    return scene || inputFile || frames || seconds || dumpFile || audioOut || screenshotFile || printPrefs || mapFile ||
           !prefs.empty();
}

// The suffix alone decides the type: "lap=3" is the float 3, "lap=3:int" the integer 3. The first
// equals sign ends the key, which may not be empty.
PrefSetting parsePref(const std::string& text) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError("--pref: expected KEY=VALUE or KEY=VALUE:int, got \"" + text + "\"");
    PrefSetting pref;
    pref.key = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    const std::string intSuffix = ":int";
    // The size must be greater, so a bare ":int" is not taken as an empty integer; it goes to
    // parseFloat and is refused there.
    if (value.size() > intSuffix.size() && value.ends_with(intSuffix)) {
        pref.isInt = true;
        pref.intValue = parseInt(value.substr(0, value.size() - intSuffix.size()));
    } else {
        pref.floatValue = parseFloat(value);
    }
    return pref;
}

namespace {

void parseWindowSize(const std::string& text, RunOptions& o) {
    // Five digits at most keep stoi from overflowing, and the whole text must match, so signs and
    // spaces are refused.
    const std::regex form(R"(([0-9]{1,5})x([0-9]{1,5}))");
    std::smatch m;
    if (!std::regex_match(text, m, form)) throw UsageError("--window: expected WIDTHxHEIGHT, such as 1024x768, got \"" + text + "\"");
    const int width = std::stoi(m[1]), height = std::stoi(m[2]);
    if (width < 320 || width > 7680 || height < 240 || height > 4320)
        throw UsageError("--window: " + text + " is outside 320x240 to 7680x4320");
    o.windowWidth = width;
    o.windowHeight = height;
}

}  // namespace

std::optional<RunOptions> parseCommandLine(int argc, char** argv) {
    RunOptions o;
    CLI::App app{"freerun: a free-run driving game on an elevated expressway"};
    std::vector<std::string> prefs;
    app.add_flag("--headless", o.headless, "run without a window or sound device, on a fixed frame time");
    app.add_option("--scene", o.scene, "open this scene first instead of the build list's first");
    app.add_option("--save", o.saveFile, "the save file to use instead of the default one");
    app.add_option("--pref", prefs, "KEY=VALUE or KEY=VALUE:int: save a float or integer before the run");
    app.add_option("--input", o.inputFile, "a JSON file of timed input events");
    // NaN passes a plain range check; CLI11 ranges compare, and every comparison with NaN is false.
    const CLI::Validator finite([](const std::string& text) {
        return std::isfinite(std::strtod(text.c_str(), nullptr)) ? std::string() : "not a finite number";
    }, "FINITE");
    // The limit is the longest run at 1000 fps, the highest rate --fps takes, so --frames can ask
    // for any length --seconds can.
    auto* frames = app.add_option("--frames", o.frames, "run this many frames")
                       ->check(CLI::Range(0L, static_cast<long>(limits::longestRunSeconds) * 1000));
    auto* seconds = app.add_option("--seconds", o.seconds, "run this many seconds (at most a day)")
                        ->check(finite & CLI::Range(0.0, limits::longestRunSeconds));
    frames->excludes(seconds);
    app.add_option("--fps", o.fps, "frames per second of the fixed frame time")->check(CLI::Range(1, 1000));
    app.add_option("--seed", o.seed, "seed of the game's random numbers");
    app.add_option("--dump", o.dumpFile, "write the scene state as JSON here after the last frame");
    app.add_option("--audio-out", o.audioOut, "render the game's sound from the first frame into this WAV file");
    app.add_option("--screenshot", o.screenshotFile, "write the window's picture after the last frame to this PNG file");
    std::string windowSize;
    app.add_option("--window", windowSize, "WIDTHxHEIGHT: the window's size in pixels as it opens (default 1280x720)");
    app.add_flag("--print-prefs", o.printPrefs, "print every saved key with its type and value as JSON");
    app.add_flag("--demo", o.demo, "let the game play itself: a tour from the title to a minute's drive, told as it goes");
    app.add_option("--demo-dir", o.demoDir, "where the demo puts its pictures (default: freerun-demo)");
    app.add_option("--content", o.contentRoot, "the content folder (default: the one the game was built with)");
    app.add_option("--map", o.mapFile, "FILE.xodr: a free run on this OpenDRIVE road network, read tolerantly");
    app.add_option("--check-map", o.checkMapFile, "FILE.xodr: print what is wrong with this OpenDRIVE road network; exits 1 if anything is");
    try {
        // CallForHelp is itself a ParseError, so its handler must come first or --help would end
        // as a usage error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        throw UsageError(e.what());
    }
    if (o.headless && o.screenshotFile) throw UsageError("--screenshot needs the game window; drop --headless");
    if (o.demo && (o.headless || o.screenshotFile || o.scene || o.inputFile || o.frames))
        throw UsageError("--demo plays its own tour; it takes --seconds, --save, --seed and --demo-dir");
    // Tested before --map fills in the scene below; afterwards every --map would seem to clash
    // with --scene.
    if (o.mapFile && o.scene) throw UsageError("--map opens its own scene, " + std::string(RunOptions::mapScene) + "; drop --scene");
    if (o.mapFile && o.demo) throw UsageError("--demo plays its own tour; drop --map");
    if (o.mapFile) o.scene = RunOptions::mapScene;
    for (auto& p : prefs) o.prefs.push_back(parsePref(p));
    // Empty means the flag was not given, and the default size stays.
    if (!windowSize.empty()) parseWindowSize(windowSize, o);
    return o;
}

}  // namespace freerun
