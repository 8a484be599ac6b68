#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace freerun {

/// A field value as scene files, bindings, dumps and run-time edits carry it: a small JSON-like
/// tree, so that game code never sees the file format's library.
class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::map<std::string, Value>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<long long>(i)) {}
    Value(long long i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Object o) : v_(std::move(o)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInteger() const { return std::holds_alternative<long long>(v_); }
    /// Integers count as numbers too.
    bool isNumber() const { return isInteger() || std::holds_alternative<double>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isArray() const { return std::holds_alternative<Array>(v_); }
    bool isObject() const { return std::holds_alternative<Object>(v_); }

    bool asBool() const { return std::get<bool>(v_); }
    long long asInteger() const { return std::get<long long>(v_); }
    double asNumber() const {
        return isInteger() ? static_cast<double>(std::get<long long>(v_)) : std::get<double>(v_);
    }
    const std::string& asString() const { return std::get<std::string>(v_); }
    const Array& asArray() const { return std::get<Array>(v_); }
    const Object& asObject() const { return std::get<Object>(v_); }
    /// The member `key` of an object value, or null if it has none.
    const Value* find(const std::string& key) const;

    /// What kind of value this is, for error messages ("a string", "an array", ...).
    std::string describe() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, long long, double, std::string, Array, Object> v_;
};

}  // namespace freerun
