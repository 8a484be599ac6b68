/*
 * Measures bracket depth in one flat pass over the text, so the check itself does not recurse
 * however deep the input nests.
 */
#include "platform/core/JsonNesting.h"

#include "platform/core/TextPosition.h"

namespace freerun {

std::optional<std::string> jsonNestingTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Level 100 still passes; the bracket opening level 101 is reported.
            if (++depth > maxJsonNesting) return textPosition(text, i + 1);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

std::string jsonNestingProblem(const std::string& where) {
    return "arrays and objects nest deeper than " + std::to_string(maxJsonNesting) + " levels at " + where;
}

}  // namespace freerun
