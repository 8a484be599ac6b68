#include "app/HeadlessRun.h"

#include <fstream>
#include <iomanip>

#include "app/ScriptedInput.h"
#include "app/StateDump.h"
#include "platform/PlatformComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"
#include "script/GameComponents.h"

namespace freerun {

namespace {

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

int runGame(const RunOptions& options, std::ostream& report, std::ostream& errors) {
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
    Engine engine(project, registry, options.contentRoot);
    engine.log().setSink([&out](const std::string& line) { out << line << "\n"; });
    engine.random().seed(options.seed);
    // A recording is rendered on the game clock, so it takes the place of the sound device.
    try {
        if (options.audioOut) engine.system<AudioSystem>().recordTo(*options.audioOut);
        else if (!options.headless) engine.system<AudioSystem>().useDevice();
    } catch (const ClipError& e) {
        errors << "freerun: " << e.what() << "\n";
        return 1;
    }
    auto warn = [&engine](const std::string& line) { engine.log().write(line); };
    engine.setStore(std::make_unique<SaveStore>(options.saveFile ? std::filesystem::path(*options.saveFile) : SaveStore::defaultPath(), warn));
    for (const PrefSetting& p : options.prefs) {
        if (p.isInt) engine.store().saveInt(p.key, p.intValue);
        else engine.store().saveFloat(p.key, p.floatValue);
    }

    std::optional<ScriptedInput> input;
    try {
        if (script) input.emplace(engine, registry, std::move(*script));
    } catch (const ScriptedInputError& e) {
        errors << "freerun: " << options.inputFile.value_or("") << ": " << e.what() << "\n";
        return 2;
    }
    if (input) engine.addSystem(*input);
    engine.scenes().setLockstep(true);

    try {
        std::string first = options.scene.value_or(project.scenes.empty() ? "" : project.scenes.front());
        engine.scenes().openNow(first);
    } catch (const SceneError& e) {
        errors << "freerun: " << e.what() << "\n";
        return 1;
    }

    const long frames = options.frameCount();
    const double dt = 1.0 / options.fps;
    try {
        for (long i = 0; i < frames; ++i) engine.frame(dt);
    } catch (const ScriptedInputError& e) {
        errors << "freerun: " << options.inputFile.value_or("") << ": " << e.what() << "\n";
        return 2;
    }

    Scene* scene = engine.activeScene();
    out << "ran " << frames << " frames (" << std::fixed << std::setprecision(3) << frames * dt
        << " s of game time at " << options.fps << " fps); open scene: "
        << (scene ? scene->name() : std::string("none")) << "\n";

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
