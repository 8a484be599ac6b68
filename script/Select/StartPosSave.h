#pragma once

#include "platform/core/Behaviour.h"

namespace freerun {

/// The selection screen's start flags: all seven set to 1 as the screen starts, then one at a
/// time through the ON and OFF operations the scene binds to its controls.
class StartPosSave final : public Behaviour<StartPosSave> {
public:
    static const FieldTable& fields();

    /// Each saves the integer 1 (ON) or 0 (OFF) under its one flag key.
    void cc1ON();
    void cc1OFF();
    void nc1iON();
    void nc1iOFF();
    void sc1iON();
    void sc1iOFF();
    void cc2_1iON();
    void cc2_1iOFF();
    void ur1iON();
    void ur1iOFF();
    void br1iON();
    void br1iOFF();

protected:
    void onStart() override;

private:
    void save(const char* key, int flag);
};

}  // namespace freerun
