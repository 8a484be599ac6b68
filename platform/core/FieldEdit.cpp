#include "platform/core/FieldEdit.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Lifecycle.h"
#include "platform/scenes/SceneLoader.h"

namespace freerun {

namespace {

class OpenScenes final : public FieldContext {
public:
    explicit OpenScenes(Engine& engine) : engine_(engine) {}
    GameObject* resolveObject(const std::string& path) const override { return engine_.find(path); }
    const SkyMaterial* sky(const std::string& name) const override { return engine_.project().sky(name); }
    bool hasTemplate(const std::string& name) const override { return engine_.scenes().hasTemplate(name); }
    std::string contentFile(const std::string& relative) const override {
        return engine_.scenes().contentRoot() + "/" + relative;
    }

private:
    Engine& engine_;
};

}  // namespace

void editField(Component& component, const std::string& field, const Value& value) {
    const FieldInfo* info = component.table().field(field);
    if (!info || !info->editorSet)
        throw FieldError(component.typeName() + " has no editor-set field \"" + field + "\"");
    info->set(component, value, OpenScenes(component.engine()));
    Lifecycle::fieldChanged(component, field);
}

}  // namespace freerun
