#pragma once

#include <initializer_list>
#include <string>

#include "platform/core/Value.h"

namespace freerun {

/// One object of a generated sound's description, read member by member: every complaint throws
/// ClipError headed by the file and naming the key by its path ("parts[2].instrument.cutoff").
class DescriptionObject {
public:
    /// `value` must be an object; `path` is its own key path, empty at the top.
    DescriptionObject(const Value& value, std::string where, std::string path);

    /// Refuses any member not in `keys`.
    void allowOnly(std::initializer_list<const char*> keys) const;

    /// The number `key`, which must lie in min..max.
    double number(const std::string& key, double min, double max) const;
    /// As number(), or `fallback` if the member is absent.
    double number(const std::string& key, double min, double max, double fallback) const;
    /// The number `key`, which must be above 0 and at most `max`: a length, a frequency.
    double positive(const std::string& key, double max) const;
    /// As positive(), or `fallback` if the member is absent.
    double positive(const std::string& key, double max, double fallback) const;
    /// The whole number `key`, which must lie in min..max.
    int integer(const std::string& key, int min, int max) const;
    /// As integer(), or `fallback` if the member is absent.
    int integer(const std::string& key, int min, int max, int fallback) const;
    /// The string `key`, which must be one of `choices`.
    std::string choice(const std::string& key, std::initializer_list<const char*> choices) const;
    /// As choice(), or `fallback` if the member is absent.
    std::string choice(const std::string& key, std::initializer_list<const char*> choices,
                       const std::string& fallback) const;
    /// The string `key`, not empty.
    std::string text(const std::string& key) const;
    /// The array `key`, which must not be empty.
    const Value::Array& array(const std::string& key) const;
    /// The object `key`.
    DescriptionObject object(const std::string& key) const;
    /// The object at `index` of the array `key`.
    DescriptionObject object(const std::string& key, std::size_t index) const;
    /// The member `key` as it is written.
    const Value& value(const std::string& key) const;
    /// Whether the member `key` is there.
    bool has(const std::string& key) const { return value_.find(key) != nullptr; }

    /// `key` written as a path from the top of the description.
    std::string pathOf(const std::string& key) const;
    /// Throws the ClipError for `problem` with the member `key`.
    [[noreturn]] void fail(const std::string& key, const std::string& problem) const;

private:
    const Value& value_;
    std::string where_;
    std::string path_;
};

}  // namespace freerun
