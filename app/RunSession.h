#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "app/RunOptions.h"
#include "platform/core/Project.h"
#include "platform/input/InputScript.h"
#include "platform/scenes/ComponentRegistry.h"

namespace freerun {

class Engine;
class ScriptedInput;

/// A run that cannot go on; `exitCode` is what the process returns (1 the content could not be
/// run, 2 a bad command line or input file) and the message says why.
class RunFailure : public std::runtime_error {
public:
    RunFailure(int exitCode, const std::string& message) : std::runtime_error(message), exitCode(exitCode) {}
    int exitCode;
};

/// What every way of running the game sets up around the engine, headless or in the window:
/// the components, the project, the input script, the save store with the --pref values, the
/// sound, the first scene; and what it reports at the end.
class RunSession {
public:
    /// Where the game's sound goes when no --audio-out recording takes its place.
    enum class Sound { Rendered, Device };

    /// Reads the input script and the project; throws RunFailure.
    RunSession(const RunOptions& options, std::ostream& log);
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    /// Makes the engine and opens the first scene. `lockstep` makes every scene load finish
    /// within its frame, as a script that names a coming scene's objects needs; without it, the
    /// content's scenes are prepared ahead on a worker (see SceneLoader::prepareContent). Throws
    /// RunFailure.
    void start(Sound sound, bool lockstep);
    Engine& engine() { return *engine_; }

    /// Runs one frame of `dt` seconds; a script event that cannot be done throws RunFailure.
    void frame(double dt);
    /// Writes what reading the --map network warned about, one line each.
    void reportMapWarnings(std::ostream& errors) const;
    /// Writes the --dump file and the --print-prefs listing; returns the exit code.
    int finish(std::ostream& report, std::ostream& errors);

private:
    const RunOptions& options_;
    std::ostream& log_;
    ComponentRegistry registry_;
    Project project_;
    std::optional<InputScript> script_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ScriptedInput> input_;
};

}  // namespace freerun
