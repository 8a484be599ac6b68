#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"

namespace freerun {

/// One listener of a UI event, as a scene file binds it: a named operation of a component,
/// with its fixed argument (or array of them) where the operation takes any.
struct EventBinding {
    Ref<Component> target;
    std::string operation;
    std::optional<Value> argument;
};

/// A UI event (a click, a press, a value change) and the operations bound to it.
class Event {
public:
    /// Calls every bound operation in order. An operation that takes arguments gets its bound
    /// ones; one that takes a single number or flag and was bound without gets `value` (the new
    /// value of a slider, a toggle's 1 or 0), else 0.
    void fire(std::optional<float> value = std::nullopt) const;
    const std::vector<EventBinding>& bindings() const { return bindings_; }
    void bind(EventBinding binding) { bindings_.push_back(std::move(binding)); }

private:
    std::vector<EventBinding> bindings_;
};

/// Written as [{"object": "/Path", "component": "Type", "operation": "Name", "arg": 1.0}, ...];
/// "arg" is any value the operation's argument reads from, or an array for several.
template <>
struct FieldCodec<Event> {
    static void decode(const Value& v, Event& out, const FieldContext& ctx);
    static Value encode(const Event& event);
};

}  // namespace freerun
