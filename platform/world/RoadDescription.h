#pragma once

#include <string>
#include <vector>

#include "platform/core/Vec3.h"

namespace freerun {

/// The authored expressway roads of one road file (content/roads/NAME.json), read and checked.
class RoadDescription {
public:
    /// One road as authored: a centre line through its control points and how the deck is laid.
    struct Road {
        std::string name;
        /// Control points of the centre line, metres, y up; the curve passes through each.
        std::vector<Vec3> points;
        /// Deck width between the barriers, metres.
        float width = 0;
        /// Lanes, for the painted lane lines.
        int lanes = 1;
        /// Roll of the deck at each control point, degrees; positive lowers the right-hand edge.
        std::vector<float> banking;
        /// The curve closes from the last point back to the first.
        bool loop = false;
        bool barriers = true;
        /// Pillars down to the ground and a deck slab, for the eye only.
        bool pillars = true;
    };

    /// Reads and checks the road file at `path`. A broken file throws SceneError naming the
    /// file, the road and the problem.
    static RoadDescription read(const std::string& path);
    /// Checks the text of a road file; `file` names it in errors.
    static RoadDescription parse(const std::string& text, const std::string& file);

    /// The file the roads came from.
    const std::string& file() const { return file_; }
    /// The roads in file order; their names are distinct.
    const std::vector<Road>& roads() const { return roads_; }

private:
    std::string file_;
    std::vector<Road> roads_;
};

}  // namespace freerun
