// freerun_make_sounds CONTENT FOLDER: makes every sound described under CONTENT/audio and keeps it
// in FOLDER as the sound cache keeps its sounds, so that the game finds the content's sounds made
// from its first run on. The build runs it; it exits with 1 if a description cannot be made.
#include <filesystem>
#include <future>
#include <iostream>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SoundCache.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::cerr << "usage: freerun_make_sounds CONTENT FOLDER\n";
        return 2;
    }
    const freerun::SoundCache cache(std::nullopt, fs::path(argv[2]));
    std::vector<std::future<void>> making;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(argv[1]) / "audio"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            making.push_back(std::async(std::launch::async, [&cache, path = entry.path().string()] {
                cache.generated(path);
            }));
    int failed = 0;
    for (auto& made : making) {
        try {
            made.get();
        } catch (const freerun::ClipError& e) {
            std::cerr << "freerun_make_sounds: " << e.what() << "\n";
            failed = 1;
        }
    }
    return failed;
}
