#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace freerun::test {

/// How many transactions the write-ahead log beside the SQLite file `db` holds: its frames of
/// the current generation (salts as in the log's header) that end a commit.
inline int walCommits(const std::filesystem::path& db) {
    std::ifstream in(db.string() + "-wal", std::ios::binary);
    std::string wal{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto word = [&wal](std::size_t at) {
        std::uint32_t w = 0;
        for (std::size_t i = 0; i < 4; ++i) w = w << 8 | static_cast<unsigned char>(wal[at + i]);
        return w;
    };
    constexpr std::size_t header = 32, frameHeader = 24;
    if (wal.size() < header) return 0;
    const std::size_t pageSize = word(8);
    int commits = 0;
    for (std::size_t at = header; at + frameHeader + pageSize <= wal.size(); at += frameHeader + pageSize) {
        if (word(at + 8) != word(16) || word(at + 12) != word(20)) break;
        if (word(at + 4) != 0) ++commits;
    }
    return commits;
}

}  // namespace freerun::test
