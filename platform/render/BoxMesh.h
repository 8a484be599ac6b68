#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vec3.h"

namespace freerun {

/// Gives the MeshRenderer on its object a plain box of one colour, for stand-in models (traffic,
/// patrol vehicles, scenery) that scene files can describe.
class BoxMesh final : public Behaviour<BoxMesh> {
public:
    static const FieldTable& fields();

    Vec3 size{1, 1, 1};
    /// The box's middle in the object's own axes.
    Vec3 center{};
    Color color{0.7f, 0.7f, 0.7f, 1};

    /// Repaints the box.
    void setColor(Color c);

protected:
    void onCreated() override;
    void onFieldChanged(const std::string& field) override;

private:
    void build();
};

}  // namespace freerun
