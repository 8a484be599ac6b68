#pragma once

#include <string>
#include <vector>

namespace freerun {

/// How a road network file is read: shipped content strictly, where any inconsistency refuses
/// the file; files from elsewhere tolerantly, where small mismatches and dangling links are
/// warnings and the rest of the network is still used.
enum class ReadMode { strict, tolerant };

/// Where the messages of one read go. Every message starts with the file and the place
/// ("road \"12\", laneSection 1, lane -2, width"), then says what is wrong.
class OpenDriveDiagnostics {
public:
    OpenDriveDiagnostics(std::string file, ReadMode mode) : file_(std::move(file)), mode_(mode) {}

    /// An inconsistency the game can live with: throws OpenDriveError in a strict read, is kept as
    /// a warning in a tolerant one.
    void problem(const std::string& place, const std::string& what);
    /// Something no read can get past: throws OpenDriveError whatever the mode.
    [[noreturn]] void error(const std::string& place, const std::string& what) const;

    ReadMode mode() const { return mode_; }
    const std::string& file() const { return file_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    std::string message(const std::string& place, const std::string& what) const;

    std::string file_;
    ReadMode mode_;
    std::vector<std::string> warnings_;
};

}  // namespace freerun
