/*
 * Turns content files into JSON and converts between JSON and the engine's Value, both ways. A
 * file's text is read under a size limit, checked for nesting depth and then parsed; size, open,
 * nesting and parse failures leave as a SceneError that starts with the file's path. The two
 * conversions walk arrays and objects recursively, building a full copy.
 */
#include "platform/scenes/JsonValue.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/ContentLimits.h"
#include "platform/core/JsonNesting.h"
#include "platform/core/TextPosition.h"
#include "platform/scenes/SceneError.h"

namespace freerun {

Value valueFromJson(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean: return j.get<bool>();
        case nlohmann::json::value_t::number_integer: return j.get<long long>();
        // The parser gives whole numbers without a minus sign this type, so 5 arrives here and -5
        // in the case above; both end as the same signed kind.
        case nlohmann::json::value_t::number_unsigned: return static_cast<long long>(j.get<unsigned long long>());
        case nlohmann::json::value_t::number_float: return j.get<double>();
        case nlohmann::json::value_t::string: return j.get<std::string>();
        case nlohmann::json::value_t::array: {
            Value::Array a;
            for (auto& e : j) a.push_back(valueFromJson(e));
            return a;
        }
        case nlohmann::json::value_t::object: {
            Value::Object o;
            for (auto& [k, v] : j.items()) o[k] = valueFromJson(v);
            return o;
        }
        default: return {};
    }
}

nlohmann::json jsonFromValue(const Value& v) {
    if (v.isBool()) return v.asBool();
    // Asked before isNumber, so that a whole number stays one: 3 is written as 3, not 3.0.
    if (v.isInteger()) return v.asInteger();
    if (v.isNumber()) return v.asNumber();
    if (v.isString()) return v.asString();
    if (v.isArray()) {
        auto a = nlohmann::json::array();
        for (auto& e : v.asArray()) a.push_back(jsonFromValue(e));
        return a;
    }
    if (v.isObject()) {
        auto o = nlohmann::json::object();
        for (auto& [k, e] : v.asObject()) o[k] = jsonFromValue(e);
        return o;
    }
    return nullptr;
}

nlohmann::json parseJsonFile(const std::string& text, const std::string& file) {
    // Checked on the raw text before anything is built, since valueFromJson calls itself once more
    // for each level of nesting.
    if (auto where = jsonNestingTooDeep(text)) throw SceneError(file + ": " + jsonNestingProblem(*where));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // The library puts its own prefix and position before these words; cutting there leaves
        // one position in the message, the one textPosition works out from the byte offset.
        auto detail = what.find("syntax error");
        throw SceneError(file + ": syntax error at " + textPosition(text, e.byte) + ": " +
                         (detail == std::string::npos ? what : what.substr(detail)));
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double (1e999) is refused while parsing, but not as a syntax error.
        throw SceneError(file + ": " + e.what());
    }
}

std::string readTextFile(const std::string& path) {
    // With an error code a missing file does not throw here but falls through to the open below,
    // which reports it as a SceneError.
    std::error_code error;
    auto bytes = std::filesystem::file_size(path, error);
    if (!error && bytes > limits::largestFileBytes)
        throw SceneError(path + ": the file is " + std::to_string(bytes >> 20) + " MB, over the " +
                         std::to_string(limits::largestFileBytes >> 20) + " MB a content file may have");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path + ": cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json readJsonFile(const std::string& path) { return parseJsonFile(readTextFile(path), path); }

}  // namespace freerun
