#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace freerun {

/// RIFF WAVE files: PCM clips read from the content, and what the game heard written out.
class WavFile {
public:
    /// The clip in the PCM WAV file at `path` (8, 16, 24 or 32-bit integer, or 32-bit float;
    /// mono or stereo). Throws ClipError naming the file and what is wrong with it.
    static AudioClip read(const std::string& path);
    /// The same, from the file's bytes; `path` names it in errors.
    static AudioClip parse(const std::vector<char>& bytes, const std::string& path);

    /// A 32-bit float WAV file written as samples come; its sizes are set right on close.
    class Writer {
    public:
        /// Throws ClipError if the file cannot be made.
        Writer(const std::string& path, int sampleRate, int channels);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
        /// Appends interleaved sample frames.
        void write(const std::vector<float>& interleaved);
        /// Finishes the file; nothing can be written after.
        void close();

    private:
        std::FILE* file_ = nullptr;
        int sampleRate_;
        int channels_;
        unsigned long long samples_ = 0;
    };
};

}  // namespace freerun
