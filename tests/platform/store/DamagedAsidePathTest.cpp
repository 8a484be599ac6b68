/*
 * Checks the names damagedAsidePath proposes: the file's own name, a time stamp and, where that is
 * taken, a number from 2 upwards. Each test has a temporary folder of its own and runs with the
 * time zone set to UTC, so the stamp expected for kWhen is the same on any machine.
 */
#include "platform/store/DamagedAsidePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace freerun {
namespace {

namespace fs = std::filesystem;

class DamagedAsidePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        if (tz) savedTz_ = tz;
        // Kept apart from the saved text, so that an unset TZ isn't restored as an empty one.
        hadTz_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        std::string pattern = (fs::temp_directory_path() / "aside-XXXXXX").string();
        // mkdtemp writes the real name over the X's in pattern, so folder_ can only be taken from
        // it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        fs::remove_all(folder_);
    }

    static constexpr std::time_t kWhen = 1797974100;  // 2026-12-22 21:15:00 UTC
    fs::path folder_;

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

TEST_F(DamagedAsidePathTest, NamesTheMomentAndCountsPastTakenNames) {
    const fs::path file = folder_ / "save.sqlite";
    const fs::path first = folder_ / "save.sqlite.damaged-20261222-211500";
    EXPECT_EQ(damagedAsidePath(file, kWhen), first);

    std::ofstream(first) << "older damage";
    EXPECT_EQ(damagedAsidePath(file, kWhen), folder_ / "save.sqlite.damaged-20261222-211500-2");

    std::ofstream(folder_ / "save.sqlite.damaged-20261222-211500-2") << "older still";
    EXPECT_EQ(damagedAsidePath(file, kWhen), folder_ / "save.sqlite.damaged-20261222-211500-3");
}

TEST_F(DamagedAsidePathTest, DanglingLinkCountsAsTaken) {
    const fs::path file = folder_ / "save.sqlite";
    // The link's target doesn't exist, so a check that follows links would call this name free.
    fs::create_symlink(folder_ / "nowhere", folder_ / "save.sqlite.damaged-20261222-211500");
    EXPECT_EQ(damagedAsidePath(file, kWhen), folder_ / "save.sqlite.damaged-20261222-211500-2");
}

}  // namespace
}  // namespace freerun
