/*
 * Carries one run from its options to its exit code. The constructor reads the input script and
 * project file, start builds the engine and opens the first scene, frame moves the game on, and
 * finish writes what was asked for. start must come before the others, which use the engine it
 * makes. The errors caught on the way become RunFailure, with code 2 for the input script and 1
 * for content or sound.
 */
#include "app/RunSession.h"

#include <filesystem>
#include <fstream>

#include "app/ScriptedInput.h"
#include "app/StateDump.h"
#include "platform/PlatformComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/ui/KeyboardButtons.h"
#include "platform/world/RoadNetwork.h"
#include "script/GameComponents.h"

namespace freerun {

namespace {

// One object per key, such as "lap": {"type": "int", "value": 3}; the type is kept because a float
// and an integer can print alike.
nlohmann::json prefsJson(const SaveStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const SaveEntry& e : store.entries()) {
        bool isFloat = e.type == SaveEntry::Type::Float;
        out[e.key] = {{"type", isFloat ? "float" : "int"},
                      {"value", isFloat ? nlohmann::json(e.floatValue) : nlohmann::json(e.intValue)}};
    }
    return out;
}

}  // namespace

RunSession::RunSession(const RunOptions& options, std::ostream& log) : options_(options), log_(log) {
    registerPlatformComponents(registry_);
    registerGameComponents(registry_);
    try {
        if (options.inputFile) script_ = InputScript::load(*options.inputFile);
    } catch (const InputScriptError& e) {
        throw RunFailure(2, e.what());
    }
    try {
        project_ = readProjectFile(options.contentRoot + "/project.json");
    } catch (const SceneError& e) {
        throw RunFailure(1, e.what());
    }
}

// Defined here, where Engine and ScriptedInput are complete types, as deleting them through a
// unique_ptr needs.
RunSession::~RunSession() = default;

void RunSession::start(Sound sound, bool lockstep) {
    engine_ = std::make_unique<Engine>(project_, registry_, options_.contentRoot);
    Engine& engine = *engine_;
    // The sink holds this session's address, so the session must stay in place while the engine
    // lives.
    engine.log().setSink([this](const std::string& line) { log_ << line << "\n"; });
    engine.random().seed(options_.seed);
    // A recording is rendered on the game clock, so it takes the place of the sound device.
    try {
        // With Sound::Rendered and no recording asked for, neither call is made.
        if (options_.audioOut) engine.system<AudioSystem>().recordTo(*options_.audioOut);
        else if (sound == Sound::Device) engine.system<AudioSystem>().useDevice();
    } catch (const ClipError& e) {
        throw RunFailure(1, e.what());
    }
    auto warn = [&engine](const std::string& line) { engine.log().write(line); };
    // The store comes before the settings, which are written into it, and both before the scene
    // opens, so that its first frame finds them saved.
    engine.setStore(std::make_unique<SaveStore>(
        options_.saveFile ? std::filesystem::path(*options_.saveFile) : SaveStore::defaultPath(), warn));
    for (const PrefSetting& p : options_.prefs) {
        if (p.isInt) engine.store().saveInt(p.key, p.intValue);
        else engine.store().saveFloat(p.key, p.floatValue);
    }

    try {
        // The script is moved out, so start can be called only once in a session's life.
        if (script_) input_ = std::make_unique<ScriptedInput>(engine, registry_, std::move(*script_));
    } catch (const ScriptedInputError& e) {
        throw RunFailure(2, options_.inputFile.value_or("") + ": " + e.what());
    }
    if (input_) engine.addSystem(*input_);
    engine.system<KeyboardButtons>();
    engine.scenes().setLockstep(lockstep);
    // Must be set before openNow below, as the first scene is the one that needs the map.
    if (options_.mapFile) engine.scenes().setCommandLineMap(*options_.mapFile);
    // A run that goes frame for frame whatever the time it takes has no frame to keep on time.
    if (!lockstep) engine.scenes().prepareContent();

    try {
        // --scene wins over the build list; with an empty list the name is empty too.
        std::string first = options_.scene.value_or(project_.scenes.empty() ? "" : project_.scenes.front());
        engine.scenes().openNow(first);
    } catch (const SceneError& e) {
        throw RunFailure(1, e.what());
    }
}

void RunSession::frame(double dt) {
    try {
        // Scripted events can fail in the middle of a run; the file's name is put in front, as in
        // start.
        engine_->frame(dt);
    } catch (const ScriptedInputError& e) {
        throw RunFailure(2, options_.inputFile.value_or("") + ": " + e.what());
    }
}

void RunSession::reportMapWarnings(std::ostream& errors) const {
    // Only the network given on the command line is told about, and only if it has OpenDRIVE data.
    for (const RoadNetwork* network : engine_->findAll<RoadNetwork>())
        if (network->roads.name == RoadFile::commandLineName && network->openDrive())
            for (const std::string& warning : network->openDrive()->warnings()) errors << "warning: " << warning << "\n";
}

int RunSession::finish(std::ostream& report, std::ostream& errors) {
    if (options_.dumpFile) {
        std::ofstream dump(*options_.dumpFile);
        dump << dumpState(*engine_).dump(2) << "\n";
        // Tested after writing, which catches both a file that would not open and a write that
        // failed. The settings are then not printed.
        if (!dump) {
            errors << "freerun: cannot write the dump to " << *options_.dumpFile << "\n";
            return 1;
        }
    }
    if (options_.printPrefs) report << prefsJson(engine_->store()).dump(2) << "\n";
    return 0;
}

}  // namespace freerun
