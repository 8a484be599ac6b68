#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"

namespace freerun {

/// One listener of a UI event, as a scene file binds it: a named operation of a component,
/// with a fixed float argument where the operation takes one.
struct EventBinding {
    Ref<Component> target;
    std::string operation;
    std::optional<float> argument;
};

/// A UI event (a click, a press, a value change) and the operations bound to it.
class Event {
public:
    /// Calls every bound operation in order. An operation that takes a float gets its bound
    /// argument, else `value` (the new value of a slider, say), else 0.
    void fire(std::optional<float> value = std::nullopt) const;
    const std::vector<EventBinding>& bindings() const { return bindings_; }
    void bind(EventBinding binding) { bindings_.push_back(std::move(binding)); }

private:
    std::vector<EventBinding> bindings_;
};

/// Written as [{"object": "/Path", "component": "Type", "operation": "Name", "arg": 1.0}, ...].
template <>
struct FieldCodec<Event> {
    static void decode(const Value& v, Event& out, const FieldContext& ctx);
    static Value encode(const Event& event);
};

}  // namespace freerun
