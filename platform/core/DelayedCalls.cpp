/*
 * Keeps a list of named operations with deadlines on the game clock. Scheduling checks the name at
 * once; the frame's pass first moves the due calls out of the list, then sorts and runs them, so
 * an operation that schedules another call changes only the list, not the batch being run.
 */
#include "platform/core/DelayedCalls.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameTime.h"
#include "platform/core/Lifecycle.h"

namespace freerun {

namespace {
// Absorbs rounding in the summed frame times: a deadline of 2.0 is already due at 1.99999995.
constexpr double timeTolerance = 1e-7;
}

void DelayedCalls::schedule(Component& target, const std::string& operation, float delaySeconds) {
    const OperationInfo* op = target.table().operation(operation);
    if (!op || op->arity != 0)
        throw std::invalid_argument(target.typeName() + " has no operation \"" + operation +
                                    "\" without arguments to call later");
    calls_.push_back({time_.time() + delaySeconds, nextOrder_++, &target, operation});
}

void DelayedCalls::runDue() {
    std::uint64_t passStart = nextOrder_;
    double now = time_.time() + timeTolerance;
    std::vector<Call> due;
    std::erase_if(calls_, [&](Call& c) {
        if (!c.target || Lifecycle::isDestroyed(*c.target)) return true;
        if (c.order >= passStart || c.deadline > now) return false;
        due.push_back(std::move(c));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
    });
    for (Call& c : due) {
        Component* target = c.target.get();
        // An earlier call of this batch may have destroyed the target.
        if (!target || Lifecycle::isDestroyed(*target)) continue;
        target->table().operation(c.operation)->call(*target, Value());
    }
}

}  // namespace freerun
