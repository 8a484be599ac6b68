/*
 * Turns the JSON text of an input script into a list of events sorted by time, then hands them out
 * as a clock advances. load reads the file and passes its text to parse, which runs an EventReader
 * over each array element. The reader finds the event's kind in a rule table, checks the fields
 * against that rule, and only then reads them by type. The first problem found throws
 * InputScriptError, so a script is either read whole or not at all. After that, takeDue moves a
 * cursor through the sorted list and gives each event out once.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/ContentLimits.h"
#include "platform/core/JsonNesting.h"
#include "platform/core/TextPosition.h"
#include "platform/input/Keyboard.h"
#include "platform/scenes/JsonValue.h"

namespace freerun {

namespace {

using nlohmann::json;

/// An event kind: the field that names it, and the other fields it takes.
struct KindRule {
    const char* name;
    InputEventKind kind;
    // Slots a rule leaves unfilled are null pointers, so code that walks these two arrays must
    // test each entry before comparing or using it.
    std::array<const char*, 3> required;
    std::array<const char*, 2> optional;
};

// The single source for which fields an event may have. No extra field here shares its name with a
// kind; if one did, kindRule would see two kinds in a valid event. A new kind also needs a case in
// read and a place in kindList.
constexpr std::array<KindRule, 10> kindRules{{
    {"key", InputEventKind::Key, {"down"}, {}},
    {"press", InputEventKind::Press, {}, {}},
    {"release", InputEventKind::Release, {}, {}},
    {"click", InputEventKind::Click, {}, {}},
    {"toggle", InputEventKind::Toggle, {"on"}, {}},
    {"slider", InputEventKind::Slider, {"value"}, {}},
    {"scroll", InputEventKind::Scroll, {"to"}, {}},
    {"call", InputEventKind::Call, {}, {"object", "arg"}},
    {"set", InputEventKind::Set, {"component", "field", "value"}, {}},
    {"focus", InputEventKind::Focus, {}, {}},
}};

constexpr const char* kindList = "key, press, release, click, toggle, slider, scroll, call, set or focus";

// The result points into the constant table, so it stays valid for the whole run.
const KindRule* findKind(const std::string& name) {
    auto it = std::find_if(kindRules.begin(), kindRules.end(), [&](const KindRule& r) { return name == r.name; });
    return it == kindRules.end() ? nullptr : &*it;
}

// Besides the rule's own lists, "at" and the field that names the kind are accepted in an event.
// For a key event that makes "at", "key" and "down".
bool takes(const KindRule& rule, const std::string& field) {
    auto named = [&](const char* f) { return f && field == f; };
    if (field == "at" || field == rule.name) return true;
    return std::any_of(rule.required.begin(), rule.required.end(), named) ||
           std::any_of(rule.optional.begin(), rule.optional.end(), named);
}

/// Reads one element of the script's array; every complaint is prefixed with `place`.
class EventReader {
public:
    EventReader(const json& element, std::string place) : element_(element), place_(std::move(place)) {}

    // The order matters: the element must be an object before its fields are searched, and
    // checkFields must pass before the switch, whose helpers fetch required fields with at() and
    // do not test for presence.
    InputEvent read() const {
        if (!element_.is_object()) fail("an event must be a JSON object");
        InputEvent e;
        e.at = time();
        const KindRule& rule = kindRule();
        checkFields(rule);
        e.kind = rule.kind;
        switch (rule.kind) {
            case InputEventKind::Key:
                e.target = text("key");
                if (!Keyboard::isKnownKey(e.target)) fail("unknown key name \"" + e.target + "\"");
                e.flag = boolean("down");
                break;
            case InputEventKind::Call: readCall(e); break;
            case InputEventKind::Set:
                e.target = objectPath("set");
                e.component = name("component");
                e.field = name("field");
                e.fieldValue = valueFromJson(element_.at("value"));
                break;
            case InputEventKind::Toggle:
                e.target = objectPath("toggle");
                e.flag = boolean("on");
                break;
            case InputEventKind::Slider:
                e.target = objectPath("slider");
                e.value = number("value");
                break;
            case InputEventKind::Scroll:
                e.target = objectPath("scroll");
                e.value = number("to");
                break;
            case InputEventKind::Focus: e.flag = boolean("focus"); break;
            case InputEventKind::Press:
            case InputEventKind::Release:
            // For these kinds the field naming the kind also holds the widget's path, so rule.name
            // serves all three.
            case InputEventKind::Click: e.target = objectPath(rule.name); break;
        }
        return e;
    }

private:
    // Being noreturn lets callers go on as if the check had passed, and lets kindRule end in a
    // call to it without a return.
    [[noreturn]] void fail(const std::string& problem) const { throw InputScriptError(place_ + ": " + problem); }

    double time() const {
        auto at = element_.find("at");
        if (at == element_.end()) fail("needs \"at\", a time in seconds");
        if (!at->is_number()) fail("\"at\" must be a number of seconds");
        double seconds = at->get<double>();
        if (seconds < 0) fail("\"at\" must not be negative");
        if (seconds > limits::longestRunSeconds)
            fail("\"at\" must be at most " + std::to_string(static_cast<long>(limits::longestRunSeconds)) +
                 " s, a day of play");
        return seconds;
    }

    // Finds the kind from the field names alone. An unrecognised field is only remembered, since
    // it may belong to a kind met later in the loop; it is reported here only if no kind turns up.
    // So {"at": 1, "clik": "/A"} gives unknown event kind "clik", while a stray field beside a
    // real kind is left to checkFields.
    const KindRule& kindRule() const {
        const KindRule* rule = nullptr;
        std::string stranger;
        for (const auto& [field, value] : element_.items()) {
            if (const KindRule* r = findKind(field)) {
                if (rule) fail("has both \"" + std::string(rule->name) + "\" and \"" + field + "\"; an event has one kind");
                rule = r;
            } else if (field != "at" && stranger.empty()) {
                stranger = field;
            }
        }
        if (rule) return *rule;
        if (!stranger.empty()) fail("unknown event kind \"" + stranger + "\" (expected " + kindList + ")");
        fail(std::string("has no event kind (expected ") + kindList + ")");
    }

    // Unexpected fields are reported before missing ones, so a misspelt required field is named as
    // it was written: "dwon" in a key event is complained of before the absent "down".
    void checkFields(const KindRule& rule) const {
        for (const auto& [field, value] : element_.items())
            if (!takes(rule, field)) fail("unexpected field \"" + field + "\" in a " + rule.name + " event");
        for (const char* required : rule.required)
            if (required && !element_.contains(required))
                fail(std::string("a ") + rule.name + " event needs \"" + required + "\"");
    }

    void readCall(InputEvent& e) const {
        std::string name = text("call");
        auto dot = name.find('.');
        // Exactly one dot is accepted, with text on both sides. "Door.Open" has its dot at 4 and
        // splits into "Door" and "Open"; ".Open", "Door." and "A.B.C" are refused.
        if (dot == 0 || dot == std::string::npos || dot + 1 == name.size() || name.find('.', dot + 1) != std::string::npos)
            fail("\"call\" must be \"Type.Operation\", got \"" + name + "\"");
        e.target = name.substr(0, dot);
        e.operation = name.substr(dot + 1);
        // Left unset when absent, which makes the call go to every instance instead of one object.
        if (element_.contains("object")) e.object = objectPath("object");
        if (element_.contains("arg")) e.arg = valueFromJson(element_.at("arg"));
    }

    std::string text(const char* field) const {
        const json& v = element_.at(field);
        if (!v.is_string()) fail("\"" + std::string(field) + "\" must be a string");
        return v.get<std::string>();
    }

    std::string name(const char* field) const {
        std::string value = text(field);
        if (value.empty()) fail("\"" + std::string(field) + "\" must not be empty");
        return value;
    }

    // Only the leading slash is checked here; whether such an object exists is not known at this
    // point.
    std::string objectPath(const char* field) const {
        std::string path = text(field);
        if (!path.starts_with('/'))
            fail("\"" + std::string(field) + "\" must be an object path starting with \"/\", got \"" + path + "\"");
        return path;
    }

    bool boolean(const char* field) const {
        const json& v = element_.at(field);
        if (!v.is_boolean()) fail("\"" + std::string(field) + "\" must be true or false");
        return v.get<bool>();
    }

    float number(const char* field) const {
        const json& v = element_.at(field);
        if (!v.is_number()) fail("\"" + std::string(field) + "\" must be a number");
        double d = v.get<double>();
        // Tested while still a double, because converting a value beyond float's range is
        // undefined. 1e39 is refused, as float ends near 3.4e38.
        if (std::abs(d) > std::numeric_limits<float>::max()) fail("\"" + std::string(field) + "\" is out of range");
        return static_cast<float>(d);
    }

    // A reference, not a copy: the parsed document must outlive the reader. parse keeps to this by
    // using each reader within one expression.
    const json& element_;
    std::string place_;
};

/// The parser's own wording, without its exception tag and position.
std::string reason(const json::exception& e) {
    std::string_view text = e.what();
    if (auto tagEnd = text.find("] "); tagEnd != std::string_view::npos) text.remove_prefix(tagEnd + 2);
    if (text.starts_with("parse error"))
        if (auto colon = text.find(": "); colon != std::string_view::npos) text.remove_prefix(colon + 2);
    return std::string(text);
}

}  // namespace

InputScript InputScript::parse(std::string_view jsonText, const std::string& sourceName) {
    // Works on the raw text, so a document nested too deeply is refused before any tree is built.
    if (auto where = jsonNestingTooDeep(jsonText))
        throw InputScriptError(sourceName + ": " + jsonNestingProblem(*where));
    json document;
    try {
        document = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        // This handler has to stand before the one for the base class, which would otherwise catch
        // parse errors too. Only parse_error carries the byte offset; other failures, such as a
        // number too large for a double, are reported without a position.
        throw InputScriptError(sourceName + ": not valid JSON at " + textPosition(jsonText, e.byte) + ": " + reason(e));
    } catch (const json::exception& e) {
        throw InputScriptError(sourceName + ": not valid JSON: " + reason(e));
    }
    if (!document.is_array()) throw InputScriptError(sourceName + ": an input script must be a JSON array of events");
    InputScript script;
    script.events_.reserve(document.size());
    // The index in a message counts from 0 in file order, since sorting comes only afterwards.
    for (std::size_t i = 0; i < document.size(); ++i)
        script.events_.push_back(EventReader(document[i], sourceName + ": events[" + std::to_string(i) + "]").read());
    // takeDue stops at the first event still to come, so it relies on this order. The sort must be
    // stable: a key's down and up at the same time would otherwise be free to swap.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.at < b.at; });
    return script;
}

InputScript InputScript::load(const std::filesystem::path& path) {
    auto unreadable = [&] { return InputScriptError(path.string() + ": cannot read file"); };
    std::error_code error;
    auto bytes = std::filesystem::file_size(path, error);
    // Refuses a large file before reading it. If the size cannot be had, the check is skipped and
    // opening the file decides. The shift by 20 divides by 1048576, rounding down.
    if (!error && bytes > limits::largestFileBytes)
        throw InputScriptError(path.string() + ": the file is " + std::to_string(bytes >> 20) + " MB, over the " +
                               std::to_string(limits::largestFileBytes >> 20) + " MB an input script may have");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw unreadable();
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        throw unreadable();  // a directory, or a read error part-way
    }
    if (in.bad()) throw unreadable();
    return parse(text, path.string());
}

// With events at 0.5, 0.5 and 3, a call with 1 returns the first two and leaves next_ at 2; a call
// with 2 then returns nothing. Events are copied out, so events() still lists them all.
std::vector<InputEvent> InputScript::takeDue(double unscaledTime) {
    std::vector<InputEvent> due;
    while (next_ < events_.size() && events_[next_].at <= unscaledTime) due.push_back(events_[next_++]);
    return due;
}

}  // namespace freerun
