/*
 * Writes one value through the component type's field table, looking up named objects in the open
 * scenes.
 */
#include "platform/core/FieldEdit.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Lifecycle.h"
#include "platform/scenes/EngineFieldContext.h"

namespace freerun {

namespace {

class OpenScenes final : public EngineFieldContext {
public:
    explicit OpenScenes(Engine& engine) : EngineFieldContext(engine) {}
    GameObject* resolveObject(const std::string& path) const override { return engine_.find(path); }
};

}  // namespace

void editField(Component& component, const std::string& field, const Value& value) {
    const FieldInfo* info = component.table().field(field);
    // Fields a component keeps for itself are in the same table, so finding the name is not
    // enough.
    if (!info || !info->editorSet)
        throw FieldError(component.typeName() + " has no editor-set field \"" + field + "\"");
    info->set(component, value, OpenScenes(component.engine()));
    // Reached only if the setter did not throw.
    Lifecycle::fieldChanged(component, field);
}

}  // namespace freerun
