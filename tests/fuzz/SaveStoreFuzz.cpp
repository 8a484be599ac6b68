// The save store opened on whatever the file holds: a damaged file goes aside with a warning and
// a fresh store takes its place; every operation works either way and none throws.
#include <filesystem>
#include <fstream>

#include "platform/store/SaveStore.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = freerun::fuzz::scratchFolder("save");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = folder / "save.sqlite";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    freerun::SaveStore store(file, [](const std::string&) {});
    for (const freerun::SaveEntry& entry : store.entries()) {
        store.hasKey(entry.key);
        store.loadFloat(entry.key, 0);
        store.loadInt(entry.key);
    }
    store.saveFloat("level", -20);
    store.saveInt("flag", 1);
    store.saveFloats({{"level", -6}, {"position", 0.5f}});
    store.loadFloat("level", 0);
    return 0;
}
