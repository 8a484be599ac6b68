#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EventBinding.h"
#include "platform/core/TemplateRef.h"

namespace freerun::test {

/// A component that writes every hook it gets into a shared journal as "name:hook", and checks
/// the ordering rules as they happen: nothing before created, start before the first step or
/// frame, nothing after destroyed.
class Recorder final : public Behaviour<Recorder> {
public:
    static const FieldTable& fields();
    static std::vector<std::string>& journal();
    /// What the recorder labelled `label` was told to Add, in order.
    static std::vector<int> added(const std::string& label);

    std::string label = "R";
    float seconds = 0;
    int count = 0;
    bool flag = false;
    Vec3 where{};
    Ref<GameObject> buddy;
    Ref<Recorder> partner;
    std::vector<float> numbers;
    TemplateRef copy;
    Event poked;
    float total = 0;  // kept by Add, shown in dumps only
    /// Extra work a test wants done inside a hook.
    std::function<void(Recorder&)> onStartDo, onFrameDo;

    void Ping() { note("Ping"); }
    void Wait() { startRoutine(waiting()); }
    void Frames() { startRoutine(frames()); }
    void Add(float amount) {
        total += amount;
        note("Add " + std::to_string(static_cast<int>(amount)));
    }
    void Poke() { poked.fire(); }

protected:
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onStart() override {
        note("start");
        if (onStartDo) onStartDo(*this);
    }
    void onStep() override { note("step"); }
    void onFrame() override {
        note("frame");
        if (onFrameDo) onFrameDo(*this);
    }
    void onDisabled() override { note("disabled"); }
    void onDestroyed() override { note("destroyed"); }
    void onFieldChanged(const std::string& field) override { note("changed " + field); }

private:
    void note(const std::string& hook);
    Routine waiting();
    Routine frames();

    bool created_ = false, started_ = false, destroyed_ = false;
};

}  // namespace freerun::test
