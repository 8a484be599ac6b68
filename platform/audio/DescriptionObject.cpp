/*
 * Reads the members of one parsed object and checks them as they are fetched, so a caller gets
 * either a usable value or a ClipError. The typed readers look a member up through value(), test
 * its type before its range or content, and hand complaints to fail(), which puts where_ and the
 * key's path in front. The overloads with a fallback ask has() first and otherwise defer to the
 * strict reader. A nested object gets its own reader with a longer path. A reader holds a
 * reference to its Value, which must outlive it.
 */
#include "platform/audio/DescriptionObject.h"

#include <algorithm>
#include <sstream>

#include "platform/audio/ClipLibrary.h"

namespace freerun {

namespace {

// A stream's default format keeps up to six significant digits and drops trailing zeros, so a
// limit of 0.05 reads "0.05" where std::to_string would give "0.050000".
std::string formatNumber(double n) {
    std::ostringstream out;
    out << n;
    return out.str();
}

std::string listChoices(std::initializer_list<const char*> choices) {
    std::string list;
    for (const char* c : choices) list += std::string(list.empty() ? "" : ", ") + "\"" + c + "\"";
    return list;
}

}  // namespace

DescriptionObject::DescriptionObject(const Value& value, std::string where, std::string path)
    : value_(value), where_(std::move(where)), path_(std::move(path)) {
    // Checked once here, so allowOnly() and value() can treat value_ as an object without testing
    // again.
    if (!value_.isObject()) {
        std::string what = path_.empty() ? "a sound description" : "\"" + path_ + "\"";
        throw ClipError(where_ + ": " + what + " must be an object, not " + value_.describe());
    }
}

// Stops at the first unknown key, and looks only at this object's own members: a nested object
// needs its own call.
void DescriptionObject::allowOnly(std::initializer_list<const char*> keys) const {
    for (const auto& [key, member] : value_.asObject()) {
        bool known = std::any_of(keys.begin(), keys.end(), [&key](const char* k) { return key == k; });
        if (!known) throw ClipError(where_ + ": unknown key \"" + pathOf(key) + "\"");
    }
}

double DescriptionObject::number(const std::string& key, double min, double max) const {
    const Value& v = value(key);
    if (!v.isNumber()) fail(key, "must be a number, not " + v.describe());
    double n = v.asNumber();
    if (n < min || n > max)
        fail(key, "must lie in " + formatNumber(min) + ".." + formatNumber(max) + ", not " + formatNumber(n));
    return n;
}

// The fallback is returned unchecked, so it may lie outside min..max; a member that is present but
// wrong still throws.
double DescriptionObject::number(const std::string& key, double min, double max, double fallback) const {
    return has(key) ? number(key, min, max) : fallback;
}

double DescriptionObject::positive(const std::string& key, double max) const {
    double n = number(key, 0, max);
    // number() lets 0 through because its range includes both ends. With a max of 60, -1 has
    // already failed there as outside 0..60, and 0 fails here.
    if (n <= 0) fail(key, "must be above 0, not " + formatNumber(n));
    return n;
}

double DescriptionObject::positive(const std::string& key, double max, double fallback) const {
    return has(key) ? positive(key, max) : fallback;
}

int DescriptionObject::integer(const std::string& key, int min, int max) const {
    const Value& v = value(key);
    if (!v.isInteger()) fail(key, "must be a whole number, not " + v.describe());
    long long n = v.asInteger();
    // Compared as long long, before the cast, so a value too big for int is refused rather than
    // cut down.
    if (n < min || n > max)
        fail(key, "must lie in " + std::to_string(min) + ".." + std::to_string(max) + ", not " + std::to_string(n));
    return static_cast<int>(n);
}

int DescriptionObject::integer(const std::string& key, int min, int max, int fallback) const {
    return has(key) ? integer(key, min, max) : fallback;
}

std::string DescriptionObject::choice(const std::string& key, std::initializer_list<const char*> choices) const {
    const Value& v = value(key);
    if (!v.isString()) fail(key, "must be one of " + listChoices(choices) + ", not " + v.describe());
    const std::string& s = v.asString();
    if (std::none_of(choices.begin(), choices.end(), [&s](const char* c) { return s == c; }))
        fail(key, "must be one of " + listChoices(choices) + ", not \"" + s + "\"");
    return s;
}

std::string DescriptionObject::choice(const std::string& key, std::initializer_list<const char*> choices,
                                      const std::string& fallback) const {
    return has(key) ? choice(key, choices) : fallback;
}

std::string DescriptionObject::text(const std::string& key) const {
    const Value& v = value(key);
    if (!v.isString()) fail(key, "must be a string, not " + v.describe());
    if (v.asString().empty()) fail(key, "must not be empty");
    return v.asString();
}

const Value::Array& DescriptionObject::array(const std::string& key) const {
    const Value& v = value(key);
    if (!v.isArray()) fail(key, "must be an array, not " + v.describe());
    if (v.asArray().empty()) fail(key, "must not be empty");
    return v.asArray();
}

DescriptionObject DescriptionObject::object(const std::string& key) const {
    return DescriptionObject(value(key), where_, pathOf(key));
}

// The index counts from 0 and becomes part of the path: index 2 of "parts" at the top gives
// "parts[2]", and its "cutoff" is then reported as "parts[2].cutoff".
DescriptionObject DescriptionObject::object(const std::string& key, std::size_t index) const {
    return DescriptionObject(array(key).at(index), where_, pathOf(key) + "[" + std::to_string(index) + "]");
}

std::string DescriptionObject::pathOf(const std::string& key) const {
    return path_.empty() ? key : path_ + "." + key;
}

void DescriptionObject::fail(const std::string& key, const std::string& problem) const {
    throw ClipError(where_ + ": \"" + pathOf(key) + "\" " + problem);
}

const Value& DescriptionObject::value(const std::string& key) const {
    const Value* v = value_.find(key);
    // fail() always throws, so the dereference below is reached only with a member found.
    if (!v) fail(key, "is missing");
    return *v;
}

}  // namespace freerun
