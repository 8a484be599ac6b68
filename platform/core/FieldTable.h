#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Value.h"

namespace freerun {

/// One field of a component type, by its name in scenes, dumps and edits.
struct FieldInfo {
    std::string name;
    /// Editor-set fields are read from scene files and may be edited at run time; the others are
    /// state the component keeps, shown in dumps only.
    bool editorSet = true;
    /// A reference the component cannot work without: a scene that leaves it unset fails to load.
    bool required = false;
    std::function<void(Component&, const Value&, const FieldContext&)> set;
    std::function<Value(const Component&)> get;
};

/// One named operation: what scene bindings, delayed calls and scripted calls invoke.
struct OperationInfo {
    std::string name;
    /// How many arguments it takes. A binding or a call gives one as its "arg" value, several as
    /// an array of them.
    std::size_t arity = 0;
    /// Runs it on `c` with `arguments` (ignored when it takes none); throws FieldError, saying
    /// which argument is wrong, if they do not decode.
    std::function<void(Component& c, const Value& arguments)> call;
    /// Throws FieldError as `call` would, without calling anything.
    std::function<void(const Value& arguments)> check;
    /// The argument an event's own value (a slider's value, a toggle's 1 or 0) makes for an
    /// operation that takes one number or one flag; unset for every other operation, which a
    /// binding must give its argument.
    std::function<Value(float eventValue)> fromEventValue;
};

namespace detail {
/// Operation arguments are plain values: they name no object, sound or template.
const FieldContext& plainValues();

template <class... Args>
std::tuple<std::decay_t<Args>...> decodeArguments(const Value& v) {
    std::tuple<std::decay_t<Args>...> out;
    if constexpr (sizeof...(Args) == 1) {
        FieldCodec<std::tuple_element_t<0, decltype(out)>>::decode(v, std::get<0>(out), plainValues());
    } else if constexpr (sizeof...(Args) > 1) {
        if (!v.isArray() || v.asArray().size() != sizeof...(Args))
            throw FieldError("expected an array of " + std::to_string(sizeof...(Args)) + " arguments, got " +
                             v.describe());
        std::size_t i = 0;
        auto one = [&](auto& a) {
            try {
                FieldCodec<std::decay_t<decltype(a)>>::decode(v.asArray()[i], a, plainValues());
            } catch (const FieldError& e) {
                throw FieldError("argument " + std::to_string(i + 1) + ": " + e.what());
            }
            ++i;
        };
        std::apply([&](auto&... a) { (one(a), ...); }, out);
    }
    return out;
}
}  // namespace detail

/// Another component type that must sit on the same object.
struct SiblingNeed {
    std::string typeName;
    std::function<bool(const GameObject&)> present;
};

/// What is wrong with `value` if any number in it lies outside min..max, or nothing.
std::optional<std::string> numberOutOfRange(const Value& value, double min, double max);

/// The one description of a component type: its name, how to make one, its fields in
/// declaration order and its named operations.
class FieldTable {
public:
    template <class T>
    class Builder;

    /// Describes component type T; `describe` lists its fields and operations on a Builder<T>.
    template <class T, class Describe>
    static FieldTable of(std::string typeName, Describe describe);

    const std::string& typeName() const { return typeName_; }
    std::unique_ptr<Component> create() const { return create_(); }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OperationInfo>& operations() const { return operations_; }
    const std::vector<SiblingNeed>& needs() const { return needs_; }
    const FieldInfo* field(const std::string& name) const;
    const OperationInfo* operation(const std::string& name) const;

private:
    std::string typeName_;
    std::function<std::unique_ptr<Component>()> create_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    std::vector<SiblingNeed> needs_;
};

template <class T>
class FieldTable::Builder {
public:
    explicit Builder(FieldTable& table) : table_(table) {}

