#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

namespace freerun {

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
    if (pages >= pagesPerCheckpoint) {
        auto* checkpointer = static_cast<WalCheckpointer*>(self);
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
    while (true) {
        wake_.wait(lock, [this] { return due_ || stopping_; });
        if (stopping_) break;
        due_ = false;
        lock.unlock();
        // Passive: it copies what no reader still needs and never holds a save up.
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);
}

}  // namespace freerun
