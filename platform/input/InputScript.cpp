#include "platform/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/input/Keyboard.h"

namespace freerun {

namespace {

using nlohmann::json;

/// Each kind: its key, what that key holds, and the other keys it takes (required or not).
struct KindRule {
    InputEventKind kind;
    std::map<std::string, bool> extras;  // key → required
};

const std::map<std::string, KindRule>& rules() {
    static const std::map<std::string, KindRule> r{
        {"key", {InputEventKind::Key, {{"down", true}}}},
        {"press", {InputEventKind::Press, {}}},
        {"release", {InputEventKind::Release, {}}},
        {"click", {InputEventKind::Click, {}}},
        {"toggle", {InputEventKind::Toggle, {{"on", true}}}},
        {"slider", {InputEventKind::Slider, {{"value", true}}}},
        {"scroll", {InputEventKind::Scroll, {{"to", true}}}},
        {"call", {InputEventKind::Call, {{"object", false}, {"arg", false}}}},
    };
    return r;
}

InputEvent readEvent(const json& j, const std::string& place) {
    auto fail = [&](const std::string& problem) { throw InputScriptError(place + ": " + problem); };
    if (!j.is_object()) fail("an event must be a JSON object");
    if (!j.contains("at") || !j["at"].is_number()) fail("needs \"at\", a time in seconds");
    InputEvent e;
    e.at = j["at"].get<double>();
    if (e.at < 0) fail("\"at\" must not be negative");

    const KindRule* rule = nullptr;
    std::string kindKey;
    for (auto& [key, value] : j.items()) {
        auto it = rules().find(key);
        if (it == rules().end()) continue;
        if (rule) fail("has both \"" + kindKey + "\" and \"" + key + "\"; an event is one kind");
        rule = &it->second;
        kindKey = key;
    }
    if (!rule) fail("needs one of \"key\", \"press\", \"release\", \"click\", \"toggle\", \"slider\", \"scroll\", \"call\"");
    e.kind = rule->kind;
    for (auto& [key, value] : j.items())
        if (key != "at" && key != kindKey && !rule->extras.count(key))
            fail("unknown key \"" + key + "\" for a " + kindKey + " event");
    for (auto& [key, required] : rule->extras)
        if (required && !j.contains(key)) fail("a " + kindKey + " event needs \"" + key + "\"");

    const json& main = j[kindKey];
    if (!main.is_string()) fail("\"" + kindKey + "\" must be a string");
    std::string text = main.get<std::string>();
    switch (e.kind) {
        case InputEventKind::Key:
            if (!Keyboard::isKnownKey(text)) fail("unknown key name \"" + text + "\"");
            if (!j["down"].is_boolean()) fail("\"down\" must be true or false");
            e.target = text;
            e.flag = j["down"].get<bool>();
            break;
        case InputEventKind::Call: {
            auto dot = text.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == text.size() || text.find('.', dot + 1) != std::string::npos)
                fail("\"call\" must be \"Type.Operation\", got \"" + text + "\"");
            e.target = text.substr(0, dot);
            e.operation = text.substr(dot + 1);
            if (j.contains("object")) {
                if (!j["object"].is_string() || j["object"].get<std::string>().rfind('/', 0) != 0)
                    fail("\"object\" must be an object path such as \"/Car\"");
                e.object = j["object"].get<std::string>();
            }
            if (j.contains("arg")) {
                if (!j["arg"].is_number()) fail("\"arg\" must be a number");
                e.arg = j["arg"].get<float>();
            }
            break;
        }
        default:
            if (text.rfind('/', 0) != 0) fail("\"" + kindKey + "\" must be an object path such as \"/Canvas/Start\"");
            e.target = text;
            if (e.kind == InputEventKind::Toggle) {
                if (!j["on"].is_boolean()) fail("\"on\" must be true or false");
                e.flag = j["on"].get<bool>();
            }
            if (e.kind == InputEventKind::Slider || e.kind == InputEventKind::Scroll) {
                const char* key = e.kind == InputEventKind::Slider ? "value" : "to";
                if (!j[key].is_number()) fail(std::string("\"") + key + "\" must be a number");
                e.value = j[key].get<float>();
            }
    }
    return e;
}

}  // namespace

InputScript InputScript::parse(std::string_view jsonText, const std::string& sourceName) {
    json j;
    try {
        j = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        std::size_t offset = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, jsonText.size());
        auto line = 1 + std::count(jsonText.begin(), jsonText.begin() + static_cast<long>(offset), '\n');
        auto lineStart = jsonText.rfind('\n', offset == 0 ? 0 : offset - 1);
        auto column = offset - (lineStart == std::string_view::npos || offset == 0 ? 0 : lineStart + 1) + 1;
        throw InputScriptError(sourceName + ": not valid JSON at line " + std::to_string(line) + ", column " +
                               std::to_string(column));
    }
    if (!j.is_array()) throw InputScriptError(sourceName + ": an input script is a JSON array of events");
    InputScript script;
    for (std::size_t i = 0; i < j.size(); ++i)
        script.events_.push_back(readEvent(j[i], sourceName + ": events[" + std::to_string(i) + "]"));
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.at < b.at; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(path + ": cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

std::vector<InputEvent> InputScript::takeDue(double time) {
    std::vector<InputEvent> due;
    while (next_ < events_.size() && events_[next_].at <= time) due.push_back(events_[next_++]);
    return due;
}

}  // namespace freerun
