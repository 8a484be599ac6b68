/*
 * Turns object descriptions into live GameObject trees in three passes over everything being
 * built. makeObject creates all objects and components, setFields then writes the field values and
 * checks each component's needs, and fieldsRead finally tells the components that their fields are
 * in. The order matters: a reference by path can only be resolved once the object it names exists,
 * whichever root it is under. The second pass finds its objects by position, so both passes must
 * walk the descriptions in the same order. Progress is reported once per object during the second
 * pass.
 */
#include "platform/scenes/SceneBuilder.h"

#include "platform/core/Engine.h"
#include "platform/scenes/EngineFieldContext.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"

namespace freerun {

namespace {

std::size_t countObjects(const std::vector<ObjectDescription>& list) {
    std::size_t n = list.size();
    for (auto& d : list) n += countObjects(d.children);
    return n;
}

std::unique_ptr<GameObject> makeObject(Engine& engine, const ObjectDescription& d) {
    auto object = std::make_unique<GameObject>(engine, d.name);
    object->setTag(d.tag);
    object->setLayer(d.layer);
    object->setActive(d.active);
    object->transform().setLocalPosition(d.position);
    object->transform().setLocalEulerAngles(d.rotation);
    object->transform().setLocalScale(d.scale);
    // Components and children are added in the order of the description, because setFields later
    // pairs component i and child i of the object with entry i of the description.
    for (auto& c : d.components) {
        Component& component = object->addComponent(c.table->create());
        component.setEnabled(c.enabled);
    }
    for (auto& child : d.children) object->addChild(makeObject(engine, child));
    return object;
}

/// Resolves "/Root/Child" among the roots being built.
class BuildContext : public EngineFieldContext {
public:
    BuildContext(Engine& engine, const std::vector<std::unique_ptr<GameObject>>& roots)
        : EngineFieldContext(engine), roots_(roots) {}
    // For "/Car/Body" the root name is "Car" and "Body" is looked up below it; for "/Car" there is
    // no second slash and the root itself is the answer. When several roots share a name, the
    // search goes on to the next one if the first lacks the child. Anything not starting with '/'
    // gives null.
    GameObject* resolveObject(const std::string& path) const override {
        if (path.size() < 2 || path[0] != '/') return nullptr;
        std::string rest = path.substr(1);
        auto slash = rest.find('/');
        for (auto& root : roots_) {
            if (root->name() != rest.substr(0, slash)) continue;
            if (slash == std::string::npos) return root.get();
            if (GameObject* found = root->find(rest.substr(slash + 1))) return found;
        }
        return nullptr;
    }

private:
    const std::vector<std::unique_ptr<GameObject>>& roots_;
};

// A car without its wheel or engine player would fail at its first step; it fails here instead,
// naming what is missing.
void checkNeeds(const Component& component, const std::string& file) {
    const FieldTable& table = component.table();
    std::string where = file + ": " + component.gameObject().path() + ", component " + table.typeName();
    // What counts is the value the field holds now, so a required field the file never mentions
    // still passes if the component starts with something other than null.
    for (const FieldInfo& field : table.fields())
        if (field.required && field.get(component).isNull())
            throw SceneError(where + ", field \"" + field.name + "\": is required and not set");
    for (const SiblingNeed& need : table.needs())
        if (!need.present(component.gameObject()))
            throw SceneError(where + ": needs a " + need.typeName + " component on the same object");
}

void setFields(GameObject& object, const ObjectDescription& d, const FieldContext& ctx,
               const std::string& file, std::size_t& built, std::size_t total,
               const SceneBuilder::Progress& progress) {
    for (std::size_t i = 0; i < d.components.size(); ++i) {
        Component& component = *object.components()[i];
        for (auto& [field, value] : d.components[i].fields) {
            try {
                field->set(component, value, ctx);
            } catch (const FieldError& e) {
                throw SceneError(file + ": " + object.path() + ", component " + component.typeName() +
                                 ", field \"" + field->name + "\": " + e.what());
            }
        }
    }
    // Checked only after all fields of this object are set; sibling components exist already,
    // since makeObject added them all.
    for (auto& component : object.components()) checkNeeds(*component, file);
    // An exception thrown by the callback leaves build() and ends it early; SceneLoader uses this
    // to abandon a load. The objects made so far are freed by their owners.
    if (progress) progress(++built, total);
    for (std::size_t i = 0; i < d.children.size(); ++i)
        setFields(*object.children()[i], d.children[i], ctx, file, built, total, progress);
}

void fieldsRead(GameObject& object) {
    for (auto& component : object.components()) component->onFieldsRead();
    for (auto& child : object.children()) fieldsRead(*child);
}

}  // namespace

std::vector<std::unique_ptr<GameObject>> SceneBuilder::build(const std::vector<ObjectDescription>& roots,
                                                             const Progress& progress) const {
    std::vector<std::unique_ptr<GameObject>> objects;
    for (auto& d : roots) objects.push_back(makeObject(engine_, d));
    BuildContext ctx(engine_, objects);
    std::size_t built = 0, total = countObjects(roots);
    for (std::size_t i = 0; i < roots.size(); ++i)
        setFields(*objects[i], roots[i], ctx, file_, built, total, progress);
    // Runs after the last root has its fields, so a component's onFieldsRead comes when the other
    // objects of the build have theirs too.
    for (auto& object : objects) fieldsRead(*object);
    return objects;
}

}  // namespace freerun
