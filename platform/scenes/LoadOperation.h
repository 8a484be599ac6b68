#pragma once

#include <atomic>

namespace freerun {

/// A background load or close, as its requester polls it once a frame: progress from 0 to 1
/// and a done flag, both changed only at frame boundaries on the main thread.
class LoadOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// True if it ended without doing what was asked (an unknown or broken scene).
    bool failed() const { return failed_; }

private:
    friend class SceneLoader;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace freerun
