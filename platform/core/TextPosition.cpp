/*
 * Turns a byte offset into a line and column by counting the line breaks before it.
 */
#include "platform/core/TextPosition.h"

#include <algorithm>

namespace freerun {

std::string textPosition(std::string_view text, std::size_t byte) {
    std::string_view before = text.substr(0, std::min(byte > 0 ? byte - 1 : 0, text.size()));
    auto line = 1 + std::count(before.begin(), before.end(), '\n');
    auto lastBreak = before.rfind('\n');
    auto column = before.size() - (lastBreak == std::string_view::npos ? 0 : lastBreak + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace freerun
