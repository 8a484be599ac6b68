#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace freerun {

/// A 64-bit digest of bytes, to tell a kept file from a damaged or different one: FNV-1a in four
/// lanes over 64-bit words (a lane each in turn), so that checking a large file takes no longer
/// than reading it. Not for anything an adversary writes.
class Digest {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 32 <= size; i += 32) {
            std::uint64_t words[4];
            std::memcpy(words, bytes + i, 32);
            for (int k = 0; k < 4; ++k) lanes_[k] = (lanes_[k] ^ words[k]) * prime;
        }
        // What fills no four whole words goes into the first lane.
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            lanes_[0] = (lanes_[0] ^ word) * prime;
        }
        for (; i < size; ++i) lanes_[0] = (lanes_[0] ^ bytes[i]) * prime;
    }
    template <class T>
    void addValue(const T& value) {
        add(&value, sizeof value);
    }

    std::uint64_t value() const {
        std::uint64_t v = basis;
        for (std::uint64_t lane : lanes_) v = (v ^ lane) * prime;
        return v;
    }
    /// The value as sixteen hex digits, for file names.
    std::string hex() const {
        static constexpr char digits[] = "0123456789abcdef";
        std::string text(16, '0');
        const std::uint64_t v = value();
        for (int i = 0; i < 16; ++i) text[static_cast<std::size_t>(15 - i)] = digits[(v >> (4 * i)) & 0xf];
        return text;
    }

private:
    static constexpr std::uint64_t prime = 0x100000001b3ULL;
    static constexpr std::uint64_t basis = 0xcbf29ce484222325ULL;
    std::uint64_t lanes_[4] = {basis, basis + 1, basis + 2, basis + 3};
};

}  // namespace freerun
