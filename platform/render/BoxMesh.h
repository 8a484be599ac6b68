#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vec3.h"
#include "platform/render/Mesh.h"

namespace freerun {

/// Gives the MeshRenderer on its object a plain box of one colour, for stand-in models (traffic,
/// patrol vehicles, scenery) that scene files can describe; a lamp's box gives off light of its
/// own. Every box of one emission shares one mesh, which each renderer places, sizes and paints,
/// so the renderer draws them all at once.
class BoxMesh final : public Behaviour<BoxMesh> {
public:
    static const FieldTable& fields();

    Vec3 size{1, 1, 1};
    /// The box's middle in the object's own axes.
    Vec3 center{};
    Color color{0.7f, 0.7f, 0.7f, 1};
    /// The light the box gives off (a head, tail or brake lamp); black for none.
    Color emission{0, 0, 0, 1};

    /// Repaints the box.
    void setColor(Color c);

protected:
    void onCreated() override;
    void onFieldChanged(const std::string& field) override;

private:
    void build();
};

}  // namespace freerun
