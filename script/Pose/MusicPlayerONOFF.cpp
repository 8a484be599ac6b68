/*
 * Copies the toggle's state onto the player object's active flag each time "M_PlayerONOFF" runs.
 * Nothing here runs it at start, so until then the object keeps the active state it already has.
 */
#include "script/Pose/MusicPlayerONOFF.h"

#include "platform/ui/Toggle.h"

namespace freerun {

const FieldTable& MusicPlayerONOFF::fields() {
    static const FieldTable table = FieldTable::of<MusicPlayerONOFF>("MusicPlayerONOFF", [](auto& t) {
        t.field("MusicPlayer", &MusicPlayerONOFF::MusicPlayer).required()
            .field("PlayerButton", &MusicPlayerONOFF::PlayerButton).required()
            .op("M_PlayerONOFF", &MusicPlayerONOFF::M_PlayerONOFF);
    });
    return table;
}

void MusicPlayerONOFF::M_PlayerONOFF() { MusicPlayer->setActive(PlayerButton->isOn); }

}  // namespace freerun
