/*
 * Reads the saved car and course once at start and makes at most one copy of the NA1 template, at
 * a pose chosen from them. onStart loads the two offsets and the start flags, then tests the car
 * band together with one course band after another. The matching course method hands its flag and
 * two poses to spawnByFlag, which passes one of them to spawn. The flags have to be loaded before
 * the tests, since the course methods read them from the members.
 */
#include "script/run/Trush/NA1spawn.h"

#include "platform/scenes/SceneLoader.h"

namespace freerun {

const FieldTable& NA1spawn::fields() {
    static const FieldTable table = FieldTable::of<NA1spawn>("NA1spawn", [](auto& t) {
        t.field("NA1", &NA1spawn::NA1).required()
            .state("cc1", &NA1spawn::cc1)
            .state("nc1", &NA1spawn::nc1)
            .state("sc1", &NA1spawn::sc1)
            .state("cc2_1", &NA1spawn::cc2_1)
            .state("ur1", &NA1spawn::ur1)
            .state("br1", &NA1spawn::br1)
            .state("na1", &NA1spawn::na1)
            .state("course", &NA1spawn::course)
            .op("NA1cc", &NA1spawn::NA1cc)
            .op("NA1nc", &NA1spawn::NA1nc)
            .op("NA1cc2", &NA1spawn::NA1cc2)
            .op("NA1sc", &NA1spawn::NA1sc)
            .op("NA1ur", &NA1spawn::NA1ur)
            .op("NA1br", &NA1spawn::NA1br);
    });
    return table;
}

// The car and course are the selection lists' scroll offsets, each choice a band of offsets; in
// this generation the NA1 car is the band -200..-100. The start flags are saved as integers.
void NA1spawn::onStart() {
    SaveStore& store = engine().store();
    na1 = store.loadFloat("CarSelect", 0);
    course = store.loadFloat("CourseSelect", 0);
    // A missing key leaves the flag at its initial 0, which picks the flag-0 start.
    if (store.hasKey("Cc1")) cc1 = static_cast<float>(store.loadInt("Cc1"));
    if (store.hasKey("Nc1i")) nc1 = static_cast<float>(store.loadInt("Nc1i"));
    if (store.hasKey("Sc1i")) sc1 = static_cast<float>(store.loadInt("Sc1i"));
    if (store.hasKey("Cc2_1i")) cc2_1 = static_cast<float>(store.loadInt("Cc2_1i"));
    if (store.hasKey("Ur1i")) ur1 = static_cast<float>(store.loadInt("Ur1i"));
    if (store.hasKey("Br1i")) br1 = static_cast<float>(store.loadInt("Br1i"));

    // Bounds are strict and the course bands don't overlap, so no more than one line acts, and an
    // offset on an edge or in a gap makes no car. With CarSelect -150 and no saved course, 0 lies
    // in -10..10 and NA1cc runs; cc1 at 0 then gives the start at x 719.7.
    if (-200 < na1 && na1 < -100 && -10 < course && course < 10) NA1cc();
    if (-200 < na1 && na1 < -100 && -400 < course && course < -200) NA1nc();
    // This band has a single start and no flag.
    if (-200 < na1 && na1 < -100 && -650 < course && course < -550) spawn({-4229.7f, 199.9f, 861}, {0, 90, 0});
    if (-200 < na1 && na1 < -100 && 850 < course && course < 950) NA1cc2();
    if (-200 < na1 && na1 < -100 && -950 < course && course < -850) NA1sc();
    if (-200 < na1 && na1 < -100 && 500 < course && course < 700) NA1ur();
    if (-200 < na1 && na1 < -100 && 250 < course && course < 400) NA1br();
}

void NA1spawn::NA1cc() {
    spawnByFlag(cc1, {361, 71.1f, -3.7f}, {0, 90, 0}, {719.7f, 60.25f, 27.6f}, {0, -90, 0});
}
void NA1spawn::NA1nc() {
    spawnByFlag(nc1, {2333, 156.8f, -1610.3f}, {0, -90, 0}, {794, 155.9f, -1610.82f}, {0, 96, 0});
}
void NA1spawn::NA1cc2() {
    spawnByFlag(cc2_1, {-265, 113.9f, 8087}, {4, 40, 0}, {-231, 224.5f, 6650}, {0, 60, 0});
}
void NA1spawn::NA1sc() {
    spawnByFlag(sc1, {4206, 170, 2273}, {0, 40, 0}, {5133, 170.1f, 3438}, {0, -140, 0});
}
void NA1spawn::NA1ur() {
    spawnByFlag(ur1, {-874, 116.3f, 6495}, {-3.2f, 146, 0}, {-731, 129.2f, 6215.2f}, {0, -35, 0});
}
void NA1spawn::NA1br() {
    spawnByFlag(br1, {-1229, 68.2f, 8685}, {0, -90, 0}, {-6081, 161.45f, 2023}, {0, -91, 0});
}

void NA1spawn::spawn(Vec3 position, Vec3 rotation) { engine().scenes().instantiate(NA1.name, position, rotation); }

void NA1spawn::spawnByFlag(float flag, Vec3 onPosition, Vec3 onRotation, Vec3 offPosition, Vec3 offRotation) {
    // A flag other than 0 or 1 makes no car.
    if (flag == 1) spawn(onPosition, onRotation);
    if (flag == 0) spawn(offPosition, offRotation);
}

}  // namespace freerun
