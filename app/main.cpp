#include <iostream>

#include "app/HeadlessRun.h"

#ifndef FREERUN_CONTENT_DIR
#define FREERUN_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    try {
        auto options = freerun::parseCommandLine(argc, argv);
        if (!options) return 0;
        if (options->contentRoot.empty()) options->contentRoot = FREERUN_CONTENT_DIR;
        if (!options->headless)
            std::cerr << "freerun: the game window is not built yet; running headless\n";
        return freerun::runGame(*options, std::cout, std::cerr);
    } catch (const freerun::UsageError& e) {
        std::cerr << "freerun: " << e.what() << "\nRun freerun --help for the flags.\n";
        return 2;
    }
}
