#pragma once

#include <memory>

namespace freerun {

/// The token an object or component hands out to references; it dies with its owner.
using LifeToken = std::shared_ptr<const bool>;

/// A weak reference to a scene object or component: reads as none once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to `target`, which must hand out its life token through `lifeToken()`.
    Ref(T* target) : target_(target) {
        if (target) alive_ = target->lifeToken();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The target, or null once it has been destroyed (or if none was set).
    T* get() const { return alive_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<const bool> alive_;
};

}  // namespace freerun