    /// An editor-set field: scene files set it, dumps show it.
    template <class M, class Owner>
        requires std::is_base_of_v<Owner, T>
    Builder& field(std::string name, M Owner::*member) {
        return add(std::move(name), member, true);
    }
    /// A field the component keeps for itself: dumps show it, scene files may not set it.
    template <class M, class Owner>
        requires std::is_base_of_v<Owner, T>
    Builder& state(std::string name, M Owner::*member) {
        return add(std::move(name), member, false);
    }
    /// A value the component works out (whether a player is playing, say): dumps show it.
    template <class M>
    Builder& shown(std::string name, M (T::*getter)() const) {
        table_.fields_.push_back(
            {std::move(name), false, false,
             [](Component&, const Value&, const FieldContext&) { throw FieldError("is worked out, not set"); },
             [getter](const Component& c) { return FieldCodec<M>::encode((static_cast<const T&>(c).*getter)()); }});
        return *this;
    }
    /// Marks the field just listed as required.
    Builder& required() {
        table_.fields_.back().required = true;
        return *this;
    }
    /// A value of the field just listed must also pass `problem`, which says what is wrong with a
    /// value or returns nothing: scenes and edits giving it such a value are refused.
    Builder& check(std::function<std::optional<std::string>(const Value&)> problem) {
        FieldInfo& field = table_.fields_.back();
        field.set = [set = std::move(field.set), problem = std::move(problem)](
                        Component& c, const Value& v, const FieldContext& ctx) {
            if (auto wrong = problem(v)) throw FieldError(*wrong);
            set(c, v, ctx);
        };
        return *this;
    }
    /// Every number in a value of the field just listed (each of a vector's, each item's) must
    /// lie in min..max: masses, springs, sizes and speeds that mean something.
    Builder& range(double min, double max) {
        return check([min, max](const Value& v) { return numberOutOfRange(v, min, max); });
    }
    /// The component works only beside a component of type C on its object.
    template <class C>
    Builder& needs() {
        table_.needs_.push_back(
            {C::fields().typeName(), [](const GameObject& o) { return o.getComponent<C>() != nullptr; }});
        return *this;
    }
    /// A named operation; its arguments are decoded with their field codecs (a result is dropped).
    template <class R, class Owner, class... Args>
        requires std::is_base_of_v<Owner, T>
    Builder& op(std::string name, R (Owner::*fn)(Args...)) {
        return addOperation<Args...>(std::move(name), [fn](T& t, auto&&... a) { (t.*fn)(std::move(a)...); });
    }
    template <class R, class Owner, class... Args>
        requires std::is_base_of_v<Owner, T>
    Builder& op(std::string name, R (Owner::*fn)(Args...) const) {
        return addOperation<Args...>(std::move(name), [fn](T& t, auto&&... a) { (t.*fn)(std::move(a)...); });
    }

private:
    template <class... Args, class Run>
    Builder& addOperation(std::string name, Run run) {
        OperationInfo info;
        info.name = std::move(name);
        info.arity = sizeof...(Args);
        info.call = [run](Component& c, const Value& v) {
            auto arguments = detail::decodeArguments<Args...>(v);
            std::apply([&](auto&... a) { run(static_cast<T&>(c), std::move(a)...); }, arguments);
        };
        info.check = [](const Value& v) { detail::decodeArguments<Args...>(v); };
        if constexpr (sizeof...(Args) == 1) {
            using Only = std::tuple_element_t<0, std::tuple<std::decay_t<Args>...>>;
            if constexpr (std::is_same_v<Only, float>) info.fromEventValue = [](float e) { return Value(e); };
            if constexpr (std::is_same_v<Only, bool>) info.fromEventValue = [](float e) { return Value(e != 0); };
        }
        table_.operations_.push_back(std::move(info));
        return *this;
    }

    template <class M, class Owner>
    Builder& add(std::string name, M Owner::*member, bool editorSet) {
        table_.fields_.push_back(
            {std::move(name), editorSet, false,
             [member](Component& c, const Value& v, const FieldContext& ctx) {
                 FieldCodec<M>::decode(v, static_cast<T&>(c).*member, ctx);
             },
             [member](const Component& c) {
                 return FieldCodec<M>::encode(static_cast<const T&>(c).*member);
             }});
        return *this;
    }

    FieldTable& table_;
};

template <class T, class Describe>
FieldTable FieldTable::of(std::string typeName, Describe describe) {
    FieldTable table;
    table.typeName_ = std::move(typeName);
    table.create_ = [] { return std::make_unique<T>(); };
    Builder<T> builder(table);
    describe(builder);
    return table;
}

}  // namespace freerun
