#pragma once

#include <string>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/world/DeckBuilder.h"
#include "platform/world/OpenDriveMap.h"

namespace freerun {

/// One thing wrong with a road network.
struct NetworkFinding {
    enum class Kind {
        /// What a tolerant read warned about.
        reading,
        /// A lane with nothing to go on to, or to come from, at full width.
        openEnd,
        /// A lane's deck meets the next one's (or one beside it) higher or lower.
        step,
        /// A lane's deck does not reach the next one's.
        hole,
        grade,
        radius,
        /// Decks of different roads outside a junction lying on each other.
        overlap,
        /// Decks cutting into each other.
        intersection,
        /// A deck passing over another with too little room under it.
        clearance,
        /// A pillar or pole standing on a lane.
        pillar,
        /// A barrier or rail standing on a lane.
        barrier,
    };
    Kind kind = Kind::reading;
    /// The file and the road, section and lane, junction or object.
    std::string place;
    std::string what;
    /// Where in the world, for whoever goes to look.
    Vec3 at;

    /// "place: what (at x, y, z)"; what a read warned about names its own file and place.
    std::string message() const;
};

/// Finds what is wrong with a network: open lane ends (a lane that narrows to nothing in a merge
/// is not one), steps and holes where lanes meet, grades and curve radii beyond the limits, decks
/// that lie on or cut into each other, crossings with less than the clearance under them, and
/// pillars, poles, barriers and rails standing on a lane. At-grade junctions, whose connecting
/// roads overlap level with each other, are no overlap; where they overlap at different heights
/// they are. Each problem is told once: the worst place of each lane, link or pair of roads.
class NetworkChecker {
public:
    struct Limits {
        /// Main lines are the driving lanes outside junctions; ramps are ramp lanes and every
        /// lane through a junction. Grades rise over run.
        double mainGrade = 0.06, rampGrade = 0.08;
        /// Metres.
        double mainRadius = 270, rampRadius = 110;
        double clearance = 5.5;
        /// The most a wheel may drop or climb at once, and the widest gap it may cross.
        double step = 0.01;
    };

    /// The findings on `map` as `decks` lays it out (with its deck index).
    static std::vector<NetworkFinding> check(const OpenDriveMap& map, const DeckBuilder::Result& decks,
                                             const Limits& limits);
    static std::vector<NetworkFinding> check(const OpenDriveMap& map, const DeckBuilder::Result& decks) {
        return check(map, decks, Limits{});
    }
    /// Reads the file at `path` tolerantly, lays it out and checks it; what the read warned about
    /// comes first. A file that cannot be read at all throws OpenDriveError.
    static std::vector<NetworkFinding> checkFile(const std::string& path, const Limits& limits);
    static std::vector<NetworkFinding> checkFile(const std::string& path) { return checkFile(path, Limits{}); }
};

}  // namespace freerun
