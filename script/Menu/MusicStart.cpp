/*
 * Fires a button's click event once from onStart, so its listeners run as if it had been pressed.
 */
#include "script/Menu/MusicStart.h"

#include "platform/ui/Button.h"

namespace freerun {

const FieldTable& MusicStart::fields() {
    static const FieldTable table = FieldTable::of<MusicStart>("MusicStart", [](auto& t) {
        t.field("push_button", &MusicStart::push_button).required();
    });
    return table;
}

void MusicStart::onStart() { push_button->onClick.fire(); }

}  // namespace freerun
