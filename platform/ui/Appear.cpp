/*
 * Times a fade on the unscaled clock: enabling stamps the start, and progress() works the rest out
 * from that stamp on demand.
 */
#include "platform/ui/Appear.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace freerun {

const FieldTable& Appear::fields() {
    static const FieldTable table = FieldTable::of<Appear>("Appear", [](auto& t) {
        t.field("seconds", &Appear::seconds).range(0, 10).field("rise", &Appear::rise).range(-1000, 1000);
    });
    return table;
}

void Appear::onEnabled() { shownAt_ = engine().time().unscaledTime(); }

float Appear::progress() const {
    if (seconds <= 0) return 1;
    const float t = std::clamp(static_cast<float>((engine().time().unscaledTime() - shownAt_) / seconds), 0.0f, 1.0f);
    // Eases out, quick first and slow at the end: t = 0.5 gives 1 - 0.5 * 0.5 = 0.75.
    return 1 - (1 - t) * (1 - t);
}

}  // namespace freerun
