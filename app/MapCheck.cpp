/*
 * Runs the network checker over one file and turns its findings into lines and an exit code,
 * without starting an engine.
 */
#include "app/MapCheck.h"

#include "platform/world/NetworkChecker.h"
#include "platform/world/OpenDriveError.h"

namespace freerun {

int checkMap(const std::string& path, std::ostream& report, std::ostream& errors) {
    try {
        const std::vector<NetworkFinding> findings = NetworkChecker::checkFile(path);
        // Findings of kind reading are printed as their message alone; the others get the path in
        // front.
        for (const NetworkFinding& finding : findings)
            report << (finding.kind == NetworkFinding::Kind::reading ? "" : path + ": ") << finding.message() << "\n";
        if (findings.empty()) {
            report << path << ": nothing wrong found\n";
            return 0;
        }
        report << path << ": " << findings.size() << (findings.size() == 1 ? " thing" : " things") << " wrong\n";
        return 1;
    } catch (const OpenDriveError& e) {
        // The checker gave no findings to list here, so the reason goes to errors.
        errors << "freerun: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace freerun
