#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace freerun {

/// Copies a WAL database's log back into its file on a thread and connection of its own, so that
/// the connection that saves never waits for the copy and its two flushes to disk. The saving
/// connection's automatic checkpoints are switched off in its favour; what is committed is in the
/// log, and survives a crash there as it did before.
class WalCheckpointer {
public:
    /// Starts the thread, which opens its own connection to `file`, and takes over the checkpoints
    /// of `saver`, a connection to the same file in WAL mode.
    WalCheckpointer(const std::filesystem::path& file, sqlite3* saver);
    /// Stops the thread after the copy under way, if any; the saving connection gets its
    /// automatic checkpoints back.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// The log pages that make a checkpoint due, as SQLite's own automatic checkpoint has it.
    static constexpr int pagesPerCheckpoint = 1000;

private:
    /// Called by SQLite after each commit on the saving connection with the pages in the log.
    static int committed(void* self, sqlite3* db, const char* schema, int pages);
    void run(std::filesystem::path file);

    sqlite3* saver_;
    /// The log's pages when the last copy was asked for; only the saving connection's thread
    /// touches it.
    int pagesAsked_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace freerun
