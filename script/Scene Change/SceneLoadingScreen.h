#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Slider.h"

namespace freerun {

/// A loading screen: shows its panel and loads the target scene in the background, moving the
/// progress bar once a frame until the new scene takes over. Each concrete screen names its
/// target and lists its table through `describe`.
class SceneLoadingScreen : public Component {
public:
    /// The loading panel, shown when loading begins.
    Ref<GameObject> _loadingUI;
    /// The progress bar.
    Ref<Slider> _slider;

    /// Shows the panel and starts loading; the first look at the load happens inside this call.
    void LoadNextScene();

protected:
    /// The table every loading screen of type T has: its two fields and LoadNextScene.
    template <class T>
    static FieldTable describe(std::string typeName) {
        return FieldTable::of<T>(std::move(typeName), [](auto& t) {
            t.field("_loadingUI", &SceneLoadingScreen::_loadingUI).required()
                .field("_slider", &SceneLoadingScreen::_slider).required()
                .op("LoadNextScene", &T::LoadNextScene);
        });
    }

    /// The scene this screen loads, by name.
    virtual const char* targetScene() const = 0;
    /// Runs just before the load is asked for.
    virtual void beforeLoad() {}

private:
    Routine loading();
};

}  // namespace freerun
