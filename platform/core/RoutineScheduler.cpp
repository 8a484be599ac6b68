#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/core/GameTime.h"

namespace freerun {

namespace {
// Sums of frame times are compared with deadlines made of sums of waits; the tolerance keeps
// 0.1 + 0.1 + 0.1 from missing 0.3 by a rounding.
constexpr double timeTolerance = 1e-7;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

bool RoutineScheduler::run(Entry& entry) {
    ++running_;
    entry.handle.resume();
    --running_;
    if (entry.handle.done()) return false;
    const RoutineWait& w = entry.handle.promise().wait;
    entry.frame = time_.frameCount();
    entry.deadline = w.kind == RoutineWait::Kind::ScaledSeconds ? time_.time() + w.seconds : 0;
    return true;
}

void RoutineScheduler::start(Component& owner, Routine routine) {
    Entry entry{&owner, routine.release()};
    if (!entry.handle) return;
    // The routine's first part may start other routines; keep this one out of the list until
    // it has suspended.
    if (run(entry)) {
        entries_.push_back(entry);
    } else {
        entry.handle.destroy();
    }
    if (running_ == 0) sweep();
}

void RoutineScheduler::resumeDue() {
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.owner) {
            e.stopped = true;
            continue;
        }
        bool due = e.handle.promise().wait.kind == RoutineWait::Kind::NextFrame
                       ? e.frame < time_.frameCount()
                       : e.deadline <= time_.time() + timeTolerance;
        if (!due) continue;
        Entry copy = e;  // the routine may start others, which moves the list
        bool alive = run(copy);
        Entry& again = entries_[i];
        again.frame = copy.frame;
        again.deadline = copy.deadline;
        if (!alive) again.stopped = true;
    }
    sweep();
}

void RoutineScheduler::stopAll(const Component& owner) {
    // Asked of every component of a scene that closes, most of which run no routine: the list is
    // only swept when one was stopped (the routines of destroyed owners go at the next resume).
    bool stopped = false;
    for (auto& e : entries_)
        if (!e.stopped && e.owner.get() == &owner) e.stopped = stopped = true;
    if (stopped && running_ == 0) sweep();
}

void RoutineScheduler::sweep() {
    std::erase_if(entries_, [](Entry& e) {
        if (!e.stopped && e.owner) return false;
        e.handle.destroy();
        return true;
    });
}

}  // namespace freerun
