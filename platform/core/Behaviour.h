#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace freerun {

/// The base of every component type T: T lists its fields and operations once, in
/// `static const FieldTable& fields()`, and the runtime reads that table. `Base` is Component or
/// a family base (every collider shape is a Collider, say).
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    const FieldTable& table() const override { return T::fields(); }
};

}  // namespace freerun
