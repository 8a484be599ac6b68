/*
 * Asks a cache for shared things by key, from several threads at once and again after a failure,
 * and tells by pointer whether the same object came back.
 */
#include "platform/core/ContentCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace freerun {
namespace {

TEST(ContentCache, MakesAThingOnceForEveryoneAskingAtOnce) {
    ContentCache cache;
    std::atomic<int> made{0};
    auto make = [&made] {
        ++made;
        // Long enough for the others to ask while it is being made.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::make_shared<const int>(7);
    };
    std::vector<std::shared_ptr<const int>> got(4);
    std::vector<std::thread> askers;
    // Each thread writes its own element of a vector that no longer grows, so the results need no
    // lock; they are read only after the joins.
    for (auto& g : got) askers.emplace_back([&] { g = cache.get<int>("seven", make); });
    for (auto& a : askers) a.join();
    EXPECT_EQ(made, 1);
    for (auto& g : got) EXPECT_EQ(g, got.front());
    EXPECT_EQ(cache.get<int>("seven", make), got.front()) << "kept for later askers too";
    EXPECT_NE(cache.get<int>("eight", [] { return std::make_shared<const int>(8); }), got.front());
}

TEST(ContentCache, AFailureReachesTheAskerAndIsNotKept) {
    ContentCache cache;
    auto fail = []() -> std::shared_ptr<const int> { throw std::runtime_error("unreadable"); };
    EXPECT_THROW(cache.get<int>("file", fail), std::runtime_error);
    // Same key as before: had the failure been kept, this maker would never run.
    EXPECT_EQ(*cache.get<int>("file", [] { return std::make_shared<const int>(1); }), 1) << "tried again";
}

}  // namespace
}  // namespace freerun
