/*
 * Builds a journal, shared by all recorders, of entries such as "A:start", and checks hook order
 * as each entry is added. The hooks, ops and routines go through `note`, which tests the
 * recorder's own flags and then appends; `added` reads the amounts back out of that text, so the
 * two must agree on its format.
 */
#include "tests/support/Recorder.h"

#include <gtest/gtest.h>

namespace freerun::test {

const FieldTable& Recorder::fields() {
    static const FieldTable table = FieldTable::of<Recorder>("Recorder", [](auto& t) {
        t.field("label", &Recorder::label)
            .field("seconds", &Recorder::seconds)
            .field("count", &Recorder::count)
            .field("flag", &Recorder::flag)
            .field("where", &Recorder::where)
            .field("buddy", &Recorder::buddy)
            .field("partner", &Recorder::partner)
            .field("numbers", &Recorder::numbers)
            .field("copy", &Recorder::copy)
            .field("poked", &Recorder::poked)
            .state("total", &Recorder::total)
            .op("Ping", &Recorder::Ping)
            .op("Wait", &Recorder::Wait)
            .op("Frames", &Recorder::Frames)
            .op("Add", &Recorder::Add)
            .op("Poke", &Recorder::Poke);
    });
    return table;
}

std::vector<std::string>& Recorder::journal() {
    static std::vector<std::string> lines;
    return lines;
}

std::vector<int> Recorder::added(const std::string& label) {
    // The colon keeps label "A" from matching "AB:Add 5"; "A:Add 5" yields 5. Recorders sharing a
    // label are merged.
    const std::string prefix = label + ":Add ";
    std::vector<int> amounts;
    for (const std::string& entry : journal())
        if (entry.rfind(prefix, 0) == 0) amounts.push_back(std::stoi(entry.substr(prefix.size())));
    return amounts;
}

void Recorder::note(const std::string& hook) {
    // Checked before the flag is set below, so the first "destroyed" passes and a second fails. A
    // failed check still lets the entry be written.
    EXPECT_FALSE(destroyed_) << label << " got " << hook << " after destroyed";
    if (hook == "created") created_ = true;
    if (hook == "start") started_ = true;
    if (hook == "destroyed") destroyed_ = true;
    if (hook == "step" || hook == "frame") {
        EXPECT_TRUE(started_) << label << " got " << hook << " before start";
    }
    // Ping and routine entries are exempt from this check, but not from the one on destroyed.
    if (hook != "created" && hook != "Ping" && hook.rfind("routine", 0) != 0) {
        EXPECT_TRUE(created_) << label << " got " << hook << " before created";
    }
    journal().push_back(label + ":" + hook);
}

Routine Recorder::waiting() {
    note("routine begins");
    co_await waitSeconds(seconds);
    note("routine waited");
}

Routine Recorder::frames() {
    // Has no end of its own: it notes 0, 1, 2 and so on, one for each resumption.
    for (int i = 0;; ++i) {
        note("routine frame " + std::to_string(i));
        co_await nextFrame();
    }
}

}  // namespace freerun::test
