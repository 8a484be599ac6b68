#pragma once

#include <string>

namespace freerun {

/// A component that shows texts on the label beside it in its own way (a marquee that scrolls
/// what does not fit, say). Whoever puts a text on such a label gives it to the display instead.
class TextDisplay {
public:
    virtual ~TextDisplay() = default;
    virtual void SetText(std::string text) = 0;
};

}  // namespace freerun
