#pragma once

#include <cstdint>

namespace freerun {

/// The game's clocks. Frames and physics steps are counted; scaled time advances by the frame
/// time times the time scale, so a time scale of 0 holds every scaled timer.
class GameTime {
public:
    float timeScale() const { return timeScale_; }
    /// Negative scales are taken as 0.
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// The frame time as the running hook sees it: the step length inside a physics step,
    /// otherwise the scaled frame time.
    float deltaTime() const { return inStep_ ? fixedStep_ : scaledDelta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float fixedStep() const { return fixedStep_; }
    void setFixedStep(float step) { fixedStep_ = step; }

    /// Seconds of scaled time since the engine began, as of this frame.
    double time() const { return scaledTime_; }
    double unscaledTime() const { return unscaledTime_; }
    std::int64_t frameCount() const { return frames_; }
    std::int64_t stepCount() const { return steps_; }
    /// How far the scaled time has run towards the next physics step, 0..1, as of this frame's
    /// steps: where between the last two physics poses a moving body is drawn.
    float stepShare() const {
        if (fixedStep_ <= 0) return 1;
        double share = stepBacklog_ / fixedStep_;
        return share < 0 ? 0.0f : share > 1 ? 1.0f : static_cast<float>(share);
    }

private:
    friend class Engine;

    float timeScale_ = 1;
    float fixedStep_ = 0.02f;
    float unscaledDelta_ = 0;
    float scaledDelta_ = 0;
    double scaledTime_ = 0;
    double unscaledTime_ = 0;
    double stepBacklog_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t steps_ = 0;
    bool inStep_ = false;
};

}  // namespace freerun
