#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace freerun {

namespace {

// How long saves must pause before a log left behind by the last copy is copied again.
constexpr auto settleTime = std::chrono::milliseconds(100);

}  // namespace

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file, sqlite3* saver) : saver_(saver) {
    sqlite3_wal_hook(saver_, &WalCheckpointer::committed, this);
    thread_ = std::thread([this, file] { run(file); });
}

WalCheckpointer::~WalCheckpointer() {
    // Takes the hook off the saving connection, which must not call back into this any more.
    sqlite3_wal_autocheckpoint(saver_, pagesPerCheckpoint);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

int WalCheckpointer::committed(void* self, sqlite3*, const char*, int pages) {
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    // A log that started again from its head has been copied back whole.
    if (pages < checkpointer->pagesAsked_) checkpointer->pagesAsked_ = 0;
    // Saves made while a copy runs are not in it, so the log does not start again after it; the
    // next copy waits for as many new pages as the first, or copies would follow back to back.
    if (pages - checkpointer->pagesAsked_ >= pagesPerCheckpoint) {
        checkpointer->pagesAsked_ = pages;
        {
            std::lock_guard lock(checkpointer->mutex_);
            checkpointer->due_ = true;
        }
        checkpointer->wake_.notify_one();
    }
    return SQLITE_OK;
}

void WalCheckpointer::run(std::filesystem::path file) {
    sqlite3* db = nullptr;
    // Without a connection of its own the log just grows until the saving connection closes and
    // copies it back then.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 250);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    std::unique_lock lock(mutex_);
    // A copy that could not take the whole log (saves came meanwhile) is followed by another once
    // the saves pause, so the log can start again from its head rather than grow.
    bool behind = false;
    const auto due = [this] { return due_ || stopping_; };
    while (true) {
        if (behind) wake_.wait_for(lock, settleTime, due);
        else wake_.wait(lock, due);
        if (stopping_) break;
        due_ = false;
        lock.unlock();
        // Passive: it copies what no reader still needs and never holds a save up.
        int pages = 0, copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &pages, &copied);
        behind = rc == SQLITE_OK && copied < pages;
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);
}

}  // namespace freerun
