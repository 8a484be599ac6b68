#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace freerun {

class Component;
class GameTime;

/// Keeps the suspended routines of components and resumes them when their waits are over.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const GameTime& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` up to its first wait, then keeps it if it has not ended.
    void start(Component& owner, Routine routine);
    /// Frame phase 6: resumes every routine kept before this pass whose wait is over.
    void resumeDue();
    /// Ends every routine of `owner` (it was deactivated or destroyed).
    void stopAll(const Component& owner);
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Component> owner;
        Routine::Handle handle;
        std::int64_t frame = 0;  // the frame in which it last suspended
        double deadline = 0;     // scaled time, for timed waits
        bool stopped = false;
    };

    /// Runs one part of the routine; false once it has ended.
    bool run(Entry& entry);
    void sweep();

    const GameTime& time_;
    std::vector<Entry> entries_;
    int running_ = 0;
};

}  // namespace freerun
