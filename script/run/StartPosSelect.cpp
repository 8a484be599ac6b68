/*
 * Puts a car's body at one of thirteen fixed poses. At start a saved scroll offset selects the
 * course and, where a course has two starts, a saved 1 or 0 selects between them; after that, each
 * step lets held letter keys repeat any of the placements. Both routes go through the same small
 * methods, which take a row of one shared table by number and hand it to place. The body is
 * fetched in onStart, so no placement may run before that.
 */
#include "script/run/StartPosSelect.h"

#include <utility>

#include "platform/physics/Rigidbody.h"

namespace freerun {

// The table is built once, at the first call. Its names are plain strings, so renaming a member in
// C++ leaves the registered name as it was until the string is changed too.
const FieldTable& StartPosSelect::fields() {
    static const FieldTable table = FieldTable::of<StartPosSelect>("StartPosSelect", [](auto& t) {
        t.state("rb", &StartPosSelect::rb)
            .state("CarPos", &StartPosSelect::CarPos)
            .state("CCtoggle", &StartPosSelect::CCtoggle)
            .state("NCtoggle", &StartPosSelect::NCtoggle)
            .state("SCtoggle", &StartPosSelect::SCtoggle)
            .state("NewCCtoggle", &StartPosSelect::NewCCtoggle)
            .state("LOOPtoggle", &StartPosSelect::LOOPtoggle)
            .state("BRtoggle", &StartPosSelect::BRtoggle)
            .template needs<Rigidbody>()
            .op("CCtoSouth", &StartPosSelect::CCtoSouth)
            .op("CCtoUrbanLoop", &StartPosSelect::CCtoUrbanLoop)
            .op("NCtoCentral", &StartPosSelect::NCtoCentral)
            .op("NCtoSouth", &StartPosSelect::NCtoSouth)
            .op("East", &StartPosSelect::East)
            .op("SCtoBay", &StartPosSelect::SCtoBay)
            .op("SCtoCC2", &StartPosSelect::SCtoCC2)
            .op("NewCCtoUR", &StartPosSelect::NewCCtoUR)
            .op("NewCCtoEx", &StartPosSelect::NewCCtoEx)
            .op("LoopToClock", &StartPosSelect::LoopToClock)
            .op("LoopToCclock", &StartPosSelect::LoopToCclock)
            .op("BRtoCentral", &StartPosSelect::BRtoCentral)
            .op("BRtoNewCentral", &StartPosSelect::BRtoNewCentral);
    });
    return table;
}

// The saved course is the course list's scroll offset, so each course owns a band of offsets; an
// offset on a band's edge or between bands leaves the car where the scene authored it. Each toggle
// is read even when its course is not the chosen one, and only exactly 1 or 0 picks a branch.
void StartPosSelect::onStart() {
    // Fetched before anything else because every placement below writes through it.
    rb = getComponent<Rigidbody>();
    SaveStore& store = engine().store();
    // Without a saved offset CarPos stays as it was, and its initial 0 lies inside the CC band, so
    // a store without this key still leads to a CC start.
    if (store.hasKey("CourseSelect")) CarPos = store.loadFloat("CourseSelect", 0);

    // A toggle is loaded only when its key exists; otherwise the member's initial 0 stands and
    // picks the second branch. With an empty store, CarPos 0 and CCtoggle 0 lead to CCtoUrbanLoop.
    if (store.hasKey("CCtoggle")) CCtoggle = store.loadFloat("CCtoggle", 1);
    if (-50 < CarPos && CarPos < 50 && CCtoggle == 1) CCtoSouth();
    if (-50 < CarPos && CarPos < 50 && CCtoggle == 0) CCtoUrbanLoop();

    if (store.hasKey("NCtoggle")) NCtoggle = store.loadFloat("NCtoggle", 1);
    // The courses' bands don't overlap, so at most one placement runs in the whole method and the
    // order of the blocks doesn't matter. An offset of 1300 with NCtoggle 0 fails here and passes
    // the next test, giving NCtoSouth.
    if (1200 < CarPos && CarPos < 1400 && NCtoggle == 1) NCtoCentral();
    if (1200 < CarPos && CarPos < 1400 && NCtoggle == 0) NCtoSouth();

    // East has a single start, so the offset alone decides.
    if (2400 < CarPos && CarPos < 2600) East();

    if (store.hasKey("SCtoggle")) SCtoggle = store.loadFloat("SCtoggle", 1);
    if (3700 < CarPos && CarPos < 3900 && SCtoggle == 1) SCtoBay();
    if (3700 < CarPos && CarPos < 3900 && SCtoggle == 0) SCtoCC2();

    if (store.hasKey("NewCCtoggle")) NewCCtoggle = store.loadFloat("NewCCtoggle", 1);
    // On the negative side the lower bound is the one further from 0: -3800 is inside this band,
    // while -4000 and -3700 are both outside.
    if (-4000 < CarPos && CarPos < -3700 && NewCCtoggle == 1) NewCCtoUR();
    if (-4000 < CarPos && CarPos < -3700 && NewCCtoggle == 0) NewCCtoEx();

    if (store.hasKey("LOOPtoggle")) LOOPtoggle = store.loadFloat("LOOPtoggle", 1);
    if (-2700 < CarPos && CarPos < -2400 && LOOPtoggle == 1) LoopToClock();
    if (-2700 < CarPos && CarPos < -2400 && LOOPtoggle == 0) LoopToCclock();

    if (store.hasKey("BRtoggle")) BRtoggle = store.loadFloat("BRtoggle", 1);
    if (-1400 < CarPos && CarPos < -1100 && BRtoggle == 1) BRtoCentral();
    if (-1400 < CarPos && CarPos < -1100 && BRtoggle == 0) BRtoNewCentral();
}

// Every held key places the car in turn, so with several held the last in this order wins; a key
// held over many steps pins the car to its start.
void StartPosSelect::onStep() {
    // Listed in the order of the rows in starts(): "D" is second and calls CCtoUrbanLoop, which
    // reads row 1. A new start needs a row, a method and an entry here.
    static constexpr std::pair<const char*, void (StartPosSelect::*)()> keyed[] = {
        {"S", &StartPosSelect::CCtoSouth},   {"D", &StartPosSelect::CCtoUrbanLoop},
        {"F", &StartPosSelect::NCtoCentral}, {"G", &StartPosSelect::NCtoSouth},
        {"H", &StartPosSelect::East},        {"J", &StartPosSelect::SCtoBay},
        {"K", &StartPosSelect::SCtoCC2},     {"L", &StartPosSelect::NewCCtoUR},
        {"X", &StartPosSelect::NewCCtoEx},   {"C", &StartPosSelect::LoopToClock},
        {"V", &StartPosSelect::LoopToCclock}, {"B", &StartPosSelect::BRtoCentral},
        {"N", &StartPosSelect::BRtoNewCentral},
    };
    Keyboard& keys = engine().keyboard();
    for (const auto& [key, placement] : keyed)
        if (keys.held(key)) (this->*placement)();
}

// The row number, not the name, ties a method to its start. Inserting or moving a row sends the
// methods behind it to the wrong place unless their indices move too.
const std::array<StartPosSelect::Start, 13>& StartPosSelect::starts() {
    // Yaws needn't lie within one turn: 391 faces the same way as 31, and -267 the same way as 93.
    static constexpr std::array<Start, 13> table{{
        {"CCtoSouth", {460, 70.77f, -5.7f}, 90},
        {"CCtoUrbanLoop", {232.4f, 66.395f, 28}, -90},
        {"NCtoCentral", {2018, 156.02f, -1609}, -90},
        {"NCtoSouth", {1049.77f, 155.592f, -1622.59f}, -267},
        {"East", {-3495, 201.96f, 638}, 152},
        {"SCtoBay", {4212, 169, 2259}, 40},
        {"SCtoCC2", {5179.4f, 169.832f, 3493.8f}, 221},
        {"NewCCtoUR", {-122.2f, 109.25f, 8262}, 40},
        {"NewCCtoEx", {-227.27f, 224.22f, 6652.19f}, 59},
        {"LoopToClock", {-1750.44f, 122.75f, 3607.5f}, 391},
        {"LoopToCclock", {-1763.41f, 122.75f, 3538.58f}, 215},
        {"BRtoCentral", {-1189, 68.09f, 8685}, -90},
        {"BRtoNewCentral", {-3487.64f, 200.86f, 2204.04f}, -37},
    }};
    return table;
}

void StartPosSelect::CCtoSouth() { place(starts()[0]); }
void StartPosSelect::CCtoUrbanLoop() { place(starts()[1]); }
void StartPosSelect::NCtoCentral() { place(starts()[2]); }
void StartPosSelect::NCtoSouth() { place(starts()[3]); }
void StartPosSelect::East() { place(starts()[4]); }
void StartPosSelect::SCtoBay() { place(starts()[5]); }
void StartPosSelect::SCtoCC2() { place(starts()[6]); }
void StartPosSelect::NewCCtoUR() { place(starts()[7]); }
void StartPosSelect::NewCCtoEx() { place(starts()[8]); }
void StartPosSelect::LoopToClock() { place(starts()[9]); }
void StartPosSelect::LoopToCclock() { place(starts()[10]); }
void StartPosSelect::BRtoCentral() { place(starts()[11]); }
void StartPosSelect::BRtoNewCentral() { place(starts()[12]); }

void StartPosSelect::place(const Start& start) {
    rb->setPosition(start.position);
    // Replaces the whole rotation, with pitch and roll at 0, so a car that had tipped over stands
    // upright again.
    rb->setRotation(Quat::euler({0, start.yaw, 0}));
}

}  // namespace freerun
