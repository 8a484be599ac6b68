#pragma once

#include "platform/render/Mesh.h"
#include "platform/world/SectionRows.h"

namespace freerun {

/// Paints the road marks a file gives onto its decks: solid and broken lines, doubles of the two,
/// and Botts' dots, in the mark's width and colour, on the outer edge of the lane that carries
/// them (the centre lane's on the centre line). Marks lie a centimetre above the deck and the mesh
/// is a decal, so they show over it near and far alike.
class MarkPainter {
public:
    static constexpr double dashLength = 3;
    static constexpr double dashGap = 6;
    static constexpr double dotLength = 0.15;
    static constexpr double dotGap = 1.35;
    static constexpr double lift = 0.01;

    /// Paints the marks of `rows` between s = `from` and s = `to` into `marks`; an edge with no
    /// deck on either side gets none.
    static void paint(const SectionRows& rows, double from, double to, Mesh& marks);
};

}  // namespace freerun
