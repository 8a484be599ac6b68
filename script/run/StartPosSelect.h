#pragma once

#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace freerun {

class Rigidbody;

/// Puts the player's car at the course start the selection screen saved, and at any of the
/// thirteen starts while its letter key is held. Only the body's pose changes, never its velocity.
class StartPosSelect final : public Behaviour<StartPosSelect> {
public:
    static const FieldTable& fields();

    /// One of the thirteen course starts: its placement's name, where the car stands and its yaw
    /// in degrees, as the placements use them.
    struct Start {
        const char* name;
        Vec3 position;
        float yaw;
    };
    /// The thirteen starts in the order of their keys (S, D, F, G, H, J, K, L, X, C, V, B, N).
    static const std::array<Start, 13>& starts();

    /// The two branch starts of the CC course (keys S, D).
    void CCtoSouth();
    void CCtoUrbanLoop();
    /// The two branch starts of the NC course (keys F, G).
    void NCtoCentral();
    void NCtoSouth();
    /// The one start of the East course (key H).
    void East();
    /// The two branch starts of the SC course (keys J, K).
    void SCtoBay();
    void SCtoCC2();
    /// The two branch starts of the NewCC course (keys L, X).
    void NewCCtoUR();
    void NewCCtoEx();
    /// The loop's clockwise and counter-clockwise starts (keys C, V).
    void LoopToClock();
    void LoopToCclock();
    /// The two branch starts of the BR course (keys B, N).
    void BRtoCentral();
    void BRtoNewCentral();

protected:
    void onStart() override;
    void onStep() override;

private:
    /// Sets the body's position, then its heading as a yaw alone.
    void place(const Start& start);

    Ref<Rigidbody> rb;
    float CarPos = 0;
    float CCtoggle = 0;
    float NCtoggle = 0;
    float SCtoggle = 0;
    float NewCCtoggle = 0;
    float LOOPtoggle = 0;
    float BRtoggle = 0;
};

}  // namespace freerun
