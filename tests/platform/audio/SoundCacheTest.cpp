/*
 * Checks the cache of generated sounds through real files: each test writes a JSON description,
 * asks for the sound and compares the samples with a fresh synthesis of the same description.
 * Whether a file was reused or written again is told by its inode, since the samples come out
 * equal either way. Paths in the cache are worked out from the description as it stands on disk,
 * so the order of describe() and kept() matters.
 */
#include "platform/audio/SoundCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

constexpr const char* blip = R"({"kind": "click", "sampleRate": 8000, "seconds": 0.05, "frequency": 880})";
constexpr const char* lowBlip = R"({"kind": "click", "sampleRate": 8000, "seconds": 0.05, "frequency": 220})";

/// A content folder with one generated sound, "ui/blip", and an empty cache folder beside it.
class SoundCacheTest : public ::testing::Test {
protected:
    // Process id and test name keep runs side by side out of each other's folders; clearing first
    // removes what a crashed run with the same id may have left.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("soundcache-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "content" / "audio" / "ui");
        describe(blip);
    }
    void TearDown() override { fs::remove_all(root); }

    void describe(const char* json) const { std::ofstream(description()) << json; }
    fs::path description() const { return root / "content" / "audio" / "ui" / "blip.json"; }
    std::string descriptionBytes() const { return read(description()); }
    fs::path cache() const { return root / "cache"; }
    // Reads the description at each call: after describe() it answers for the new text, so take
    // whatever is needed from the old file first.
    fs::path kept() const { return SoundCache::fileFor(cache(), descriptionBytes()); }
    // The first folder is only read, the second is filled; here there is no first.
    SoundCache sounds() const { return SoundCache(std::nullopt, cache()); }
    /// The sound as the library the game plays from has it.
    AudioClipRef played() const { return ClipLibrary((root / "content").string(), sounds()).get("ui/blip"); }
    std::vector<float> madeAfresh() const { return ClipSynth::generateFile(description().string()).samples; }

    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    /// Changes each time the file is written anew (and renamed into place).
    static ino_t inode(const fs::path& file) {
        struct stat s {};
        return ::stat(file.c_str(), &s) == 0 ? s.st_ino : 0;
    }

    fs::path root;
};

TEST_F(SoundCacheTest, MakesASoundOnceAndReadsItBackAfter) {
    EXPECT_EQ(played()->samples, madeAfresh());
    // Two missing files would both give inode 0 and pass the comparison below, so existence has to
    // be settled first.
    ASSERT_TRUE(fs::exists(kept()));
    const ino_t first = inode(kept());
    // Each call builds a new library and a new cache, so the sound has to come from disk or from a
    // new synthesis, not from memory.
    EXPECT_EQ(played()->samples, madeAfresh());
    EXPECT_EQ(inode(kept()), first) << "read, not made and written again";
    EXPECT_EQ(played()->name, "ui/blip");
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
};

class SoundCacheDamage : public SoundCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SoundCacheDamage, IsMadeAgainRatherThanPlayed) {
    played();
    std::string bytes = read(kept());
    GetParam().apply(bytes);
    write(kept(), bytes);

    EXPECT_EQ(played()->samples, madeAfresh());
    const ino_t mended = inode(kept());
    EXPECT_EQ(played()->samples, madeAfresh());
    EXPECT_EQ(inode(kept()), mended) << "the file written again is whole";
}

// Cutting and changing count back from the end and need a file longer than 200 bytes, or the
// subtraction wraps round. The changed sample and the foreign header leave the length as it was,
// so a check of size alone would miss them.
INSTANTIATE_TEST_SUITE_P(Files, SoundCacheDamage, ::testing::Values(
    Damage{"CutShort", [](std::string& b) { b.resize(b.size() - 100); }},
    Damage{"ASampleChanged", [](std::string& b) { b[b.size() - 200] ^= 0x10; }},
    Damage{"LongerThanItSays", [](std::string& b) { b += "tail"; }},
    Damage{"NotOurs", [](std::string& b) { b.replace(0, 8, "RIFFWAVE"); }},
    Damage{"Empty", [](std::string& b) { b.clear(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundCacheTest, AChangedDescriptionIsMadeAfreshNotPlayedAsItWas) {
    const std::vector<float> before = played()->samples;
    describe(lowBlip);
    EXPECT_EQ(played()->samples, madeAfresh());
    // Shows that 880 and 220 Hz do differ, so the old sound played again would have been caught
    // above.
    EXPECT_NE(played()->samples, before);
}

TEST_F(SoundCacheTest, AFileLeftByAnotherDescriptionIsMadeAgain) {
    played();
    // Taken before describe(), after which kept() answers for the low sound.
    const std::string other = read(kept());
    describe(lowBlip);
    // As if another description, or another version of the synthesiser, had written there.
    fs::create_directories(kept().parent_path());
    write(kept(), other);
    EXPECT_EQ(played()->samples, madeAfresh());
}

TEST_F(SoundCacheTest, TheBuildsSoundsAreReadFirstAndNeverWritten) {
    const fs::path built = root / "built";
    // Passed as the folder to fill, to play the part of a build; below, the same folder is passed
    // as the one only read. Its file's path is worked out before the description changes.
    SoundCache(std::nullopt, built).generated(description().string());
    const fs::path madeByTheBuild = SoundCache::fileFor(built, descriptionBytes());
    const ino_t builtFile = inode(madeByTheBuild);

    SoundCache both(built, cache());
    EXPECT_EQ(both.generated(description().string()).samples, madeAfresh());
    EXPECT_FALSE(fs::exists(kept())) << "found where the build made it";
    describe(lowBlip);
    EXPECT_EQ(both.generated(description().string()).samples, madeAfresh());
    EXPECT_TRUE(fs::exists(kept())) << "a description changed since the build is kept in the cache";
    EXPECT_EQ(inode(madeByTheBuild), builtFile);
}

TEST_F(SoundCacheTest, WithoutAFolderEverySoundIsMadeAfresh) {
    EXPECT_EQ(SoundCache(std::nullopt, std::nullopt).generated(description().string()).samples, madeAfresh());
    EXPECT_FALSE(fs::exists(cache()));
}

}  // namespace
}  // namespace freerun
