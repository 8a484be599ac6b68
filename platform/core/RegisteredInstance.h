#pragma once

#include "platform/core/Ref.h"

namespace freerun {

/// The one instance of T that others look up: the first one to claim the place keeps it until
/// it is destroyed, after which the place reads as none and the next claim takes it.
template <class T>
class RegisteredInstance {
public:
    /// Takes the place for `candidate` if no live instance holds it.
    static void claim(T& candidate) {
        if (!slot()) slot() = &candidate;
    }
    /// The registered instance, or null.
    static T* get() { return slot().get(); }

private:
    static Ref<T>& slot() {
        static Ref<T> instance;
        return instance;
    }
};

}  // namespace freerun
