#pragma once

#include "platform/world/OpenDriveDiagnostics.h"
#include "platform/world/OpenDriveDocument.h"

namespace freerun {

class OpenDriveNetwork;
class OpenDriveRoad;

/// What makes a network inconsistent, and what a tolerant read does about it. Gaps and length
/// mismatches up to 1 mm pass; under 1 cm they are problems (a warning when tolerant); from 1 cm
/// on they refuse the file in either mode, except a cubic that draws a curve of another length
/// than it gives: a tolerant read stretches it to fit whatever the difference, with a warning.
/// Dangling links, folding lane edges, lanes out of order and the like are problems, and a
/// tolerant read leaves out or sorts what it must to go on.
class OpenDriveChecks {
public:
    static constexpr double unnoticed = 0.001;  ///< metres
    static constexpr double small = 0.01;       ///< metres

    /// The file's own structure: ids, orders, lengths and lanes. Repairs in place what a
    /// tolerant read may go on without.
    static void document(OpenDriveDocument& document, OpenDriveDiagnostics& diagnostics);
    /// A built road's shape: its pieces meet, each is as long as it says, and no lane edge folds.
    static void shape(const OpenDriveRoad& road, OpenDriveDiagnostics& diagnostics);
    /// Every road and junction a link or connection names exists.
    static void links(const OpenDriveNetwork& network, OpenDriveDiagnostics& diagnostics);

    /// Reports a gap of `gap` metres by the rule above.
    static void mismatch(OpenDriveDiagnostics& diagnostics, const std::string& place, const std::string& what,
                         double gap);
    /// "4.2 mm", "12.35 m": a length for a message.
    static std::string metres(double value);
};

}  // namespace freerun
