/*
 * Fires UI events and converts their bindings to and from scene file values. Decoding resolves
 * each path and type name to a component and checks the operation and argument against that
 * component's table, so a mistake shows when the field is read. Firing looks the operation up
 * again by name and passes over a binding whose target or operation is not there.
 */
#include "platform/core/EventBinding.h"

#include "platform/core/FieldTable.h"
#include "platform/core/Lifecycle.h"

namespace freerun {

void Event::fire(std::optional<float> value) const {
    // A listener may change what is bound (or destroy its target); fire what was bound now.
    std::vector<EventBinding> now = bindings_;
    for (const EventBinding& b : now) {
        Component* target = b.target.get();
        if (!target || Lifecycle::isDestroyed(*target)) continue;
        const OperationInfo* op = target->table().operation(b.operation);
        if (!op) continue;
        // A bound argument wins over the event's value: a binding with 0.5 passes 0.5 even when
        // the event fires with 0.8.
        if (b.argument) {
            op->call(*target, *b.argument);
        } else if (op->fromEventValue) {
            op->call(*target, op->fromEventValue(value.value_or(0.0f)));
        } else {
            op->call(*target, Value());
        }
    }
}

void FieldCodec<Event>::decode(const Value& v, Event& out, const FieldContext& ctx) {
    if (!v.isArray()) throw FieldError("expected an array of bindings, got " + v.describe());
    // Filled apart from `out`, which is replaced only once every binding has passed; a FieldError
    // leaves it as it was.
    Event event;
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& b = v.asArray()[i];
        std::string place = "binding " + std::to_string(i) + ": ";
        if (!b.isObject()) throw FieldError(place + "expected an object, got " + b.describe());
        for (auto& [key, value] : b.asObject())
            if (key != "object" && key != "component" && key != "operation" && key != "arg")
                throw FieldError(place + "unknown key \"" + key + "\"");
        const Value* object = b.find("object");
        const Value* component = b.find("component");
        const Value* operation = b.find("operation");
        const Value* arg = b.find("arg");
        if (!object || !object->isString()) throw FieldError(place + "needs an \"object\" path");
        if (!component || !component->isString()) throw FieldError(place + "needs a \"component\" type");
        if (!operation || !operation->isString()) throw FieldError(place + "needs an \"operation\" name");
        GameObject* target = ctx.resolveObject(object->asString());
        if (!target) throw FieldError(place + "no object at path \"" + object->asString() + "\"");
        Component* found = nullptr;
        // Among several components of the same type on one object, the first is bound.
        for (auto& c : target->components())
            if (c->typeName() == component->asString()) found = found ? found : c.get();
        if (!found)
            throw FieldError(place + "object \"" + object->asString() + "\" has no " + component->asString());
        const OperationInfo* op = found->table().operation(operation->asString());
        if (!op) throw FieldError(place + component->asString() + " has no operation \"" + operation->asString() + "\"");
        const std::string named = component->asString() + " operation \"" + operation->asString() + "\"";
        if (arg && op->arity == 0) throw FieldError(place + named + " takes no argument");
        // Without an "arg", an operation that takes one is accepted only if the event's value can
        // stand in for it at firing.
        if (!arg && op->arity > 0 && !op->fromEventValue) throw FieldError(place + named + " needs an \"arg\"");
        std::optional<Value> argument;
        if (arg) {
            try {
                op->check(*arg);
            } catch (const FieldError& e) {
                // Adds the binding's index, counted from 0, so a bad argument in the third entry
                // starts with "binding 2: ".
                throw FieldError(place + "\"arg\": " + e.what());
            }
            argument = *arg;
        }
        event.bind({found, operation->asString(), std::move(argument)});
    }
    out = std::move(event);
}

Value FieldCodec<Event>::encode(const Event& event) {
    Value::Array out;
    for (const EventBinding& b : event.bindings()) {
        Value::Object o;
        // A binding whose target is gone keeps its place in the array, with null for object and
        // component.
        o["object"] = b.target ? Value(b.target->gameObject().path()) : Value();
        o["component"] = b.target ? Value(b.target->typeName()) : Value();
        o["operation"] = b.operation;
        // Left out when none is bound, so that reading it back still lets the event's value
        // through.
        if (b.argument) o["arg"] = *b.argument;
        out.push_back(o);
    }
    return out;
}

}  // namespace freerun
