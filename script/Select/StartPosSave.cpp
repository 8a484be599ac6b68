/*
 * Keeps a set of 1-or-0 start flags in the save store, with no copy in the object itself. The
 * screen's start writes 1 under every key, and after that each switch operation overwrites a
 * single key, so the store holds the latest choice at any moment. Both routes end in save.
 */
#include "script/Select/StartPosSave.h"

namespace freerun {

const FieldTable& StartPosSave::fields() {
    // The table is a function-local static: the first call builds it and later calls return the
    // same one.
    static const FieldTable table = FieldTable::of<StartPosSave>("StartPosSave", [](auto& t) {
        t.op("cc1ON", &StartPosSave::cc1ON)
            .op("cc1OFF", &StartPosSave::cc1OFF)
            .op("nc1iON", &StartPosSave::nc1iON)
            .op("nc1iOFF", &StartPosSave::nc1iOFF)
            .op("sc1iON", &StartPosSave::sc1iON)
            .op("sc1iOFF", &StartPosSave::sc1iOFF)
            .op("cc2_1iON", &StartPosSave::cc2_1iON)
            .op("cc2_1iOFF", &StartPosSave::cc2_1iOFF)
            .op("ur1iON", &StartPosSave::ur1iON)
            .op("ur1iOFF", &StartPosSave::ur1iOFF)
            .op("br1iON", &StartPosSave::br1iON)
            .op("br1iOFF", &StartPosSave::br1iOFF);
    });
    return table;
}

// Every visit to the screen begins with all starts allowed. "Cc2_2i" has no switch of its own,
// so it stays at 1.
void StartPosSave::onStart() {
    // The switches below spell these keys again; a spelling that differed would write a separate
    // key and leave this 1 standing.
    for (const char* key : {"Cc1", "Nc1i", "Sc1i", "Cc2_1i", "Cc2_2i", "Ur1i", "Br1i"}) save(key, 1);
}

void StartPosSave::cc1ON() { save("Cc1", 1); }
void StartPosSave::cc1OFF() { save("Cc1", 0); }
void StartPosSave::nc1iON() { save("Nc1i", 1); }
void StartPosSave::nc1iOFF() { save("Nc1i", 0); }
void StartPosSave::sc1iON() { save("Sc1i", 1); }
void StartPosSave::sc1iOFF() { save("Sc1i", 0); }
void StartPosSave::cc2_1iON() { save("Cc2_1i", 1); }
void StartPosSave::cc2_1iOFF() { save("Cc2_1i", 0); }
void StartPosSave::ur1iON() { save("Ur1i", 1); }
void StartPosSave::ur1iOFF() { save("Ur1i", 0); }
void StartPosSave::br1iON() { save("Br1i", 1); }
void StartPosSave::br1iOFF() { save("Br1i", 0); }

void StartPosSave::save(const char* key, int flag) { engine().store().saveInt(key, flag); }

}  // namespace freerun
