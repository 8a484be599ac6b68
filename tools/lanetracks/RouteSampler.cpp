#include "tools/lanetracks/RouteSampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace freerun::lanetracks {

namespace {

// The route is read this often between the points placed.
constexpr float probe = 1;

float degreesBetween(Vec3 a, Vec3 b) {
    const float c = std::clamp(Vec3::dot(a.normalized(), b.normalized()), -1.0f, 1.0f);
    return std::acos(c) * 180 / std::numbers::pi_v<float>;
}

float pitchOf(Vec3 forward) { return std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>; }

}  // namespace

std::vector<RouteSampler::Point> RouteSampler::sample(const LaneRoute& route, float from, float to,
                                                      const Spacing& spacing) {
    // Each move across: where it leaves the old lane (that lane's pose there) and where the
    // points go on, `change` metres along the new one.
    struct Move {
        float at, on;
        LanePose leaving;
    };
    std::vector<Move> moves;
    const auto& stretches = route.stretches();
    for (std::size_t i = 0; i + 1 < stretches.size(); ++i) {
        if (!route.movesAcrossAfter(i)) continue;
        const float at = route.startOf(i + 1);
        if (!moves.empty() && at < moves.back().on) {
            moves.back().on = at + spacing.change;  // one move straight after another eases over both
            continue;
        }
        moves.push_back({at, at + spacing.change, route.graph().pose(stretches[i].lane, stretches[i].to)});
    }

    std::vector<Point> out{{route.pose(from), from}};
    auto next = std::find_if(moves.begin(), moves.end(), [&](const Move& m) { return m.at > from; });
    for (float m = from + probe; m < to; m += probe) {
        if (next != moves.end() && m >= next->at) {
            if (next->at > out.back().metres + probe) out.push_back({next->leaving, next->at});
            m = next->on;
            ++next;
            if (m >= to) break;
            out.push_back({route.pose(m), m});
            continue;
        }
        const LanePose here = route.pose(m);
        const LanePose& last = out.back().pose;
        if (m - out.back().metres >= spacing.longest || degreesBetween(last.forward, here.forward) >= spacing.turn ||
            std::abs(pitchOf(here.forward) - pitchOf(last.forward)) >= spacing.pitch)
            out.push_back({here, m});
    }
    return out;
}

}  // namespace freerun::lanetracks
