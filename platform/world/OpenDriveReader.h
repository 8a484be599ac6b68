#pragma once

#include <string_view>

#include "platform/world/OpenDriveDiagnostics.h"
#include "platform/world/OpenDriveDocument.h"

namespace freerun {

/// Turns the XML text of an OpenDRIVE 1.6 file into what it says. Elements and attributes it has
/// no use for (user data, surface files, the codes of signals and the like) are skipped. Keeps no state, so
/// any thread may call it.
class OpenDriveReader {
public:
    /// The document in `text`, named `diagnostics.file()` in messages. Malformed XML, a missing
    /// required attribute, a number that does not parse or is not finite, a geometry with no
    /// shape and more roads than the world takes throw OpenDriveError in either mode; values outside what the format allows (an
    /// unknown traffic rule, a link to an unknown kind of element) are problems.
    static OpenDriveDocument parse(std::string_view text, OpenDriveDiagnostics& diagnostics);
};

}  // namespace freerun
