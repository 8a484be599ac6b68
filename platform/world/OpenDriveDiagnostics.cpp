/*
 * Builds the messages of one read and routes them by mode. In a strict read problem() ends in
 * error(), which throws, so nothing is stored; a tolerant read collects warnings in call order.
 */
#include "platform/world/OpenDriveDiagnostics.h"

#include "platform/world/OpenDriveError.h"

namespace freerun {

std::string OpenDriveDiagnostics::message(const std::string& place, const std::string& what) const {
    return file_ + ": " + (place.empty() ? "" : place + ": ") + what;
}

void OpenDriveDiagnostics::problem(const std::string& place, const std::string& what) {
    if (mode_ == ReadMode::strict) error(place, what);
    warnings_.push_back(message(place, what));
}

void OpenDriveDiagnostics::error(const std::string& place, const std::string& what) const {
    throw OpenDriveError(message(place, what));
}

}  // namespace freerun
