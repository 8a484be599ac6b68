#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/ContentLimits.h"
#include "platform/core/GameObject.h"
#include "platform/core/SkyMaterial.h"
#include "platform/core/TemplateRef.h"
#include "platform/core/Value.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace freerun {

class AudioMixer;
struct AudioClip;

/// What is wrong with one field value; the scene loader adds the file and place.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Finds the objects that references in field values name by path.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    /// The object at `path` ("/Root/Child"), or null.
    virtual GameObject* resolveObject(const std::string& path) const = 0;
    /// The project's sky material `name`, or null.
    virtual const SkyMaterial* sky(const std::string& name) const = 0;
    /// Whether content/templates/NAME.json exists; a template that does is read and checked the
    /// first time it is named, and a broken one throws FieldError with the template file's message.
    virtual bool checkTemplate(const std::string& name) const = 0;
    /// The path of `relative` ("roads/Expressway.xodr") in the content folder.
    virtual std::string contentFile(const std::string& relative) const = 0;
    /// The content's sound `name`; throws FieldError if it is missing or does not decode.
    virtual std::shared_ptr<const AudioClip> clip(const std::string& name) const = 0;
    /// The mixer called `name`, or null.
    virtual AudioMixer* mixer(const std::string& name) const = 0;
    /// The road network file the player's command line names with --map, as given; empty when it
    /// names none. It is the player's own path and never joins the content folder.
    virtual std::string commandLineMap() const { return {}; }

    /// What a field value makes from content once and then shares (a road file's meshes, say):
    /// the thing kept under `key`, made by `make` the first time it is asked for. A context
    /// without a cache to keep it in makes it anew each time.
    virtual std::shared_ptr<const void> sharedContent(const std::string& key,
                                                      const std::function<std::shared_ptr<const void>()>& make) const {
        (void)key;
        return make();
    }
    /// The same, for things of type T.
    template <class T>
    std::shared_ptr<const T> shared(const std::string& key, const std::function<std::shared_ptr<const T>()>& make) const {
        return std::static_pointer_cast<const T>(
            sharedContent(key, [&make]() -> std::shared_ptr<const void> { return make(); }));
    }
};

/// How a field's member type reads from and writes to a Value. Specialise it beside a new type.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void decode(const Value& v, bool& out, const FieldContext&) {
        if (!v.isBool()) throw FieldError("expected a boolean, got " + v.describe());
        out = v.asBool();
    }
    static Value encode(bool b) { return b; }
};

template <>
struct FieldCodec<int> {
    static void decode(const Value& v, int& out, const FieldContext&) {
        if (!v.isInteger()) throw FieldError("expected an integer, got " + v.describe());
        long long i = v.asInteger();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            throw FieldError("integer " + std::to_string(i) + " is out of range");
        out = static_cast<int>(i);
    }
    static Value encode(int i) { return i; }
};

namespace detail {
/// A number for a float field, refused beyond limits::largestFieldNumber (1e300 would be infinity).
inline float fieldFloat(double n) {
    if (!(std::abs(n) <= limits::largestFieldNumber)) {
        std::ostringstream problem;
        problem << "number " << n << " is beyond ±" << limits::largestFieldNumber << ", more than any field takes";
        throw FieldError(problem.str());
    }
    return static_cast<float>(n);
}
}  // namespace detail

template <>
struct FieldCodec<float> {
    static void decode(const Value& v, float& out, const FieldContext&) {
        if (!v.isNumber()) throw FieldError("expected a number, got " + v.describe());
        out = detail::fieldFloat(v.asNumber());
    }
    /// Non-finite floats have no JSON form; they are written as null.
    static Value encode(float f) { return std::isfinite(f) ? Value(f) : Value(); }
};

template <>
struct FieldCodec<std::string> {
    static void decode(const Value& v, std::string& out, const FieldContext&) {
        if (!v.isString()) throw FieldError("expected a string, got " + v.describe());
        out = v.asString();
    }
    static Value encode(const std::string& s) { return s; }
};

