#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/render/ModelFile.h"

namespace freerun {

/// Gives the MeshRenderer on its object one part of a model file: its body (`part` empty) or a
/// part kept apart from it (a name of modelNodes::separateParts: lamps, wheels), in its paint.
/// Every renderer of one model and part draws the same mesh whatever its paint, so the renderer
/// uploads it once and draws its copies together.
///
/// With `fitWheels`, the object (a child of the car) is placed and sized so that the model's
/// wheel mounts sit where the car's tyres rest: the parent's children named as the mounts, each a
/// WheelCollider's spring or a plain wheel's middle. A model made at another size or with another
/// wheelbase fits the car's wheels, and lamp objects below it fit with it.
class ModelMesh final : public Behaviour<ModelMesh> {
public:
    static const FieldTable& fields();

    ModelFile model;
    std::string part;
    /// The colour of the model's paint material; an alpha of 0 leaves the model's own.
    Color paint{1, 1, 1, 0};
    bool fitWheels = false;

    /// Repaints the model's paint (traffic in its palette's colours); an alpha of 0 leaves the
    /// model's own.
    void setPaint(Color c);

protected:
    void onCreated() override;
    void onFieldChanged(const std::string& field) override;

private:
    void build();
    void fit();
};

}  // namespace freerun
