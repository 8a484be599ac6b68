#include "platform/store/DamagedAsidePath.h"

#include <string>

namespace freerun {

namespace {
bool taken(const std::filesystem::path& candidate) {
    std::error_code ignored;
    // symlink_status, so a dangling link still counts as taken rather than being overwritten.
    return std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored));
}
}  // namespace

std::filesystem::path damagedAsidePath(const std::filesystem::path& file, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path candidate = base;
    for (int counter = 2; taken(candidate); ++counter) candidate = base + "-" + std::to_string(counter);
    return candidate;
}

}  // namespace freerun
