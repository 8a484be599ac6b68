#pragma once

namespace freerun {

/// The tuning every earlier controller generation shares. These generations name their limits the
/// other way round from the current controllers: MaxPower caps the speed, MaxSpeed the drive
/// strength.
struct EarlierDriveTuning {
    /// Growth of f_force per second of driving.
    float f_accel = 500;
    float Hundle = 130;
    /// Drive strength; kept between steps and never reset.
    float f_force = 300;
    /// Bound on the size of f_force.
    float MaxSpeed = 1000;
    /// Rate per second at which the velocity swings to the facing.
    float DriftReturn = 0.8f;
    /// Turn rate, steering bound, or nothing, by generation.
    float MaxHundle = 115;
    /// Driving pushes only below this speed, in m/s.
    float MaxPower = 80;
    float IdlePitch = 0;
    float mmPitch = 1;
    /// Scale of the engine pitch's rise with speed, where a generation sets one.
    float modifier = 0;
};

}  // namespace freerun
