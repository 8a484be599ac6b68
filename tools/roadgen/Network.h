#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/roadgen/Alignment.h"
#include "tools/roadgen/Design.h"
#include "tools/roadgen/Profile.h"

namespace freerun::roadgen {

/// A lane's width from `s` on (in its section): a + b ds + c ds² + d ds³.
struct WidthPiece {
    double s = 0, a = 0, b = 0, c = 0, d = 0;
};

struct LaneOut {
    int id = 0;
    std::string type = "driving";
    std::vector<WidthPiece> width;
    /// The mark on the lane's outer edge.
    std::string mark = "broken";
    std::optional<int> predecessor, successor;
};

struct SectionOut {
    double s = 0;
    std::vector<LaneOut> left, right;
};

struct LinkOut {
    std::string type;  // "road" or "junction"
    std::string id;
    std::string contact;  // "start" or "end", for a road
};

struct SignOut {
    double s = 0, t = 0;
    std::string text;
};

/// The lane offset from `s` on: a + b ds + c ds² + d ds³.
using OffsetPiece = WidthPiece;

struct RoadOut {
    std::string id, name;
    std::string junction = "-1";
    double length = 0;
    double speed = 100;
    std::vector<PlanElement> plan;
    std::vector<ElevationPiece> elevation;
    std::vector<OffsetPiece> laneOffset;
    std::vector<SectionOut> sections;
    std::optional<LinkOut> predecessor, successor;
    std::vector<SignOut> signs;
};

struct ConnectionOut {
    std::string incoming, connecting;
    std::vector<std::pair<int, int>> laneLinks;
};

struct JunctionOut {
    std::string id, name;
    std::vector<ConnectionOut> connections;
};

/// The network a design describes, as OpenDRIVE roads and junctions: every route cut into roads
/// where branches leave and join it, the connecting roads of each junction where decks part or
/// meet, the deceleration and acceleration lanes beside them, and a sign before each parting.
class Network {
public:
    /// Lays the design out; throws DesignError naming the route and the problem.
    explicit Network(const Design& design);

    const std::vector<RoadOut>& roads() const { return roads_; }
    const std::vector<JunctionOut>& junctions() const { return junctions_; }
    /// The laid-out plan and profile of a route, for the checks.
    const Alignment& plan(const std::string& route) const { return *routes_.at(route).plan; }
    const Profile& profile(const std::string& route) const { return *routes_.at(route).profile; }

private:
    struct Event {
        enum class Kind { Diverge, Merge };
        Kind kind;
        double s;             // where the branch's lanes part from (or meet) this route's
        double mainGore;      // the junction's length along this route, and along the branch:
        double branchGore;    // as far as their decks lie beside each other
        int lanes;            // the branch's lanes
        bool left;            // on the median side
        std::string branch;   // the branch route
        std::string junction;
    };
    /// How many lanes lie left of, in and right of a route's own lanes: the extra lanes of
    /// branches on either side.
    struct Layout {
        int left = 0, own = 0, right = 0;
        int ownId(int i) const { return -(left + i); }
    };
    /// Where a branch's deck lies beside the deck of the route it leaves or joins.
    struct Gore {
        /// The junction's length along the branch and along the other route.
        double branch = 0, main = 0;
        /// Metre by metre from where the lanes part (or meet), the room between the other
        /// route's lanes and the branch's.
        std::vector<double> between;
        bool left = false;

        /// The width of the branch's shoulder on the other route's side, `d` metres from where
        /// the lanes part (or meet): wide enough to lie over the other's shoulder by `overlap`.
        double shoulderAt(double d, double shoulder, double otherShoulder) const;
        static constexpr double overlap = 0.3;
    };
    struct Route {
        const RouteDesign* design = nullptr;
        std::unique_ptr<Alignment> plan;
        std::unique_ptr<Profile> profile;
        std::vector<Event> events;
        std::optional<Gore> startGore, endGore;
        /// The roads the route was cut into, in order, with their spans on the route.
        struct Piece {
            double from, to;
            std::string road;
            std::string junction;  // the junction a connecting piece belongs to
            Layout first, last;    // the lanes of its first and last sections
        };
        std::vector<Piece> pieces;
    };

    void layOut(const Design& design);
    void layOutBranch(Route& route, const Template& section);
    /// Where a branch's deck comes clear of the deck of `other`, which it leaves at its start
    /// (or joins at its end) at `otherS`.
    Gore clearOf(const Route& branch, const Route& other, bool atStart, bool left, double otherS, const Template& section) const;
    /// The shoulder of a branch's connecting road on the side of the route beside it, widened
    /// so the gore between the two is paved up to its nose.
    static std::vector<WidthPiece> goreShoulder(const Gore& gore, bool atStart, double shoulder, double otherShoulder);
    void cut(Route& route, const Template& section);
    void link();
    /// A sign before each place where lanes part, naming where each way leads.
    void sign(const Template& section);
    /// The lane sections of a road over [from, to) of a route, its lane offset, and the lanes of
    /// its first and last sections.
    void laneSections(const Route& route, RoadOut& road, Route::Piece& piece, bool connecting,
                      const Template& section) const;
    std::string nextId() { return std::to_string(++lastId_); }

    std::map<std::string, Route> routes_;
    std::vector<std::string> order_;
    std::vector<RoadOut> roads_;
    std::vector<JunctionOut> junctions_;
    int lastId_ = 0;
};

}  // namespace freerun::roadgen
