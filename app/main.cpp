/*
 * Picks what the program does from the command line and returns that choice's exit code. The order
 * of the tests matters: a map check comes first and is given no content folder, and headless wins
 * over the demo.
 */
#include <iostream>

#include "app/DemoDrive.h"
#include "app/HeadlessRun.h"
#include "app/MapCheck.h"
#include "app/WindowedRun.h"
#include "platform/render/Window.h"

#ifndef FREERUN_CONTENT_DIR
#define FREERUN_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    try {
        auto options = freerun::parseCommandLine(argc, argv);
        // Parsing that leaves nothing to run counts as success.
        if (!options) return 0;
        if (options->checkMapFile) return freerun::checkMap(*options->checkMapFile, std::cout, std::cerr);
        // The built-in folder serves only when the options name none.
        if (options->contentRoot.empty()) options->contentRoot = FREERUN_CONTENT_DIR;
        if (options->headless) return freerun::runGame(*options, std::cout, std::cerr);
        if (options->demo) return freerun::runDemo(*options, std::cout, std::cerr);
        // Started plainly where nothing can show a window, the game shows what it is instead.
        if (!options->asksForARun() && !freerun::Window::displayAvailable()) {
            std::cout << "freerun: no display for the game window, so here is the demo drive "
                         "(run freerun --headless to play without one)\n";
            return freerun::runDemo(*options, std::cout, std::cerr);
        }
        return freerun::runWindowed(*options, std::cout, std::cerr);
    } catch (const freerun::UsageError& e) {
        std::cerr << "freerun: " << e.what() << "\nRun freerun --help for the flags.\n";
        return 2;
    }
}
