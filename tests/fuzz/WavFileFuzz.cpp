// A WAV file of the content's sounds.
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/WavFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        freerun::WavFile::parse({data, data + size}, "sound.wav");
    } catch (const freerun::ClipError&) {
    }
    return 0;
}
