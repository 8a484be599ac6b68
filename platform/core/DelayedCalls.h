#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace freerun {

class Component;
class GameTime;

/// Operations called by name after a delay of scaled time, oldest deadline first and in the
/// order they were asked for among equal deadlines. A call reaches its component whatever its
/// enabled state or activity, unless the component has been destroyed; nothing cancels it.
class DelayedCalls {
public:
    explicit DelayedCalls(const GameTime& time) : time_(time) {}

    /// Asks for `operation` of `target` after `delaySeconds`; an operation the component's
    /// table does not have is a programming error and throws std::invalid_argument.
    void schedule(Component& target, const std::string& operation, float delaySeconds);
    /// Frame phase 7: runs the calls due now that were asked for before this pass.
    void runDue();
    std::size_t pending() const { return calls_.size(); }

private:
    struct Call {
        double deadline;
        std::uint64_t order;
        Ref<Component> target;
        std::string operation;
    };

    const GameTime& time_;
    std::vector<Call> calls_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace freerun
