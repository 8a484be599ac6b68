/*
 * Writes the selection screen's choices to the save store in two independent operations: one for
 * the three list offsets, one for the six course toggles. Neither calls the other, so a caller
 * that wants everything saved must run both. The offsets come from the registered position
 * components, not from fields of this class, and are saved as raw floats without being turned into
 * an item number.
 */
#include "script/Select/Selecter.h"

#include "platform/ui/Toggle.h"
#include "script/Select/CarPosition.h"
#include "script/Select/CoursePosition.h"
#include "script/Select/WeatherPosition.h"

namespace freerun {

const FieldTable& Selecter::fields() {
    static const FieldTable table = FieldTable::of<Selecter>("Selecter", [](auto& t) {
        t.field("weather", &Selecter::weather)
            .field("car", &Selecter::car)
            .field("course", &Selecter::course)
            .field("CC", &Selecter::CC).required()
            .field("NC", &Selecter::NC).required()
            .field("SC", &Selecter::SC).required()
            .field("NewCC", &Selecter::NewCC).required()
            .field("Loop", &Selecter::Loop).required()
            .field("BR", &Selecter::BR).required()
            .state("CarSelect", &Selecter::CarSelect)
            .state("WeatherSelect", &Selecter::WeatherSelect)
            .state("CourseSelect", &Selecter::CourseSelect)
            .op("weather_location", &Selecter::weather_location)
            .op("toggleONOFF", &Selecter::toggleONOFF);
    });
    return table;
}

// The offsets are the ones captured in the latest frame, so a save lags the screen by a frame at
// most. A list whose position component is not there keeps the value saved before.
void Selecter::weather_location() {
    SaveStore& store = engine().store();
    // The local car hides the field of the same name inside this block; weather and course do
    // likewise below.
    if (CarPosition* car = CarPosition::instance()) {
        // The field keeps a copy of what was last saved, and stays as it was when there is no
        // instance.
        CarSelect = car->carX;
        store.saveFloat("CarSelect", CarSelect);
    }
    if (WeatherPosition* weather = WeatherPosition::instance()) {
        WeatherSelect = weather->weatherX;
        store.saveFloat("WeatherSelect", WeatherSelect);
    }
    if (CoursePosition* course = CoursePosition::instance()) {
        CourseSelect = course->courseX;
        store.saveFloat("CourseSelect", CourseSelect);
    }
}

void Selecter::toggleONOFF() {
    SaveStore& store = engine().store();
    // The flags are stored as floats, 1 for on and 0 for off. Each toggle is read unchecked, which
    // is why all six are required fields.
    auto flag = [](const Ref<Toggle>& toggle) { return toggle->isOn ? 1.0f : 0.0f; };
    store.saveFloat("CCtoggle", flag(CC));
    store.saveFloat("NCtoggle", flag(NC));
    store.saveFloat("SCtoggle", flag(SC));
    store.saveFloat("NewCCtoggle", flag(NewCC));
    // The key is spelled "LOOPtoggle" although the field is Loop, so code that loads it must use
    // this spelling.
    store.saveFloat("LOOPtoggle", flag(Loop));
    store.saveFloat("BRtoggle", flag(BR));
}

}  // namespace freerun