namespace detail {
inline std::vector<float> numbers(const Value& v, std::size_t count, const char* what) {
    auto fail = [&] {
        return FieldError("expected " + std::string(what) + " (an array of " +
                          std::to_string(count) + " numbers), got " + v.describe());
    };
    if (!v.isArray() || v.asArray().size() != count) throw fail();
    std::vector<float> out;
    for (const Value& e : v.asArray()) {
        if (!e.isNumber()) throw fail();
        out.push_back(fieldFloat(e.asNumber()));
    }
    return out;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static void decode(const Value& v, Vec2& out, const FieldContext&) {
        auto n = detail::numbers(v, 2, "a 2D vector");
        out = {n[0], n[1]};
    }
    static Value encode(Vec2 p) { return Value::Array{p.x, p.y}; }
};

template <>
struct FieldCodec<Vec3> {
    static void decode(const Value& v, Vec3& out, const FieldContext&) {
        auto n = detail::numbers(v, 3, "a vector");
        out = {n[0], n[1], n[2]};
    }
    static Value encode(Vec3 p) { return Value::Array{p.x, p.y, p.z}; }
};

template <>
struct FieldCodec<Color> {
    static void decode(const Value& v, Color& out, const FieldContext&) {
        auto n = detail::numbers(v, 4, "a colour");
        out = {n[0], n[1], n[2], n[3]};
    }
    static Value encode(Color c) { return Value::Array{c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static void decode(const Value& v, Ref<GameObject>& out, const FieldContext& ctx) {
        if (v.isNull()) {
            out = nullptr;
            return;
        }
        if (!v.isString()) throw FieldError("expected an object path, got " + v.describe());
        GameObject* target = ctx.resolveObject(v.asString());
        if (!target) throw FieldError("no object at path \"" + v.asString() + "\"");
        out = target;
    }
    static Value encode(const Ref<GameObject>& r) { return r ? Value(r->path()) : Value(); }
};

/// A sky material, written as its name.
template <>
struct FieldCodec<const SkyMaterial*> {
    static void decode(const Value& v, const SkyMaterial*& out, const FieldContext& ctx) {
        if (v.isNull()) {
            out = nullptr;
            return;
        }
        if (!v.isString()) throw FieldError("expected a sky material's name, got " + v.describe());
        out = ctx.sky(v.asString());
        if (!out) throw FieldError("no sky material \"" + v.asString() + "\" in content/skies.json");
    }
    static Value encode(const SkyMaterial* sky) { return sky ? Value(sky->name) : Value(); }
};

/// A template, written as its name.
template <>
struct FieldCodec<TemplateRef> {
    static void decode(const Value& v, TemplateRef& out, const FieldContext& ctx) {
        if (v.isNull()) {
            out = {};
            return;
        }
        if (!v.isString()) throw FieldError("expected a template's name, got " + v.describe());
        if (!ctx.checkTemplate(v.asString()))
            throw FieldError("no template \"" + v.asString() + "\" in content/templates");
        out = {v.asString()};
    }
    static Value encode(const TemplateRef& t) { return t ? Value(t.name) : Value(); }
};

/// A reference to a component: written as the path of its object, which must carry one.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void decode(const Value& v, Ref<C>& out, const FieldContext& ctx) {
        Ref<GameObject> object;
        FieldCodec<Ref<GameObject>>::decode(v, object, ctx);
        if (!object) {
            out = nullptr;
            return;
        }
        C* target = object->getComponent<C>();
        if (!target) {
            std::string type = "the field's type";
            if constexpr (requires { C::fields(); }) type = C::fields().typeName();
            throw FieldError("object \"" + object->path() + "\" has no " + type + " component");
        }
        out = target;
    }
    static Value encode(const Ref<C>& r) { return r ? Value(r->gameObject().path()) : Value(); }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void decode(const Value& v, std::vector<E>& out, const FieldContext& ctx) {
        if (!v.isArray()) throw FieldError("expected an array, got " + v.describe());
        if (v.asArray().size() > limits::mostFieldItems)
            throw FieldError("lists " + std::to_string(v.asArray().size()) + " items, more than the " +
                             std::to_string(limits::mostFieldItems) + " a field may hold");
        std::vector<E> items(v.asArray().size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            try {
                FieldCodec<E>::decode(v.asArray()[i], items[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        out = std::move(items);
    }
    static Value encode(const std::vector<E>& items) {
        Value::Array a;
        for (const E& e : items) a.push_back(FieldCodec<E>::encode(e));
        return a;
    }
};

}  // namespace freerun
