#pragma once

#include <string>
#include <string_view>

namespace freerun {

/// Decodes UTF-8 into UTF-16, as fonts measure and lay text out. Each maximal ill-formed part (a
/// stray byte, a sequence cut short, an overlong form, an encoded surrogate) becomes one U+FFFD,
/// as the Unicode standard recommends.
std::u16string toUtf16(std::string_view utf8);

}  // namespace freerun
